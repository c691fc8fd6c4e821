#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"
#include "platform/render/gizmos.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/ui/graphic.hpp"

namespace platform {

// What the renderer hands a backend: plain data, valid for the one call that receives it.

// One mesh drawn once. The tint multiplies the material colour (particles use it).
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 model{1.0f};
  Color tint = Color::White();
  float viewDepth = 0.0f;  // distance along the view axis, for back-to-front order
  bool castShadows = true;
  bool receiveShadows = true;
};

// Consecutive items with one mesh and one material (and shadow flags): one draw call,
// instanced when count > 1.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  bool castShadows = true;
  bool receiveShadows = true;
};

// Where and how one view draws.
struct ViewParams {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float fieldOfView = 60.0f;
  bool orthographic = false;
  Vec4 viewport{0.0f};  // pixels of the target: x, y, width, height
  std::shared_ptr<RenderTexture> target;  // null: the screen
  CameraClearFlags clear = CameraClearFlags::Skybox;
  Color background = Color::Black();
};

struct LightData {
  bool present = false;
  Vec3 direction{0.0f, -1.0f, 0.0f};  // where the light travels
  Color color = Color::White();
  float intensity = 1.0f;
  bool shadows = false;
  float shadowStrength = 0.6f;
  float shadowDistance = 40.0f;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct SceneLighting {
  LightData light;
  Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.75f, 0.82f, 0.9f, 1.0f};
  float fogDensity = 0.01f;
  float fogStart = 30.0f;
  float fogEnd = 120.0f;
  const Material* sky = nullptr;
};

// What the sun's shadow map covers for a view: a box of half size `radius` around a point
// half the shadow distance ahead, reaching 2 x radius towards and away from the light.
struct ShadowCoverage {
  Vec3 centre{0.0f};
  float radius = 0.0f;
  static ShadowCoverage Of(const ViewParams& view, const LightData& light) {
    return {view.position + view.forward * (light.shadowDistance * 0.5f), light.shadowDistance * 0.6f};
  }
  // A bounding sphere that may cast into the box (the box's corners are within 2.45 radius).
  bool MayCast(Vec3 c, float r) const { return glm::distance(c, centre) <= radius * 2.45f + r; }
};

// One camera's frame: opaque batches sorted by material then mesh, then transparent ones
// back to front. With a shadowing sun, the shadow casters near the view (in view or not)
// sorted and batched by mesh.
struct CameraPass {
  ViewParams view;
  std::vector<DrawItem> items;
  std::vector<DrawBatch> batches;
  std::size_t opaqueBatches = 0;  // batches[0..opaqueBatches) are opaque
  std::vector<DrawItem> casters;
  std::vector<DrawBatch> casterBatches;
  // The debug view's shapes, drawn over the view and depth-tested; null when the view is off
  // or the camera draws into a texture.
  const DebugDrawList* debug = nullptr;
};

// The UI over the 3D view, in screen pixels (origin bottom-left, y up).
struct UiVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  Color color = Color::White();
};

struct UiBatch {
  enum class Kind { Triangles, Text };
  Kind kind = Kind::Triangles;
  // Triangles: vertices[first, first + count) with this texture (null: plain colour).
  const Texture* texture = nullptr;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  // Text: laid out by the backend inside the rect.
  const Text* text = nullptr;
  Vec2 rectMin{0.0f};
  Vec2 rectSize{0.0f};
  Color color = Color::White();
  float scale = 1.0f;  // the element's scale on screen (font size grows with it)
};

struct UiDrawList {
  Vec2 screenSize{0.0f};
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
  void Clear() {
    vertices.clear();
    batches.clear();
  }
};

}  // namespace platform
