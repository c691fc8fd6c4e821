// Renders one level template from a camera above its course into a PNG, to look at the
// courses without playing them:  level_preview LEVEL OUT.png [METRES_ALONG_PATH] [WxH]
// Needs a display (run it under xvfb-run for a headless machine).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/content.hpp"
#include "content/levels.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/render/gl/gl_backend.hpp"
#include "platform/render/gl/gl_window.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"

// Takes its arguments by position, builds a world holding just the level, a sun, a ball and a
// camera, and saves what the camera sees. Bad arguments exit with 2, a window or file that fails
// with 1.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: level_preview LEVEL OUT.png [METRES_ALONG_PATH] [WxH]\n");
    return 2;
  }
  // Levels count from 1 on the command line and from 0 in the content: "3" becomes index 2, and
  // the closing message adds the 1 back.
  const int level = std::atoi(argv[1]) - 1;
  const std::string out = argv[2];
  const float along = argc > 3 ? static_cast<float>(std::atof(argv[3])) : 0.0f;
  int width = 540, height = 960;
  if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) return 2;
  const auto& path = content::LevelPath(level);
  if (path.empty()) {
    std::fprintf(stderr, "level_preview: no level %s\n", argv[1]);
    return 2;
  }

  platform::GlWindow::Options o;
  o.hidden = true;
  o.width = width;
  o.height = height;
  o.vsync = false;
  std::string why;
  // Declared before the world, so it is destroyed after it: the window is still there while the
  // world and its renderer go.
  auto window = platform::GlWindow::Create(o, &why);
  if (!window) {
    std::fprintf(stderr, "level_preview: %s\n", why.c_str());
    return 1;
  }
  content::RegisterAll();
  platform::World world;
  world.screen().width = width;
  world.screen().height = height;
  auto& gl = platform::Renderer::Of(world).SetBackend(std::make_unique<platform::GlBackend>());
  gl.SetOutputSize(width, height);
  platform::RenderSettings::Of(world).ambientLight = {0.5f, 0.52f, 0.6f, 1};

  world.Instantiate(*content::LevelTemplates()[static_cast<std::size_t>(level)]);
  platform::SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<platform::Light>().intensity = 1.0f;

  // The ball's stand-in and the camera behind it, at the point `along` metres down the path.
  std::size_t i = 0;
  // Stops on a path point, without interpolating: with points 2 m apart and `along` 5, it walks 2,
  // 4, 6 and stays on the fourth. Past the end it keeps the last point.
  for (float walked = 0.0f; i + 1 < path.size() && walked < along; ++i) walked += glm::length(path[i + 1] - path[i]);
  const platform::Vec3 at = path[i];
  const platform::Vec3 ahead = path[std::min(i + 4, path.size() - 1)];
  // At the last point `ahead` equals `at`; the tiny z term keeps the vector from being zero, which
  // has no direction to normalize.
  const platform::Vec3 dir = platform::math::Normalize(ahead - at + platform::Vec3(0.0f, 0.0f, 1e-4f));
  platform::SceneObject& ball =
      platform::CreatePrimitive(world, platform::PrimitiveType::Sphere, platform::Material::Lit({1.0f, 0.35f, 0.3f, 1}), "Ball");
  ball.transform().SetPosition(at);
  platform::SceneObject& cam = world.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition(at - dir * 7.0f + platform::Vec3(0.0f, 5.0f, 0.0f));
  cam.transform().LookAt(at + dir * 6.0f);
  cam.AddComponent<platform::Camera>().fieldOfView = 60.0f;

  // Thirty steps of 0.02 s give 0.6 s of game time before the pixels are read.
  for (int f = 0; f < 30; ++f) world.Step(0.02f);
  platform::PixelImage image;
  if (!gl.ReadPixels(nullptr, image) || !platform::WritePng(out, image)) {
    std::fprintf(stderr, "level_preview: could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("level %d at %.0f m: %s\n", level + 1, static_cast<double>(along), out.c_str());
  return 0;
}
