/*
 * Checks that an object is carried along by the root curve of its clips. Locomotion builds a
 * controller that plays a walk or blends it half and half with standing, and the parameterized
 * test steps it for three loops at several frame rates. The distance must come out the same at
 * each rate, which needs the travel across the loop's seam to be counted too. The last test lets
 * the same motion carry a physics body into a trigger.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/physics.hpp"
#include "tests/platform/animation/humanoid_fixture.hpp"
#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::animation_test {
namespace {

// One metre forward per one-second loop.
std::shared_ptr<AnimationClip> Walk() {
  return AnimationClip::Make("walk", [](AnimationClip& c) {
    c.loop = true;
    // The middle key makes the speed uneven and swerves 0.1 to the side, but a whole loop still
    // nets exactly one metre forward.
    c.AddRootCurve({{0.0f, {0.0f, 0.0f, 0.0f}}, {0.5f, {0.1f, 0.0f, 0.7f}, KeyMode::Smooth},
                    {1.0f, {0.0f, 0.0f, 1.0f}}});
  });
}

std::shared_ptr<AnimationClip> Stand() {
  return AnimationClip::Make("stand", [](AnimationClip& c) {
    c.loop = true;
    // With no curve to take a length from, it is set to match the walk, so both motions of the
    // blend last one second.
    c.length = 1.0f;
  });
}

// Walking, or a 50/50 blend of walking and standing by "Speed".
std::shared_ptr<AnimatorController> Locomotion(bool blend) {
  return AnimatorController::Make("locomotion", [&](AnimatorController& ac) {
    // Halfway between the thresholds 0 and 1, so each motion weighs one half and three loops cover
    // 3 x 0.5 = 1.5 m.
    ac.AddFloat("Speed", 0.5f);
    AnimatorState s{.name = "Move"};
    if (blend)
      s.blend = {.parameter = "Speed", .motions = {{.clip = Stand(), .threshold = 0.0f}, {.clip = Walk(), .threshold = 1.0f}}};
    else
      s.clip = Walk();
    ac.AddLayer("Base").states.push_back(s);
  });
}

struct RootCase {
  int fps;
  bool blend;
  bool on;
  float metres;  // over three loops
};

class RootMotion : public ::testing::TestWithParam<RootCase> {};

TEST_P(RootMotion, MovesTheObjectByTheTravelBetweenSampledTimesWhateverTheFrameRate) {
  const RootCase c = GetParam();
  World world;
  SceneObject& rig = world.CreateObject("rig");
  rig.transform().SetPosition({1.0f, 0.0f, 0.0f});
  // With the start moved and turned, travel added along world axes would end up on z instead of x.
  rig.transform().SetRotation(math::Euler(0.0f, 90.0f, 0.0f));  // its forward is world +x
  Animator& animator = rig.AddComponent<Animator>();
  animator.applyRootMotion = c.on;
  animator.SetController(Locomotion(c.blend));
  const float dt = 1.0f / static_cast<float>(c.fps);
  for (int i = 0; i <= 3 * c.fps; ++i) world.Step(dt);  // the first pass shows time 0
  EXPECT_NEAR(rig.transform().position().x, 1.0f + c.metres, 1e-3f);
  EXPECT_NEAR(rig.transform().position().z, 0.0f, 1e-3f);
  // The clock runs on even when root motion is off, so that case shows ignored travel and not a
  // stopped animator.
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rates, RootMotion,
                         ::testing::Values(RootCase{30, false, true, 3.0f}, RootCase{60, false, true, 3.0f},
                                           RootCase{144, false, true, 3.0f}, RootCase{60, false, false, 0.0f},
                                           RootCase{30, true, true, 1.5f}, RootCase{144, true, true, 1.5f}),
                         [](const ::testing::TestParamInfo<RootCase>& p) {
                           return std::to_string(p.param.fps) + "fps" + (p.param.blend ? "_Blend" : "") +
                                  (p.param.on ? "" : "_Off");
                         });

TEST(RootMotionBody, AKinematicBodyCarriedByRootMotionReachesATrigger) {
  physics_test::Scene scene;
  World& world = scene.world;
  scene.Listen(scene.Box("ledge", {0.0f, 0.0f, 2.5f}, {1.0f, 1.0f, 1.0f}, true));
  SceneObject& climber = world.CreateObject("climber");
  // Physics does not push a kinematic body, so its movement here comes from the animator alone.
  climber.AddComponent<Rigidbody>().SetIsKinematic(true);
  climber.AddComponent<SphereCollider>().SetRadius(0.25f);
  Animator& animator = climber.AddComponent<Animator>();
  animator.applyRootMotion = true;
  animator.SetController(Locomotion(false));
  // The walk is at about 1 + 0.7 = 1.7 by now, so the sphere's front is near 1.95. A second later
  // it is near 2.7, past the ledge's centre at 2.5.
  world.StepFor(1.5f);
  EXPECT_EQ(scene.Count("ledge enter climber"), 0);
  world.StepFor(1.0f);
  EXPECT_EQ(scene.Count("ledge enter climber"), 1);
}

}  // namespace
}  // namespace platform::animation_test
