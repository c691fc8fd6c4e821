// The pond as a player meets it: what stands in the water marks it, the water draws once with
// every affector in edit mode as in play, and the camera frames it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content.hpp"
#include "content/obstacles/water.hpp"
#include "obstacles/cartoon_water.hpp"
#include "obstacles/water_affector.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"

namespace {

using platform::Vec3;

// The name becomes the test's suffix; the flag picks play or edit mode.
struct PondCase {
  const char* name;
  bool playing;
};
struct PondScene : ::testing::TestWithParam<PondCase> {
  platform::World world;
  // The renderer takes ownership and this reference reads its counters. It must be declared after
  // the world, since members are initialised in order.
  platform::NullRenderBackend& backend =
      platform::Renderer::Of(world).SetBackend(std::make_unique<platform::NullRenderBackend>());
};

TEST_P(PondScene, EverythingThatStandsInTheWaterMarksItOnceAndTheCameraSeesIt) {
  content::RegisterAll();
  world.screen() = {540, 960};  // the desktop game's window
  // Mode and screen size are set before loading, so the scene comes up under them.
  world.SetPlaying(GetParam().playing);
  world.LoadScene(content::obstacles::kPondScene);
  // Edit mode gets one frame in which no time passes. Both modes take exactly one step, which the
  // single command list expected below relies on.
  world.Step(GetParam().playing ? 0.02f : 0.0f);

  auto* water = world.FindObjectOfType<Tinplate::CartoonWater>();
  ASSERT_NE(water, nullptr);
  const auto* surface = water->GetComponent<platform::MeshRenderer>();
  EXPECT_EQ(surface->sharedMaterial->shader->name, content::obstacles::kSurfaceShader);
  EXPECT_EQ(surface->sharedMaterial->mainTexture, water->targetTexture());
  EXPECT_EQ(backend.counts.commandLists, 1);

  // The water's local y runs along world z, which is why half.y bounds at.z further down. The pond
  // is taken to be centred on the origin with its surface at height 0.
  const Vec3 half = water->transform().localScale() * 0.5f;
  const platform::Camera* camera = platform::Camera::main(world);
  ASSERT_NE(camera, nullptr);
  int standing = 0;
  // This list is static and not reached through the world.
  for (const auto& affector : Tinplate::WaterAffector::Affectors) {
    const std::string& name = affector->gameObject().name;
    const platform::Bounds b = affector->GetComponent<platform::MeshRenderer>()->bounds();
    EXPECT_LT(b.min().y, 0.0f) << name << " reaches into the water";
    EXPECT_GT(b.max().y, 0.0f) << name << " rises out of it";
    if (name == "Bank" || name == "Shore") continue;  // they reach past the water's edges
    ++standing;
    const Vec3 at = affector->transform().position();
    EXPECT_LT(std::abs(at.x), half.x) << name;
    EXPECT_LT(std::abs(at.z), half.y) << name;
    // Inside the picture means x and y between 0 and 1 and z in front of the camera. Only the
    // object's position is tested, not its whole outline.
    const Vec3 seen = camera->WorldToViewportPoint(at);
    EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1 && seen.z > 0) << name << " is out of the picture";
  }
  // Without a minimum count, an empty list would pass the loop unnoticed.
  EXPECT_GE(standing, 12) << "posts, rocks, the pier's legs and the island";
}
INSTANTIATE_TEST_SUITE_P(Cases, PondScene, ::testing::Values(PondCase{"EditMode", false}, PondCase{"Play", true}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
