// The free-look rig: trailing `visual`, the pivot tilt by drags, the pause, retargeting and
// the follower's swipe subscription.
#include <gtest/gtest.h>

#include <memory>

#include "../support/fixtures.hpp"
#include "game/camera/free_look_cam.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Vec3;
namespace math = platform::math;

// The rig hangs Pivot and Camera below its root, while the ball, `visual` and `cameraPivot` are
// separate objects it only refers to. Members are built in declaration order: `log` comes first so
// that it outlives the world, and `input` needs the world already there.
struct FreeLook {
  LogCapture log;
  platform::World world;
  platform::ScriptedInput& input = platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  platform::SceneObject& ball = world.CreateObject("Ball");
  platform::SceneObject& visual = world.CreateObject("Visual");
  platform::SceneObject& cameraPivot = world.CreateObject("Camera Pivot");
  FreeLookCam* rig = nullptr;
  platform::Transform* pivot = nullptr;

  FreeLook() {
    ball.tag = "Player";
    auto& body = ball.AddComponent<platform::Rigidbody>();
    body.SetUseGravity(false);
    ball.AddComponent<platform::SphereCollider>();
    ball.transform().SetPosition({0, 1, 5});
    visual.transform().SetPositionAndRotation({0, 1, 5}, math::FromYaw(40.0f));
    // The scope stays open to the end of the constructor, so the rig's references are filled in
    // before it closes.
    platform::World::ConstructionScope scope(world);
    platform::SceneObject& root = world.CreateObject("FreeLookRig");
    platform::SceneObject& p = world.CreateObject("Pivot", &root.transform());
    pivot = &p.transform();
    world.CreateObject("Camera", pivot).AddComponent<platform::Camera>();
    rig = &root.AddComponent<FreeLookCam>();
    rig->m_Target = ball.transform();
    rig->visual = visual.transform();
    rig->cameraPivot = cameraPivot.transform();
    rig->rb = body;
  }
  // Frames last 0.02 s, so 50 of them make one second; the frame counts in the tests below rest on
  // that.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }
};

// During the first second the heading is world forward: the goal is 1 behind `visual` on z.
TEST(FreeLookCamTest, TrailsVisualWithItsYawEasingAtRateOnePerSecond) {
  FreeLook f;
  f.Frames(1);
  // The yaw is taken over whole in the first frame; the position is what eases.
  EXPECT_NEAR(f.rig->transform().eulerAngles().y, 40.0f, 1e-3f);
  Vec3 at = f.rig->transform().position();
  for (int i = 0; i < 10; ++i) {
    f.Frames(1);
    const Vec3 goal = f.visual.transform().position() - Vec3(0, 0, 1);
    // One frame closes 1 x 0.02 = 2 percent of the gap. The expected point starts from the last
    // observed position, so rounding does not add up over the ten frames.
    EXPECT_LT(math::Distance(f.rig->transform().position(), math::Lerp(at, goal, 0.02f)), 1e-5f) << i;
    at = f.rig->transform().position();
  }
  f.visual.transform().SetRotation(math::FromYaw(-75.0f));
  // Eleven frames, 0.22 s, have run so far; these 100 bring the clock to 2.22 s.
  f.Frames(100);  // past the first second the heading eases toward visual's (turned by 1 degree)
  EXPECT_NEAR(math::DeltaAngle(f.rig->transform().eulerAngles().y, -75.0f), 0.0f, 1e-3f);
  const Vec3 behind = f.visual.transform().position() - math::Forward(math::FromYaw(-74.0f));
  // Eight more seconds at 2 percent a frame leave about 0.98^400, or 0.0003, of a fixed gap, well
  // inside the tolerance of 0.02.
  f.Frames(400);
  EXPECT_LT(math::Distance(f.rig->transform().position(), behind), 0.02f);
}

TEST(FreeLookCamTest, VerticalDragsTiltThePivotOnlyWithThePrimaryButton) {
  const float up = 1.0f / platform::Input::kMouseSensitivity;  // "Mouse Y" of 1
  for (bool autoReturn : {false, true}) {
    FreeLook f;
    f.rig->m_VerticalAutoReturn = autoReturn;
    f.input.At(1).MouseMotion({0, up}).At(2).MouseMotion({0, up});  // no button: nothing
    f.Frames(2);
    EXPECT_EQ(f.rig->tiltAngle(), 0.0f);
    f.input.At(3).MouseDown(0);
    for (int frame = 3; frame <= 40; ++frame) f.input.At(frame).MouseMotion({0, up});
    f.Frames(3);  // frames 3..5
    // Without auto-return a full axis adds 1.5 degrees a frame, so three frames give -4.5. With it
    // the axis picks the tilt directly, and a full axis is already the limit of -45.
    EXPECT_FLOAT_EQ(f.rig->tiltAngle(), autoReturn ? -45.0f : -4.5f) << autoReturn;
    // The button has now been held for 38 frames of motion. At 1.5 degrees each that would be 57,
    // so the tilt has to stop at 45.
    f.Frames(35);
    EXPECT_FLOAT_EQ(f.rig->tiltAngle(), -45.0f) << autoReturn;
    EXPECT_LT(math::Angle(f.pivot->localRotation(), math::Euler(-45, 0, 0)), 1e-3f);
    // Frame 41 has no scripted motion, though the button was not released: auto-return reads an
    // axis of 0 and levels the pivot, the other mode keeps its tilt.
    f.Frames(1);  // the input stops
    EXPECT_FLOAT_EQ(f.rig->tiltAngle(), autoReturn ? 0.0f : -45.0f) << autoReturn;
  }
}

TEST(FreeLookCamTest, APausedGameFreezesTheRigButThePivotOffsetStillMoves) {
  FreeLook f;
  f.rig->positionOffset = {0, 0.1f, 0};
  f.Frames(3);
  // The offset is added once a frame: 3 x 0.1 from a pivot that starts at height 0.
  EXPECT_NEAR(f.cameraPivot.transform().position().y, 0.3f, 1e-5f);
  const Vec3 at = f.rig->transform().position();
  f.world.time().SetTimeScale(0.0f);
  // Turning `visual` during the pause gives the rig something to follow, so an unchanged yaw of 40
  // proves the freeze.
  f.visual.transform().SetRotation(math::FromYaw(-90.0f));
  f.Frames(2);
  EXPECT_EQ(f.rig->transform().position(), at);
  EXPECT_NEAR(f.rig->transform().eulerAngles().y, 40.0f, 1e-3f);
  // Two paused frames add 0.2 more, because the offset counts frames and not scaled time.
  EXPECT_NEAR(f.cameraPivot.transform().position().y, 0.5f, 1e-5f);
}

TEST(FreeLookCamTest, ADeactivatedTargetIsReplacedByThePlayerAtTheNextPhysicsStep) {
  FreeLook f;
  platform::SceneObject& other = f.world.CreateObject("Other");
  f.rig->m_Target = other.transform();
  f.Frames(1);
  EXPECT_EQ(f.rig->Target(), &other.transform());  // active: kept
  other.SetActive(false);
  f.Frames(1);
  // The replacement is the ball because the fixture tags it "Player".
  EXPECT_EQ(f.rig->Target(), &f.ball.transform());
}

TEST(FreeLookCamTest, AMissingVisualIsReportedOnceAndTheRigStaysPut) {
  FreeLook f;
  // The reference is emptied before the first frame, so the rig has no earlier view of `visual` to
  // fall back on.
  f.rig->visual = platform::Ref<platform::Transform>();
  f.rig->transform().SetPosition({7, 7, 7});
  f.Frames(5);
  EXPECT_EQ(f.rig->transform().position(), Vec3(7, 7, 7));
  EXPECT_EQ(f.log.Count(LogLevel::Error, "FreeLookRig (FreeLookCam): visual is not assigned"), 1);
}

// A follower made by a scene that finds its target subscribes to the swipe; once destroyed it
// is never called again.
struct Follower : AbstractTargetFollower {
  int follows = 0;
  void FollowTarget(float) override { ++follows; }
};

TEST(AbstractTargetFollowerTest, FollowsAtItsRunPointAndHearsTheSwipeOnlyWhileItLives) {
  struct Case {
    AbstractTargetFollower::UpdateType type;
    int follows;  // in 5 frames of 0.02 s, then one manual call
  };
  for (const Case c : {Case{AbstractTargetFollower::UpdateType::PhysicsStep, 5},
                       Case{AbstractTargetFollower::UpdateType::LateFrame, 5},
                       Case{AbstractTargetFollower::UpdateType::Manual, 1}}) {
    FreeLook f;
    auto& follower = f.world.CreateObject("Follower").AddComponent<Follower>();
    follower.m_UpdateType = c.type;
    f.Frames(5);
    // The manual call counts for the Manual type alone: 0 + 1 there, while the other two stay at
    // the 5 their frames gave them.
    follower.ManualUpdate();
    EXPECT_EQ(follower.follows, c.follows);
    EXPECT_EQ(follower.Target(), &f.ball.transform());  // found by its tag
    BasicSwipe::OnSwipe.Invoke({1, 2});
    EXPECT_EQ(follower.InputVector, platform::Vec2(1, 2));
    f.world.DestroyImmediate(follower.gameObject());
    BasicSwipe::OnSwipe.Invoke({3, 4});
    // `OnSwipe` is shared by the whole program, so a leftover entry would reach into the next
    // case. An empty list also shows that the fixture's own rig, still alive here, holds no
    // subscription.
    EXPECT_TRUE(BasicSwipe::OnSwipe.empty());
  }
}

}  // namespace
