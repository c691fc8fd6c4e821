/*
 * Turns the registered components of a world into sorted draw lists and feeds them to the backend.
 * Render steps the particles once, orders the cameras, and for each one has CollectView fill the
 * shared pass_ before DrawCamera consumes it; the UI follows last. CollectView culls meshes, adds
 * particle quads, then sorts and batches the visible items and the shadow casters separately.
 * RenderProbe sends six square views down the same path and overwrites the same pass_, so a pass
 * must be drawn before the next is collected. Registration order breaks ties throughout, which
 * keeps equal frames identical.
 */
#include "platform/render/renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.hpp"
#include "platform/core/small_sort.hpp"
#include "platform/render/debug_view.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"

namespace platform {
namespace {

// Frustum planes (a, b, c, d with the normal pointing inside) of a clip matrix.
std::array<Vec4, 6> FrustumPlanes(const Mat4& clip) {
  // glm stores columns, so the transpose makes the clip matrix's rows addressable. Each plane is
  // the w row plus or minus the x, y or z row.
  const Mat4 t = glm::transpose(clip);
  std::array<Vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With unit normals the plane equation gives a distance in world units, which SphereVisible can
  // compare with a radius.
  for (Vec4& plane : p) plane /= glm::length(Vec3(plane));
  return p;
}

// Conservative: a sphere is rejected only when it lies wholly behind one plane, so one near a
// frustum corner may pass while being out of view.
bool SphereVisible(const std::array<Vec4, 6>& planes, Vec3 c, float r) {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

// Model matrix and tint are left out on purpose of the comparison: they vary per instance, so
// particles of different colours can share a batch.
bool SameBatch(const DrawBatch& b, const DrawItem& i) {
  return b.mesh == i.mesh && b.material == i.material && b.castShadows == i.castShadows &&
         b.receiveShadows == i.receiveShadows;
}

}  // namespace

template <class T>
void Renderer::Registry<T>::Add(T* t) {
  // Adding twice has no effect, and the list keeps registration order, which the fallback sun and
  // the sort tie-breaks depend on.
  if (std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
}
template <class T>
void Renderer::Registry<T>::Remove(T* t) {
  std::erase(items, t);
}

RenderSettings& RenderSettings::Of(World& world) { return Renderer::Of(world).settings; }

// Starting with the null backend means Render and the forwarding calls have a backend to call
// before SetBackend is used.
Renderer::Renderer(World& world) : WorldService(world), backend_(std::make_unique<NullRenderBackend>()) {
  default_sky_ = Material::GradientSky(Color{0.33f, 0.62f, 0.95f, 1.0f}, Color{0.80f, 0.90f, 0.98f, 1.0f},
                                       Color{0.55f, 0.60f, 0.66f, 1.0f});
  default_particles_ = std::make_shared<Material>(Shader::Find("Particles"));
  default_particles_->mainTexture =
      textures::RadialGradient("Particles/SoftDot", 64, Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f});
}

Renderer::~Renderer() = default;

void Renderer::Add(MeshRenderer& r) { renderers_.Add(&r); }
void Renderer::Remove(MeshRenderer& r) { renderers_.Remove(&r); }
void Renderer::Add(ParticleSystem& p) { particles_.Add(&p); }
void Renderer::Remove(ParticleSystem& p) { particles_.Remove(&p); }
void Renderer::Add(Light& l) { lights_.Add(&l); }
void Renderer::Remove(Light& l) { lights_.Remove(&l); }

SceneLighting Renderer::CurrentLighting() const {
  SceneLighting out;
  const Light* sun = settings.sun.get();
  // A chosen sun that is unset or not live gives way to the light registered first. With no light
  // registered either, the light block keeps its defaults.
  if (sun == nullptr || !sun->isActiveAndEnabled()) sun = lights_.items.empty() ? nullptr : lights_.items.front();
  if (sun != nullptr) {
    out.light.present = true;
    out.light.direction = math::Normalize(sun->transform().forward());
    out.light.color = sun->color;
    out.light.intensity = sun->intensity;
    out.light.shadows = sun->shadows != LightShadows::None;
    out.light.shadowStrength = sun->shadowStrength;
    out.light.shadowDistance = sun->shadowDistance;
  }
  out.ambient = settings.ambientLight;
  out.fog = settings.fog;
  out.fogMode = settings.fogMode;
  out.fogColor = settings.fogColor;
  out.fogDensity = settings.fogDensity;
  out.fogStart = settings.fogStartDistance;
  out.fogEnd = settings.fogEndDistance;
  // A raw pointer: the material stays owned by the settings or by the renderer, so the result
  // should not outlive a change of skybox.
  out.sky = settings.skybox ? settings.skybox.get() : default_sky_.get();
  return out;
}

ViewParams Renderer::ViewOf(const Camera& camera) {
  ViewParams v;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.position = camera.transform().position();
  v.forward = camera.transform().forward();
  v.nearClip = camera.nearClipPlane;
  v.farClip = camera.farClipPlane;
  v.fieldOfView = camera.fieldOfView;
  v.orthographic = camera.orthographic;
  v.viewport = camera.pixelRect();
  v.target = camera.targetTexture;
  v.clear = camera.clearFlags;
  v.background = camera.backgroundColor;
  return v;
}

void Renderer::Render() {
  const float dt = world().time().deltaTime();
  // Stepped once per frame, before the views are collected, so every camera draws the same
  // particle state.
  for (ParticleSystem* p : particles_.items) p->Simulate(dt);

  const Screen& screen = world().screen();
  backend_->BeginFrame({static_cast<float>(screen.width), static_cast<float>(screen.height)});
  stats_ = {};
  stats_.renderersSeen = static_cast<int>(renderers_.items.size());

  if (cameras_version_ != world().structureVersion()) {
    cameras_version_ = world().structureVersion();
    world().FindObjectsOfType(live_cameras_);
    std::erase_if(live_cameras_, [](const Camera* c) { return !c->isActiveAndEnabled(); });
  }
  // Sorting a copy leaves live_cameras_ in creation order; sorting it in place would let an
  // earlier frame's depths decide later ties.
  cameras_ = live_cameras_;
  // Depth and target are plain fields: sorted afresh each frame, from creation order so that
  // equal depths keep it. Cameras drawing into textures first, so screen cameras can show what they drew.
  StableSortSmall(cameras_, [](const Camera* a, const Camera* b) {
    // A texture camera at depth 5 therefore draws before a screen camera at depth -1; depth
    // decides only within each group.
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    return ta != tb ? ta : a->depth < b->depth;
  });
  const SceneLighting lighting = CurrentLighting();
  DebugView* debug = DebugView::Active(world());
  for (Camera* c : cameras_) {
    CollectView(ViewOf(*c), pass_);
    // Must follow CollectView, which resets the debug pointer. Cameras drawing into textures get
    // no debug shapes.
    if (debug != nullptr && c->targetTexture == nullptr) pass_.debug = &debug->current();
    ++stats_.cameras;
    stats_.renderersDrawn += static_cast<int>(pass_.items.size());
    stats_.opaqueBatches += static_cast<int>(pass_.opaqueBatches);
    stats_.transparentBatches += static_cast<int>(pass_.batches.size() - pass_.opaqueBatches);
    stats_.shadowBatches += static_cast<int>(pass_.casterBatches.size());
    backend_->DrawCamera(pass_, lighting);
  }
  CollectUi(ui_);
  stats_.uiBatches = static_cast<int>(ui_.batches.size());
  backend_->DrawUi(ui_);
  backend_->EndFrame();
}

void Renderer::CollectView(const ViewParams& view, CameraPass& out) {
  out.view = view;
  out.items.clear();
  out.batches.clear();
  out.casters.clear();
  out.casterBatches.clear();
  out.debug = nullptr;
  const SceneLighting lighting = CurrentLighting();
  const bool shadows = lighting.light.present && lighting.light.shadows;
  const ShadowCoverage coverage = ShadowCoverage::Of(view, lighting.light);
  const std::array<Vec4, 6> planes = FrustumPlanes(view.projection * view.view);
  for (MeshRenderer* r : renderers_.items) {
    const Mesh* mesh = r->sharedMesh.get();
    const Material* material = r->sharedMaterial.get();
    // Sky materials are not drawn as meshes here; the sky reaches the backend through the
    // lighting.
    if (mesh == nullptr || material == nullptr || material->kind() == MaterialKind::Sky) continue;
    const Mat4 model = r->transform().localToWorldMatrix();
    const Bounds local = mesh->bounds();
    const Vec3 centre = Vec3(model * Vec4(local.center, 1.0f));
    // The longest transformed axis keeps the sphere around the mesh under uneven scale. Half
    // extents of 0.5 with scale (1, 3, 1) give 0.866 * 3, a radius of about 2.6.
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float radius = glm::length(local.extents) * scale;
    DrawItem item;
    item.mesh = mesh;
    item.material = material;
    item.model = model;
    // Depth is measured along the view direction, not as straight-line distance, and is negative
    // behind the viewer.
    item.viewDepth = glm::dot(centre - view.position, view.forward);
    item.castShadows = r->castShadows;
    item.receiveShadows = r->receiveShadows;
    // Tested apart from the frustum, because an object outside the view can still throw a shadow
    // into it.
    if (shadows && r->castShadows && !material->transparent() && coverage.MayCast(centre, radius))
      out.casters.push_back(item);
    if (SphereVisible(planes, centre, radius)) out.items.push_back(item);
  }
  // Comes before sorting so that the quads are ordered among the other transparent items. They are
  // not frustum culled, so they count as drawn.
  AppendParticles(view, out);
  SortAndBatch(out);
  BatchCasters(out);
}

// Groups casters by mesh id. Ids 7, 3, 7 give the keys (3,1), (7,0), (7,2), hence two batches: one
// starting at 0 with count 1, one starting at 1 with count 2.
void Renderer::BatchCasters(CameraPass& out) {
  // Depth alone: the material does not matter, so one batch per mesh. The index breaks ties
  // (registration order, as a stable sort would keep it) without a stable sort's buffer.
  keys_.clear();
  for (std::uint32_t i = 0; i < out.casters.size(); ++i) keys_.emplace_back(out.casters[i].mesh->id(), i);
  std::sort(keys_.begin(), keys_.end());
  sorted_casters_.clear();
  for (const auto& k : keys_) sorted_casters_.push_back(out.casters[k.second]);
  out.casters.swap(sorted_casters_);
  for (std::uint32_t i = 0; i < out.casters.size(); ++i) {
    const DrawItem& it = out.casters[i];
    // The first caster of a mesh supplies the batch's material and receive flag, even when later
    // ones differ.
    if (out.casterBatches.empty() || out.casterBatches.back().mesh != it.mesh)
      out.casterBatches.push_back({it.mesh, it.material, i, 1, true, it.receiveShadows});
    else
      ++out.casterBatches.back().count;
  }
}

void Renderer::AppendParticles(const ViewParams& view, CameraPass& out) {
  // The inverse view matrix holds the camera's axes in world space. Its third column points
  // backwards, hence the minus sign for forward.
  const Mat4 inv = glm::inverse(view.view);
  const Vec3 right = Vec3(inv[0]), up = Vec3(inv[1]), forward = -Vec3(inv[2]);
  const Mesh* quad = Mesh::BuiltIn(PrimitiveType::Quad).get();
  for (const ParticleSystem* p : particles_.items) {
    const Material* material = p->material ? p->material.get() : default_particles_.get();
    for (const ParticleSystem::Particle& particle : p->particles()) {
      const float size = p->SizeOf(particle);
      // Skips quads with no area, such as those of a system whose size has faded to zero.
      if (size <= 0.0f) continue;
      DrawItem& item = out.items.emplace_back();
      item.mesh = quad;
      item.material = material;
      item.model = Mat4(Vec4(right * size, 0.0f), Vec4(up * size, 0.0f), Vec4(forward * size, 0.0f),
                        Vec4(particle.position, 1.0f));
      item.tint = p->ColorOf(particle);
      item.viewDepth = glm::dot(particle.position - view.position, view.forward);
      item.castShadows = false;
    }
  }
}

// Reorders the items so that each batch is a contiguous range, given by its first index and count,
// with all opaque batches ahead of the transparent ones.
void Renderer::SortAndBatch(CameraPass& out) {
  // Sort keys: opaque by (material, mesh, shadow flags), then transparent far to near. The
  // index breaks ties, so equal keys keep their registration order and frames repeat.
  keys_.clear();
  for (std::uint32_t i = 0; i < out.items.size(); ++i) {
    const DrawItem& it = out.items[i];
    if (it.material->transparent()) continue;
    // Material id sits from bit 34 up, the low 32 bits of the mesh id in bits 2 to 33, the flags
    // in bits 0 and 1. Material 2, mesh 5, casting only, gives (2 << 34) + 20 + 2. Material leads,
    // so its items stay together.
    const std::uint64_t key = (it.material->id() << 34) | ((it.mesh->id() & 0xffffffffu) << 2) |
                              (it.castShadows ? 2u : 0u) | (it.receiveShadows ? 1u : 0u);
    keys_.emplace_back(key, i);
  }
  std::sort(keys_.begin(), keys_.end());
  const std::size_t opaque = keys_.size();
  // The zero key is only a filler: the next sort covers just this tail and reads depth through the
  // index.
  for (std::uint32_t i = 0; i < out.items.size(); ++i)
    if (out.items[i].material->transparent()) keys_.emplace_back(0, i);
  std::sort(keys_.begin() + static_cast<std::ptrdiff_t>(opaque), keys_.end(), [&](const auto& a, const auto& b) {
    const float da = out.items[a.second].viewDepth, db = out.items[b.second].viewDepth;
    // Far to near is needed for blending. It can split batches: when two materials alternate in
    // depth, each item gets its own.
    return da != db ? da > db : a.second < b.second;
  });

  sorted_items_.clear();
  for (const auto& k : keys_) sorted_items_.push_back(out.items[k.second]);
  out.items.swap(sorted_items_);

  out.batches.clear();
  for (std::uint32_t i = 0; i < out.items.size(); ++i) {
    const DrawItem& it = out.items[i];
    // The first transparent item opens a batch of its own, so opaqueBatches marks an exact
    // boundary; with no opaque items it is 0.
    if (i == opaque || out.batches.empty() || !SameBatch(out.batches.back(), it)) {
      if (i == opaque) out.opaqueBatches = out.batches.size();
      out.batches.push_back({it.mesh, it.material, i, 1, it.castShadows, it.receiveShadows});
    } else {
      ++out.batches.back().count;
    }
  }
  // Without transparent items the loop never meets the boundary, so all batches count as opaque;
  // an empty list gives 0.
  if (opaque >= out.items.size()) out.opaqueBatches = out.batches.size();
}

// The lighting is taken at the moment of the call, so changes to the settings show up in the next
// command list.
void Renderer::Execute(const CommandBuffer& commands) { backend_->Execute(commands, CurrentLighting()); }

void Renderer::RenderProbe(ReflectionProbe& probe) {
  // Faces: +x, -x, +y, -y, +z, -z, each upright (the up and down faces keep -z/+z on top).
  static const std::array<std::pair<Vec3, Vec3>, 6> kFaces{{{math::kRight, math::kUp},
                                                            {math::kLeft, math::kUp},
                                                            {math::kUp, math::kBack},
                                                            {math::kDown, math::kForward},
                                                            {math::kForward, math::kUp},
                                                            {math::kBack, math::kUp}}};
  const int size = std::max(probe.resolution, 1);
  const Vec3 at = probe.transform().position();
  const SceneLighting lighting = CurrentLighting();
  for (std::size_t f = 0; f < 6; ++f) {
    auto& face = probe.faces_[f];
    // A face texture is reused until the resolution changes; then a new one replaces it, and
    // anyone still holding the old pointer keeps the old picture.
    if (!face || face->width() != size) face = std::make_shared<RenderTexture>(size, size, 24);
    ViewParams v;
    const Vec3 forward = kFaces[f].first;
    // Engine frame to the graphics API's: look along forward, z flipped.
    v.view = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) *
             glm::inverse(glm::translate(Mat4(1.0f), at) * glm::mat4_cast(math::LookRotation(forward, kFaces[f].second)));
    // Six square views of 90 degrees meet edge to edge, covering every direction without overlap.
    v.projection = glm::perspective(glm::radians(90.0f), 1.0f, probe.nearClipPlane, probe.farClipPlane);
    v.position = at;
    v.forward = forward;
    v.nearClip = probe.nearClipPlane;
    v.farClip = probe.farClipPlane;
    v.fieldOfView = 90.0f;
    v.viewport = {0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)};
    v.target = face;
    v.clear = CameraClearFlags::Skybox;
    CollectView(v, pass_);
    backend_->DrawCamera(pass_, lighting);
  }
  // Counted once per full set of six faces, not per face.
  ++probe.renders_;
}

int ReflectionProbe::RenderProbe() {
  Renderer::Of(world()).RenderProbe(*this);
  return renders_;
}

}  // namespace platform
