// The camera collider: a wall between the camera and what it looks at pulls the camera in front
// of it, and only static geometry on the layers it collides with counts.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/camera_rig/camera_brain.hpp"
#include "platform/camera_rig/camera_collider.hpp"
#include "platform/core/world.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"

namespace platform {
namespace {

constexpr int kCharacterLayer = 9;

// A free-look camera 4 m behind (along -z) the point it looks at, at (0, 1, 0), with a collider.
struct Behind : ::testing::Test {
  World world;
  SceneObject& main = world.CreateObject("Main Camera");
  SceneObject& target = world.CreateObject("LookAt");
  SceneObject& rig = world.CreateObject("FreeLook");
  FreeLookCamera& orbit = rig.AddComponent<FreeLookCamera>();
  CameraCollider& collider = rig.AddComponent<CameraCollider>();

  Behind() {
    main.AddComponent<Camera>();
    main.AddComponent<CameraBrain>();
    target.transform().SetPosition({0, 1, 0});
    orbit.Follow = target.transform();
    for (auto& ring : orbit.orbits) ring = {0.0f, 4.0f};
    collider.ignoreLayers = LayerMask::Layer(kCharacterLayer);
  }
  // A thin static wall across the way at `z`, facing the look-at point.
  BoxCollider& Wall(float z) {
    SceneObject& wall = world.CreateObject("Wall");
    wall.transform().SetPosition({0, 1, z - 0.1f});
    auto& box = wall.AddComponent<BoxCollider>();
    box.SetSize({6, 6, 0.2f});
    return box;
  }
  // How far behind the look-at point the real camera is.
  float Shown() { return -main.transform().position().z; }
};

struct BlockerCase {
  const char* name;
  std::function<void(Behind&)> place;
  float distance;  // the camera's distance behind the look-at point
  friend void PrintTo(const BlockerCase& c, std::ostream* os) { *os << c.name; }
};

class Blockers : public Behind, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(Blockers, OnlyStaticGeometryOnTheCollidingLayersPullsTheCameraIn) {
  GetParam().place(*this);
  world.Step(0.02f);
  EXPECT_NEAR(Shown(), GetParam().distance, 1e-3f);
  EXPECT_NEAR(main.transform().position().y, 1.0f, 1e-4f);
  EXPECT_NEAR(main.transform().position().x, 0.0f, 1e-4f);
  EXPECT_EQ(collider.IsPulledIn(), GetParam().distance < 4.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, Blockers,
    ::testing::Values(
        BlockerCase{"nothing", [](Behind&) {}, 4.0f},
        // The margin of 0.2 before the surface at 1.9.
        BlockerCase{"a_static_wall", [](Behind& b) { b.Wall(-1.9f); }, 1.7f},
        BlockerCase{"a_wall_beyond_the_camera", [](Behind& b) { b.Wall(-4.5f); }, 4.0f},
        BlockerCase{"the_characters_own_layer",
                    [](Behind& b) { b.Wall(-1.9f).gameObject().layer = kCharacterLayer; }, 4.0f},
        BlockerCase{"a_trigger", [](Behind& b) { b.Wall(-1.9f).SetIsTrigger(true); }, 4.0f},
        BlockerCase{"a_body", [](Behind& b) { b.Wall(-1.9f).gameObject().AddComponent<Rigidbody>().SetUseGravity(false); },
                    4.0f},
        // Past a body, the static wall behind it still counts.
        BlockerCase{"a_wall_behind_a_body",
                    [](Behind& b) {
                      b.Wall(-1.0f).gameObject().AddComponent<Rigidbody>().SetUseGravity(false);
                      b.Wall(-3.0f);
                    },
                    2.8f},
        // Turned 60 degrees, the wall keeps the margin along its normal: the surface is met at
        // 1.9, and 0.2 from the plane is 0.4 in along the line.
        BlockerCase{"a_slanted_wall",
                    [](Behind& b) {
                      BoxCollider& box = b.Wall(-2.0f);
                      box.transform().SetRotation(math::Euler(0.0f, 60.0f, 0.0f));
                    },
                    1.5f}),
    [](const ::testing::TestParamInfo<BlockerCase>& c) { return std::string(c.param.name); });

// In at once when a wall comes into the way; out eased, without a jump, once it is gone; in at
// once again when it comes back mid-way.
TEST_F(Behind, TheCameraGoesInAtOnceAndEasesBackOutWhenTheWayClears) {
  world.Step(0.02f);
  EXPECT_NEAR(Shown(), 4.0f, 1e-3f);
  BoxCollider& wall = Wall(-1.9f);
  world.Step(0.02f);
  EXPECT_NEAR(Shown(), 1.7f, 1e-3f);
  wall.SetEnabled(false);
  float last = Shown();
  for (int i = 0; i < 10; ++i) {
    world.Step(0.02f);
    EXPECT_GT(Shown(), last);
    EXPECT_LT(Shown() - last, 0.4f) << "frame " << i;  // no jump back out
    last = Shown();
  }
  EXPECT_LT(last, 3.9f);
  EXPECT_TRUE(collider.IsPulledIn());
  wall.SetEnabled(true);
  world.Step(0.02f);
  EXPECT_NEAR(Shown(), 1.7f, 1e-3f);
  wall.SetEnabled(false);
  world.StepFor(3.0f, 0.02f);
  EXPECT_NEAR(Shown(), 4.0f, 1e-3f);
  EXPECT_FALSE(collider.IsPulledIn());
}

}  // namespace
}  // namespace platform
