/*
 * Ties mesh renderers and lights to the world's Renderer: enabling one adds it there and disabling
 * removes it. It also works out world-space boxes and builds primitive objects.
 */
#include "platform/render/mesh_renderer.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/render/light.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/renderer.hpp"

namespace platform {

// Without a shared material this returns null and leaves the flag unset, so a material assigned
// later is still copied on the next call.
std::shared_ptr<Material> MeshRenderer::material() {
  if (!own_material_ && sharedMaterial) {
    sharedMaterial = std::make_shared<Material>(*sharedMaterial);
    own_material_ = true;
  }
  return sharedMaterial;
}

Bounds MeshRenderer::bounds() const {
  if (!sharedMesh) return {transform().position(), Vec3(0.0f)};
  const Bounds local = sharedMesh->bounds();
  const Mat4 m = transform().localToWorldMatrix();
  // The box of the transformed box: centre moves, extents add up by the absolute axes.
  const Vec3 c = Vec3(m * Vec4(local.center, 1.0f));
  const glm::mat3 a = glm::mat3(m);
  // A unit cube turned 45 degrees about y gets 0.5 * 0.707 + 0.5 * 0.707 = 0.707 on x and z. The
  // absolute values keep rotated or mirrored axes from cancelling out.
  const Vec3 e = glm::abs(a[0]) * local.extents.x + glm::abs(a[1]) * local.extents.y + glm::abs(a[2]) * local.extents.z;
  return {c, e};
}

void MeshRenderer::OnEnabled() { Renderer::Of(world()).Add(*this); }
// The lookup may find no renderer, and then there is nothing to remove from.
void MeshRenderer::OnDisabled() {
  if (auto* r = world().FindService<Renderer>()) r->Remove(*this);
}

void Light::OnEnabled() { Renderer::Of(world()).Add(*this); }
void Light::OnDisabled() {
  if (auto* r = world().FindService<Renderer>()) r->Remove(*this);
}

SceneObject& CreatePrimitive(World& world, PrimitiveType type, std::shared_ptr<Material> material, std::string name) {
  // The scope stays open until the return, so mesh and material are set before it closes.
  World::ConstructionScope scope(world);
  SceneObject& o = world.CreateObject(std::move(name));
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.sharedMesh = Mesh::BuiltIn(type);
  r.sharedMaterial = std::move(material);
  return o;
}

}  // namespace platform
