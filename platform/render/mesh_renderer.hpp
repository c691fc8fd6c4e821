#pragma once

#include <memory>

#include "platform/core/behaviour.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

// Draws a shared mesh with a shared material at its object's transform. Both are shared
// assets: changing the material changes every renderer that holds it. material() gives the
// renderer a copy of its own the first time it is asked, as gameplay code expects.
class MeshRenderer final : public Behaviour {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;
  bool receiveShadows = true;

  // The renderer's own material (copied from the shared one on first use).
  std::shared_ptr<Material> material();
  // World-space box around the mesh at the current pose; empty at the object's position
  // without a mesh.
  Bounds bounds() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool own_material_ = false;
};

// Builds a scene object holding a built-in mesh with a material.
class SceneObject;
class Transform;
class World;
SceneObject& CreatePrimitive(World& world, PrimitiveType type, std::shared_ptr<Material> material,
                             std::string name = "Primitive");

}  // namespace platform
