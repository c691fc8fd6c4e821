#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "../support/fixtures.hpp"

namespace {

using game_testing::SwipeBallRig;
using platform::LogLevel;
using platform::Vec2;
using platform::Vec3;

constexpr float kFrame = 0.02f;  // one physics step per frame
constexpr const char* kNoCamera =
    "Warning: no main camera found. Ball needs a Camera tagged \"MainCamera\", for camera-relative controls.";

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void RunThrough(platform::World& world, std::int64_t frame) {
  while (world.time().frameCount() < frame) world.Step(kFrame);
}

// The swipe touches down in frame 1 and moves in frame 2. The control steps before the swipe, as
// in the game scene, so it turns that offset into a direction in frame 3, and the pushes begin
// with the physics step of frame 4.

TEST(BallSteeringTest, ThePushBeginsWithFrameFourAsInTheGameScene) {
  platform::World world;
  SwipeBallRig rig(world);
  rig.mover->m_UseTorque = false;
  rig.HoldSwipe(1, {0, 300});
  RunThrough(world, 3);
  EXPECT_EQ(rig.body->velocity(), Vec3(0));
  RunThrough(world, 4);
  EXPECT_GT(rig.body->velocity().z, 0.0f);
}

TEST(BallSteeringTest, OnlySwipesLongerThanEightyPixelsPushAndThenAllPushTheSame) {
  struct Case {
    float length;
    bool pushes;
  };
  float fullSpeed = -1.0f;
  for (const Case& c : {Case{300.0f, true}, Case{80.0f, false}, Case{80.1f, true}}) {
    platform::StaticsOwner run;  // each case a run of its own
    platform::World world;
    SwipeBallRig rig(world);
    rig.mover->m_UseTorque = false;
    rig.HoldSwipe(1, {0, c.length});
    RunThrough(world, 10);
    const Vec3 v = rig.body->velocity();
    const std::string what = "swipe of " + std::to_string(c.length);
    if (!c.pushes) {
      EXPECT_EQ(v, Vec3(0)) << what;
      continue;
    }
    if (fullSpeed < 0) fullSpeed = v.z;
    EXPECT_GT(v.z, 0.0f) << what;
    ExpectNear(v, {0, 0, fullSpeed}, 1e-4f, what);
  }
}

TEST(BallSteeringTest, TheSwipeSteersRelativeToTheCameraFlattenedOrAlongWorldAxesWithout) {
  struct Case {
    std::optional<float> cameraYaw;  // the camera is pitched 30° down as well
    Vec2 swipe;
    Vec3 direction;
  };
  const float d = 0.70710678f;
  const Case cases[] = {
      {0.0f, {0, 200}, {0, 0, 1}},           {90.0f, {0, 200}, {1, 0, 0}},
      {90.0f, {200, 0}, {0, 0, -1}},         {180.0f, {150, 150}, {-d, 0, -d}},
      {-45.0f, {0, -200}, {d, 0, -d}},       {std::nullopt, {150, 150}, {d, 0, d}},
      {std::nullopt, {-200, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    platform::StaticsOwner run;  // each case a run of its own
    platform::World world;
    SwipeBallRig rig(world, c.cameraYaw);
    rig.mover->m_UseTorque = false;
    rig.HoldSwipe(1, c.swipe);
    RunThrough(world, 8);
    const std::string what = (c.cameraYaw ? "yaw " + std::to_string(*c.cameraYaw) : std::string("no camera")) +
                             ", swipe (" + std::to_string(c.swipe.x) + ", " + std::to_string(c.swipe.y) + ")";
    ExpectNear(platform::math::Normalize(rig.body->velocity()), c.direction, 1e-4f, what);
    EXPECT_EQ(rig.log.Count(LogLevel::Warning, kNoCamera), c.cameraYaw ? 0 : 1) << what;
  }
}

// Without the mend a cancelled touch would keep its offset, and the ball its push.
TEST(BallSteeringTest, LiftingOrCancellingTheTouchEndsThePush) {
  for (bool cancel : {false, true}) {
    platform::StaticsOwner run;  // each case a run of its own
    platform::World world;
    SwipeBallRig rig(world);
    rig.mover->m_UseTorque = false;
    rig.HoldSwipe(1, {0, 300});
    rig.input.At(5);
    cancel ? rig.input.TouchCancel(0) : rig.input.TouchEnd(0);
    RunThrough(world, 6);  // the control sees the lift of frame 5 in frame 6
    const Vec3 atLift = rig.body->velocity();
    EXPECT_GT(atLift.z, 0.0f);
    RunThrough(world, 20);
    ExpectNear(rig.body->velocity(), atLift, 1e-5f, cancel ? "cancel" : "lift");
  }
}

TEST(BallSteeringTest, AnInactiveSwipeLeavesTheLastDirectionPushing) {
  platform::World world;
  SwipeBallRig rig(world);
  rig.mover->m_UseTorque = false;
  rig.HoldSwipe(1, {0, 300});
  rig.input.At(4).TouchEnd(0);
  RunThrough(world, 3);
  rig.swipe->gameObject().SetActive(false);  // between levels: the lift is never seen
  RunThrough(world, 5);
  const float before = rig.body->velocity().z;
  RunThrough(world, 10);
  EXPECT_GT(rig.body->velocity().z, before + 1.0f);
}

TEST(BallPushTest, TheTorqueModelTurnsASwipeUpAlongForwardIntoTorqueAboutX) {
  platform::World world;
  SwipeBallRig rig(world);
  rig.body->angularDrag = 0.0f;
  rig.HoldSwipe(1, {0, 300});
  RunThrough(world, 4);  // one push step
  // The torque (1, 0, 0) x the saved power of 50, for one step, on the sphere's inertia.
  const float inertia = rig.body->inertiaTensor().x;
  ExpectNear(rig.body->angularVelocity(), {50.0f * kFrame / inertia, 0, 0}, 1e-3f, "after one step");
  EXPECT_EQ(rig.mover->m_MovePower, 50.0f);

  RunThrough(world, 20);  // spin is capped at the ball's maximum angular speed
  EXPECT_NEAR(glm::length(rig.body->angularVelocity()), 25.0f, 1e-3f);
}

TEST(BallPushTest, TheForceModelScalesThePushBySpinUnlessItPushesAgainstTravel) {
  struct Case {
    Vec3 velocity;
    float spin;  // rad/s
    Vec3 push;
    float factor;
  };
  const Vec3 forward{0, 0, 5};
  const Case cases[] = {
      {forward, 30.0f, {0, 0, -1}, 0.85f},  // against travel, whatever the spin
      {forward, 0.0f, {0, 0, -1}, 0.85f},
      {Vec3(-0.1f, 0, 0.99498744f) * 5.0f, 0.0f, {1, 0, 0}, 0.5f},  // only slightly against
      {forward, 25.0f, {0, 0, 1}, 1.0f},    {forward, 24.9f, {1, 0, 0}, 0.85f},
      {forward, 15.0f, {1, 0, 0}, 0.85f},   {forward, 12.0f, {1, 0, 0}, 0.7f},
      {forward, 10.0f, {1, 0, 0}, 0.7f},    {forward, 9.9f, {1, 0, 0}, 0.5f},
      {Vec3(0), 0.0f, {1, 0, 0}, 0.5f},     // at rest
  };
  platform::World world;
  SwipeBallRig rig(world);
  rig.mover->m_UseTorque = false;
  world.Step(kFrame);
  for (const Case& c : cases) {
    rig.body->SetVelocity(c.velocity);
    rig.body->SetAngularVelocity({0, c.spin, 0});
    rig.mover->Move(c.push);
    world.Step(kFrame);
    // An acceleration of push x 50 x factor over one 0.02 s step, whatever the mass.
    const Vec3 dv = rig.body->velocity() - c.velocity;
    ExpectNear(dv, c.push * c.factor, 1e-4f, "spin " + std::to_string(c.spin) + ", factor " + std::to_string(c.factor));
  }
}

TEST(BallPushTest, AJumpIsServedInTheAirOnceAndClearsTheRequest) {
  platform::World world;
  SwipeBallRig rig(world, 0.0f, /*gravity=*/true);
  rig.ball->transform().SetPosition({0, 50, 0});
  rig.body->SetMass(2.0f);
  world.Step(kFrame);
  auto stepDv = [&] {
    const float before = rig.body->velocity().y;
    world.Step(kFrame);
    return rig.body->velocity().y - before;
  };
  const float fall = stepDv();
  rig.mover->m_JumpPower = 7.0f;  // as a jump pad writes it
  rig.control->jump = true;
  EXPECT_NEAR(stepDv() - fall, 7.0f / 2.0f, 1e-4f);
  EXPECT_FALSE(rig.control->jump);
  EXPECT_NEAR(stepDv(), fall, 1e-4f);
}

TEST(BallLaunchTest, TheLaunchFreesTheBallPushesAlongTheMeshAndStartsTheGameOnce) {
  platform::World world;
  SwipeBallRig rig(world);
  rig.body->SetIsKinematic(true);
  rig.body->SetMass(2.0f);
  rig.mesh->transform().SetRotation(platform::math::Euler(0, 90, 0));  // the ball itself faces +z
  int starts = 0;
  GameManager::Instance().OnGameStart.Add([&] { ++starts; });
  world.Step(kFrame);
  EXPECT_TRUE(rig.mover->InvokeMethod("MoveBallInStart"));  // as the play control calls it
  EXPECT_FALSE(rig.body->isKinematic());
  ExpectNear(rig.body->velocity(), {10.0f / 2.0f, 0, 0}, 1e-4f, "launch");
  world.StepFor(0.2f, kFrame);
  EXPECT_EQ(starts, 1);
}

TEST(BallFacingTest, TheMeshTurnsTowardTravelAtTwentyPerSecondAndKeepsItsFacingAtRest) {
  platform::World world;
  SwipeBallRig rig(world);
  world.Step(kFrame);
  rig.body->SetVelocity({3, 0, 3});
  world.Step(kFrame);
  // 20 x 0.02 = 0.4 of the way from yaw 0 to yaw 45.
  EXPECT_TRUE(platform::math::Approximately(rig.mesh->transform().rotation(), platform::math::Euler(0, 18, 0)));
  world.StepFor(1.0f, kFrame);
  EXPECT_TRUE(platform::math::Approximately(rig.mesh->transform().rotation(), platform::math::Euler(0, 45, 0)));

  // A resting ball's solver drift is no direction of travel: the next launch must still go
  // where the ball faces.
  for (Vec3 still : {Vec3(0), Vec3(0, 0, -1e-6f), Vec3(3e-5f, 0, -1e-5f), Vec3(-0.03f, 0, 0)}) {
    rig.body->SetVelocity(still);
    world.StepFor(0.2f, kFrame);
    EXPECT_TRUE(platform::math::Approximately(rig.mesh->transform().rotation(), platform::math::Euler(0, 45, 0)));
  }
}

// The mesh hangs under the rolling body, which spins it between frames: that spin is no turn of
// the mesh, whose facing stays about the vertical only. Something else turning it (a respawn)
// is where the next turn starts from.
TEST(BallFacingTest, AMeshUnderTheRollingBodyTurnsOnlyAboutTheVertical) {
  platform::World world;
  platform::SceneObject& floor = world.CreateObject("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<platform::BoxCollider>().SetSize({400, 1, 400});
  SwipeBallRig rig(world, 0.0f, /*gravity=*/true);
  rig.ball->transform().SetPosition({0, 0.5f, 0});
  world.StepFor(0.2f, kFrame);
  rig.body->SetVelocity({6, 0, 6});
  world.StepFor(1.0f, kFrame);
  ASSERT_GT(glm::length(rig.body->angularVelocity()), 5.0f) << "the ball rolls";
  EXPECT_TRUE(platform::math::Approximately(rig.mesh->transform().rotation(), platform::math::Euler(0, 45, 0)));
  rig.mesh->transform().SetRotation(platform::math::Euler(0, -90, 0));
  rig.body->SetVelocity({6, 0, 6});
  world.Step(kFrame);
  // 0.4 of the way from yaw -90 (where it was put, spun by one step) back toward 45.
  const platform::Vec3 f = rig.mesh->transform().forward();
  EXPECT_LT(glm::degrees(std::atan2(f.x, f.z)), 0.0f);
  EXPECT_GT(glm::degrees(std::atan2(f.x, f.z)), -60.0f);
}

TEST(PlayerBallTest, RegistersInTheHubAndHoldsTheSpawnRotationWhileForced) {
  platform::World world;
  platform::SceneObject& spawnPoint = world.CreateObject("Spawn");
  spawnPoint.transform().SetRotation(platform::math::Euler(0, 120, 0));
  world.CreateObject("Spawner").AddComponent<BallSpawnController>().lastSpawnPoint = spawnPoint.transform();
  SwipeBallRig rig(world);
  world.Step(kFrame);
  EXPECT_EQ(GameManager::Instance().playerBall.get(), rig.player);

  const platform::Quat turned = platform::math::Euler(0, 10, 0);
  for (bool forced : {true, false}) {
    GameManager::Instance().forceControlRotation = forced;
    rig.ball->transform().SetRotation(turned);
    world.Step(kFrame);
    EXPECT_TRUE(platform::math::Approximately(rig.ball->transform().rotation(),
                                              forced ? spawnPoint.transform().rotation() : turned))
        << (forced ? "forced" : "released");
  }
}

TEST(BallRollTest, AHeldSwipeRollsTheBallAcrossAFloorTheWayTheCameraSees) {
  struct Case {
    float cameraYaw;
    Vec2 swipe;
    Vec3 direction;
  };
  for (const Case& c : {Case{90.0f, {0, 300}, {1, 0, 0}}, Case{0.0f, {-300, 0}, {-1, 0, 0}}}) {
    platform::StaticsOwner run;  // each case a run of its own
    platform::World world;
    platform::SceneObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<platform::BoxCollider>().SetSize({400, 1, 400});
    SwipeBallRig rig(world, c.cameraYaw, /*gravity=*/true);
    rig.ball->transform().SetPosition({0, 0.5f, 0});
    rig.HoldSwipe(1, c.swipe);
    world.StepFor(3.0f, kFrame);
    const Vec3 p = rig.ball->transform().position();
    const std::string what = "yaw " + std::to_string(c.cameraYaw);
    EXPECT_GT(glm::dot(p, c.direction), 5.0f) << what;
    EXPECT_LT(glm::length(p - glm::dot(p, c.direction) * c.direction - Vec3(0, 0.5f, 0)), 0.1f) << what;
  }
}

}  // namespace
