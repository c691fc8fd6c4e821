#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/render/gl/gl_backend.hpp"
#include "platform/render/gl/gl_window.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/renderer.hpp"

namespace platform::testing {

// A hidden window for its GL context, a world drawn by the GL backend at a small screen, and
// pixel helpers. Skips the test when no display or no GL 3.3 context can be had.
struct GlFixture : ::testing::Test {
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  std::unique_ptr<World> world;
  GlBackend* gl = nullptr;

  // One context for the whole test process, never torn down: unloading the GL driver at exit
  // would leave the leak checker with allocations it can no longer name.
  static GlWindow* SharedWindow(std::string& why) {
    static std::string failure;
    static GlWindow* window = [] {
      GlWindow::Options o;
      o.hidden = true;
      o.width = 64;
      o.height = 64;
      o.vsync = false;
      return GlWindow::Create(o, &failure).release();
    }();
    why = failure;
    return window;
  }

  void SetUp() override {
    std::string why;
    if (SharedWindow(why) == nullptr) GTEST_SKIP() << "no GL context: " << why;
    world = std::make_unique<World>();
    world->screen().width = kWidth;
    world->screen().height = kHeight;
    gl = &Renderer::Of(*world).SetBackend(std::make_unique<GlBackend>());
  }
  void TearDown() override { world.reset(); }

  Renderer& renderer() { return Renderer::Of(*world); }
  PixelImage Frame() {
    world->Step(0.02f);
    PixelImage image;
    EXPECT_TRUE(renderer().ReadPixels(nullptr, image));
    return image;
  }
  static PixelImage Read(Renderer& r, const RenderTexture& rt) {
    PixelImage image;
    EXPECT_TRUE(r.ReadPixels(&rt, image));
    return image;
  }

  Camera& MainCamera(Vec3 position, Vec3 look_at) {
    SceneObject& o = world->CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition(position);
    o.transform().LookAt(look_at);
    return o.AddComponent<Camera>();
  }
  Light& Sun(Vec3 euler) {
    SceneObject& o = world->CreateObject("Sun");
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<Light>();
  }
};

// Pixel colour tests: near a colour, within a tolerance per channel (0..255).
inline bool Near(Color32 a, Color32 b, int tolerance) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}
inline bool Reddish(Color32 c) { return c.r > 120 && c.g < 70 && c.b < 70; }
inline int Brightness(Color32 c) { return c.r + c.g + c.b; }

}  // namespace platform::testing

namespace platform {
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
  return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace platform
