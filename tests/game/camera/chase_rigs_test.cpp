// The two chase rigs and the drag-orbit selection camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/fixtures.hpp"
#include "game/camera/quor_cam.hpp"
#include "game/camera/quor_camera.hpp"
#include "platform/ui/pointer.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Quat;
using platform::Vec3;
namespace math = platform::math;
using Mode = ChaseCameraRig::CameraMode;

// A ball (PlayerBall, body without gravity, tagged "Player") and a rig root with its pivot and
// camera, in fixed 0.02 s frames.
template <class Rig>
struct Chase {
  // Members are built in declaration order and destroyed in reverse, so the capture is running
  // before the world exists and still there when the world goes. The references below take their
  // objects from `world`, so it must stay above them.
  LogCapture log;
  platform::World world;
  platform::SceneObject& ball = world.CreateObject("Ball");
  platform::Rigidbody& body = ball.AddComponent<platform::Rigidbody>();
  PlayerBall& player = ball.AddComponent<PlayerBall>();
  Rig* rig = nullptr;
  platform::SceneObject* camera = nullptr;

  // The defaults put the ball at (2, 1, 3) with yaw 30, so forward is (0.5, 0, 0.866) and a
  // mixed-up axis shows in the results. Tests that reason along z alone pass a yaw of 0.
  explicit Chase(int direction = 1, float ball_yaw = 30.0f) {
    ball.tag = "Player";
    ball.AddComponent<platform::SphereCollider>();
    body.SetUseGravity(false);
    ball.transform().SetPositionAndRotation({2, 1, 3}, math::FromYaw(ball_yaw));
    player.rigidBody = body;
    player.direction = direction;
    // The scope stays open until the constructor returns, so `pivot` and `playerCar` are set while
    // it is still in force.
    platform::World::ConstructionScope scope(world);
    platform::SceneObject& root = world.CreateObject("Rig");
    platform::SceneObject& pivot = world.CreateObject("Pivot", &root.transform());
    camera = &world.CreateObject("Camera", &pivot.transform());
    camera->AddComponent<platform::Camera>();
    rig = &root.AddComponent<Rig>();
    rig->pivot = pivot;
    rig->playerCar = player;
  }
  platform::Transform& at() { return rig->transform(); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  // A static wall across the line from the ball to `rig_at`, half way.
  platform::BoxCollider& WallBetween(bool trigger = false) {
    platform::SceneObject& wall = world.CreateObject("Wall");
    // The middle is worked out from where the rig stands now, so run at least one frame, or place
    // the rig by hand, before calling this.
    const Vec3 mid = (ball.transform().position() + at().position()) * 0.5f;
    // Flattening the line keeps the wall upright although the rig is higher than the ball. The
    // box's thin z side then runs along the line of sight.
    wall.transform().SetPositionAndRotation(mid, math::LookRotation(math::Flatten(at().position() - ball.transform().position())));
    auto& box = wall.AddComponent<platform::BoxCollider>();
    // The wall is 0.5 thick, which puts each face 0.25 from the middle, and wide and high enough
    // that the line from ball to rig must cross it.
    box.SetSize({20, 20, 0.5f});
    box.SetIsTrigger(trigger);
    return box;
  }
};

// One row of the chase table: `direction` and `speed` go in, and the last three fields are the
// pose expected from them.
struct ChaseCase {
  const char* name;
  int direction;
  float speed;
  float distance;  // behind along the heading
  float height;
  float pitch;
};

class ChasePosition : public ::testing::TestWithParam<ChaseCase> {};

// In the first second the heading is the ball's own, so one frame shows the chase pose.
TEST_P(ChasePosition, SitsBehindAndAboveTheBallAlongItsHeadingPullingInWithSpeed) {
  const ChaseCase& c = GetParam();
  Chase<Quor_Cam> s(c.direction);
  s.body.SetVelocity(s.ball.transform().forward() * c.speed);
  s.Frames(3);
  const Vec3 ball = s.ball.transform().position();
  // Every direction other than 1 counts as reversed, so both -1 and 0 expect the rig at yaw 210,
  // on the other side of the ball.
  const float yaw = 30.0f + (c.direction == 1 ? 0.0f : 180.0f);
  // At rest with direction 1 this is (2, 1, 3) - (0.5, 0, 0.866) x 6 + (0, 2, 0), about (-1, 3,
  // -2.2). The ball is read after the frames because in the speed cases it has moved on.
  const Vec3 expected = ball - math::Forward(math::FromYaw(yaw)) * c.distance + Vec3(0, c.height, 0);
  EXPECT_LT(math::Distance(s.at().position(), expected), 1e-4f);
  const Vec3 e = s.at().eulerAngles();
  EXPECT_NEAR(e.x, c.pitch, 1e-3f);
  // Comparing the difference of the angles avoids a false failure where one yaw is given a full
  // turn away from the other.
  EXPECT_NEAR(math::DeltaAngle(e.y, yaw), 0.0f, 1e-3f);
  // The message comes once for each late frame that follows a ball, so other tests use its count
  // to tell whether the rig followed at all.
  EXPECT_EQ(s.log.Count(LogLevel::Info, "Follow me"), 3);
}

// 27.78 m/s is 100 km/h. There distance, height and pitch are all at three quarters of their rest
// values: 6 to 4.5, 2 to 1.5 and 7 to 5.25. At 60 m/s they are the same, so the pull-in has an
// end.
INSTANTIATE_TEST_SUITE_P(
    Quor_Cam, ChasePosition,
    ::testing::Values(ChaseCase{"BehindAtRest", 1, 0, 6, 2, 7}, ChaseCase{"FrontForMinusOne", -1, 0, 6, 2, 7},
                      ChaseCase{"FrontForZero", 0, 0, 6, 2, 7}, ChaseCase{"CloserAt100KmH", 1, 27.78f, 4.5f, 1.5f, 5.25f},
                      ChaseCase{"NoCloserPast100KmH", 1, 60, 4.5f, 1.5f, 5.25f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(QuorCamTest, ChangingTheBallsDirectionClearsTheOrbit) {
  Chase<Quor_Cam> s;
  s.rig->useOrbitInTPSCameraMode = true;
  s.Frames(1);
  platform::PointerEventData drag;
  drag.delta = {100, -40};
  s.rig->OnDrag(drag);
  EXPECT_FLOAT_EQ(s.rig->orbitX, 15.0f);  // 100 x 7.5 x 0.02
  EXPECT_FLOAT_EQ(s.rig->orbitY, 4.0f);   // -(-40) x 5 x 0.02
  // A frame with the direction unchanged must keep the orbit. Without this check, a rig that
  // cleared it every frame would pass too.
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.rig->orbitX, 15.0f);
  s.player.direction = -1;
  s.Frames(1);
  EXPECT_EQ(s.rig->orbitX, 0.0f);
  EXPECT_EQ(s.rig->orbitY, 0.0f);
}

TEST(QuorCamTest, AWallHidingTheBallPullsTheRigInFrontOfItOnTheBallsSide) {
  Chase<Quor_Cam> s(1, 0.0f);
  s.Frames(1);
  // The free position is stored before the wall goes up, because the expected face is measured
  // from the line the rig had then.
  const Vec3 free = s.at().position();
  s.WallBetween();
  s.Frames(1);
  const Vec3 ball = s.ball.transform().position();
  // The wall's near face is 0.25 from the middle of the line; the rig sits 0.2 in front of it.
  const float faceZ = (ball.z + free.z) * 0.5f + 0.25f;
  // The ball is at z 3 and the free rig at z -3, so the middle is 0, the face towards the ball
  // 0.25 and the rig's place 0.45.
  EXPECT_NEAR(s.at().position().z, faceZ + 0.2f, 1e-3f);
  EXPECT_GT(s.at().position().z, free.z);
}

struct FallbackCase {
  const char* name;
  Mode mode;
  bool trigger;
  Mode after;
};

// Each case parks the rig in one view, puts a wall in the way and checks which view is left one
// frame later.
class HiddenBallFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(HiddenBallFallback, ASolidWallSendsTheViewBackToTheChaseATriggerDoesNot) {
  const FallbackCase& c = GetParam();
  Chase<Quor_Cam> s;
  s.Frames(1);
  s.rig->ChangeCamera(c.mode);
  s.Frames(1);
  // This is taken after a frame in the new view, so any later movement can only come from the
  // wall.
  const Vec3 parked = s.at().position();
  s.WallBetween(c.trigger);
  s.Frames(1);
  EXPECT_EQ(s.rig->cameraMode, c.after);
  // The remembered mode has to move together with the current one, also when the rig itself falls
  // back to the chase.
  EXPECT_EQ(s.rig->lastCameraMode, c.after);
  if (c.after == c.mode) {
    EXPECT_EQ(s.at().position(), parked);  // these views move nothing
  }
}

// The wheel view appears with a solid wall and with a trigger, so only the collider's kind differs
// between those two. The fixed view keeps its place even behind a solid wall.
INSTANTIATE_TEST_SUITE_P(Quor_Cam, HiddenBallFallback,
                         ::testing::Values(FallbackCase{"WheelWall", Mode::WHEEL, false, Mode::TPS},
                                           FallbackCase{"CinematicWall", Mode::CINEMATIC, false, Mode::TPS},
                                           FallbackCase{"WheelTrigger", Mode::WHEEL, true, Mode::WHEEL},
                                           FallbackCase{"FixedWall", Mode::FIXED, false, Mode::FIXED}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ChaseRigsTest, SixModeStepsFromTheChaseComeBackToIt) {
  // The helper takes the shared base type, so both rigs go through exactly the same six steps.
  auto steps = [](ChaseCameraRig& rig) {
    std::vector<Mode> modes;
    for (int i = 0; i < 6; ++i) {
      rig.ChangeCamera();
      modes.push_back(rig.cameraMode);
    }
    return modes;
  };
  Chase<Quor_Cam> top;
  top.rig->useTopCameraMode = true;
  // With only the top view switched on, four steps stay in the chase, the fifth reaches the top
  // view and the sixth leaves it again.
  EXPECT_EQ(steps(*top.rig), (std::vector<Mode>{Mode::TPS, Mode::TPS, Mode::TPS, Mode::TPS, Mode::TOP, Mode::TPS}));
  Chase<Quor_Cam> noTop;
  EXPECT_EQ(steps(*noTop.rig), std::vector<Mode>(6, Mode::TPS));
  EXPECT_EQ(noTop.rig->cameraSwitchCount, 1);  // the fifth step counted back to 0
  Chase<Quor_Camera> swipe;
  swipe.rig->useTopCameraMode = true;  // this rig's step never goes to the top view
  EXPECT_EQ(steps(*swipe.rig), std::vector<Mode>(6, Mode::TPS));
  // The count is back at 0 after six steps here, while the same six leave Quor_Cam at 1.
  EXPECT_EQ(swipe.rig->cameraSwitchCount, 0);
}

// The timer also runs while the automatic step is off, so switching it on late steps at once.
TEST(QuorCamTest, TheAutomaticStepFollowsATimerThatRunsWhileItIsOff) {
  Chase<Quor_Cam> s;
  s.Frames(1);
  // Ten seconds go by with the option off: the timer fills up but the count must not move.
  s.world.StepFor(10.0f, 0.1f);
  EXPECT_EQ(s.rig->cameraSwitchCount, 0);
  s.rig->useAutoChangeCamera = true;
  s.Frames(1);
  EXPECT_EQ(s.rig->cameraSwitchCount, 1);
  // The step restarted the timer. No step after 9.8 s and one by 10.2 s together place the period
  // at about ten seconds.
  s.world.StepFor(9.8f, 0.1f);
  EXPECT_EQ(s.rig->cameraSwitchCount, 1);
  s.world.StepFor(0.4f, 0.1f);
  EXPECT_EQ(s.rig->cameraSwitchCount, 2);
}

// With the ball at rest the goal stands still, so the rig closes the same share of the gap each
// frame: e^-(frame x rate), the rate at its floor of 0.1.
TEST(QuorCamTest, TheTopViewFollowsExponentially) {
  Chase<Quor_Cam> s;
  s.Frames(1);
  s.rig->ChangeCamera(Mode::TOP);
  s.Frames(2);
  EXPECT_LT(math::Angle(s.at().rotation(), math::Euler(45, 45, 0)), 1e-3f);
  // The camera's parent is the pivot. The long pull-back is on the pivot, so the rig itself can
  // head for the ball's own position.
  EXPECT_EQ(s.camera->transform().parent()->localPosition(), Vec3(0, 0, -100));
  EXPECT_FLOAT_EQ(s.camera->GetComponent<platform::Camera>()->orthographicSize, 10.0f);
  const Vec3 goal = s.ball.transform().position();
  float gap = math::Distance(s.at().position(), goal);
  // The loop divides by the gap, so it must be clearly above zero or the ratios would be mostly
  // rounding.
  ASSERT_GT(gap, 1.0f);
  for (int i = 0; i < 5; ++i) {
    s.Frames(1);
    const float next = math::Distance(s.at().position(), goal);
    // The exponent is 0.002 + 0.00001, so each frame keeps about 0.998 of the gap. The ratio must
    // be the same in all five frames, whatever the gap is by then.
    EXPECT_NEAR(next / gap, std::exp(-(0.02f * 0.1f + 0.00001f)), 1e-5f) << "frame " << i;
    gap = next;
  }
}

TEST(QuorCamTest, WithoutABallEveryFrameLooksForOneAndTheLateFrameDoesNothing) {
  Chase<Quor_Cam> s;
  s.rig->SetTarget(&s.world.CreateObject("Not a ball"));  // no PlayerBall: the target is cleared
  EXPECT_FALSE(s.rig->playerCar);
  // A place the chase would never choose makes any movement visible.
  s.at().SetPosition({5, 5, 5});
  s.Frames(5);
  EXPECT_EQ(s.at().position(), Vec3(5, 5, 5));
  EXPECT_EQ(s.log.Count(LogLevel::Info, "Follow me"), 0);
  s.rig->SetTarget(&s.ball);
  s.Frames(1);
  EXPECT_EQ(s.log.Count(LogLevel::Info, "Follow me"), 1);
  // Having no ball is an allowed state that the rig waits out, so it must not be logged as an
  // error.
  EXPECT_TRUE(s.log.Texts(LogLevel::Error).empty());
}

TEST(ChaseRigsTest, AMissingPivotIsReportedOnceAndTheRigStaysPut) {
  Chase<Quor_Camera> s;
  s.rig->pivot = platform::Ref<platform::SceneObject>();
  s.at().SetPosition({5, 5, 5});
  s.Frames(5);
  EXPECT_EQ(s.at().position(), Vec3(5, 5, 5));
  // Five frames meet the same empty reference, and a count of 1 shows that the report is not
  // repeated. The text names the object, the component and the field.
  EXPECT_EQ(s.log.Count(LogLevel::Error, "Rig (Quor_Camera): pivot is not assigned"), 1);
}

// The shake runs down by 5 x the frame time once a frame, and a paused frame does not hang.
TEST(ChaseRigsTest, TheShakeIndexRunsDownOnceAFrame) {
  Chase<Quor_Cam> s;
  s.Frames(1);
  s.rig->index = 10.0f;
  // With time stopped the frame time is 0, so three frames take nothing off the index.
  s.world.time().SetTimeScale(0.0f);
  s.Frames(3);
  EXPECT_EQ(s.rig->index, 10.0f);
  s.world.time().SetTimeScale(1.0f);
  s.Frames(1, 0.1f);
  // One frame of 0.1 s takes off 5 x 0.1, from 10 to 9.5.
  EXPECT_FLOAT_EQ(s.rig->index, 9.5f);
}

TEST(ChaseRigsTest, AnImpactAcrossTheRigShakesItOnlyInTheChaseAndFromSpeed5) {
  struct Case {
    Mode mode;
    float speed;
    float index;
  };
  // Speeds 10 and 3 lie on either side of the limit. The third case repeats the strong hit in
  // another view, so there only the mode can explain the 0.
  for (const Case c : {Case{Mode::TPS, 10, 10}, Case{Mode::TPS, 3, 0}, Case{Mode::FIXED, 10, 0}}) {
    Chase<Quor_Cam> s(1, 0.0f);
    s.Frames(1);
    s.rig->cameraMode = c.mode;
    platform::Collision hit;
    // The rig has yaw 0, so a velocity along x runs across its line of view.
    hit.relativeVelocity = {c.speed, 0, 0};
    hit.AddContact({{0, 0, 0}, {1, 0, 0}, 0});
    s.rig->Collision(hit);
    EXPECT_FLOAT_EQ(s.rig->index, c.index) << "speed " << c.speed;
  }
}

// Hiding the camera does not stop the rig from following the ball it has.
TEST(ChaseRigsTest, ToggleCameraHidesAndShowsTheCameraObject) {
  Chase<Quor_Cam> s;
  s.Frames(1);
  s.rig->ToggleCamera(false);
  s.ball.transform().SetPosition({20, 1, 3});
  s.Frames(1);
  EXPECT_FALSE(s.camera->activeSelf());
  EXPECT_LT(math::Distance(s.rig->targetPosition, s.at().position()), 1e-4f);
  // With yaw 30 the rig sits 3 to the left of the ball in x, so a ball at 20 puts it near 17. Had
  // it stopped following, it would still be near -1.
  EXPECT_GT(s.at().position().x, 15.0f);
  s.rig->ToggleCamera(true);
  s.Frames(1);
  EXPECT_TRUE(s.camera->activeSelf());
}

TEST(ChaseRigsTest, EachRigRaisesItsOwnSpawnedEventWhenEnabled) {
  std::vector<std::string> spawned;
  Quor_Cam::OnMoxCameraSpawned.Add([&](platform::SceneObject& o) { spawned.push_back("cam " + o.name); });
  Quor_Camera::OnMoxCameraSpawned.Add([&](platform::SceneObject& o) { spawned.push_back("camera " + o.name); });
  Chase<Quor_Cam> a;
  Chase<Quor_Camera> b;
  // Switching off raises nothing, and switching on again raises the event a second time, which
  // gives the last "cam Rig" in the list.
  a.rig->SetEnabled(false);
  a.rig->SetEnabled(true);
  EXPECT_EQ(spawned, (std::vector<std::string>{"cam Rig", "camera Rig", "cam Rig"}));
}

TEST(QuorCameraTest, TheHeadingTurnsOnlyAfterTheFirstSecondAndOnlyWhileTheBallMoves) {
  Chase<Quor_Camera> s(1, 90.0f);
  // Ten frames are 0.2 s. The offset (0, 2, -6) is behind world forward, although the ball faces
  // +x.
  s.Frames(10);  // first second: the heading stays at world forward, whatever the ball's yaw
  const Vec3 ball = s.ball.transform().position();
  EXPECT_LT(math::Distance(s.rig->targetPosition, ball + Vec3(0, 2, -6)), 1e-4f);
  s.Frames(50);  // past 1 s, at rest: still world forward
  EXPECT_LT(math::Distance(s.rig->targetPosition, ball + Vec3(0, 2, -6)), 1e-4f);
  // The limit itself does not count as moving, so a speed of exactly 2.5 must leave the heading
  // alone.
  s.body.SetVelocity({0, 0, 2.5f});  // not faster than 2.5: no turn either
  s.Frames(5);
  EXPECT_LT(math::Distance(s.rig->targetPosition, s.ball.transform().position() + Vec3(0, 2, -6)), 1e-4f);
  s.body.SetVelocity({0, 0, 3});
  s.Frames(100);
  // After 2 s at speed 3 the heading has come round to the ball's yaw of 90, so behind is now -x.
  // The wider tolerance leaves room for a turn that is still closing its last bit.
  EXPECT_LT(math::Distance(s.rig->targetPosition, s.ball.transform().position() + Vec3(-6, 2, 0)), 0.05f);
}

TEST(QuorCameraTest, TheFollowRateIsEightAtRestAndPositionSmoothingFrom40Up) {
  struct Case {
    float speed;
    float rate;
  };
  // The rate falls evenly with speed, 8 - 7 x speed / 40, so 20 gives 4.5. From 40 on it stays at
  // 1.
  for (const Case c : {Case{0, 8}, Case{20, 4.5f}, Case{40, 1}, Case{80, 1}}) {
    Chase<Quor_Camera> s(1, 0.0f);
    s.body.SetVelocity({c.speed, 0, 0});  // sideways: the heading stays in the first second
    s.Frames(1);
    s.at().SetPosition(s.rig->targetPosition + Vec3(0, 0, -4));  // straight behind the goal
    const Vec3 from = s.at().position();
    s.Frames(1);
    // The goal is read after the frame because the ball moves during it, by 0.4 at speed 20.
    const Vec3 goal = s.rig->targetPosition;
    // At rest the share is 0.02 x 8 = 0.16 of the way. The path is an arc about the world origin,
    // so a straight blend would not match.
    const Vec3 expected = math::Slerp(from, goal, 0.02f * c.rate);
    EXPECT_LT(math::Distance(s.at().position(), expected), 1e-3f) << "speed " << c.speed;
  }
}

TEST(QuorCameraTest, AWallHidingTheBallLiftsThatFramesGoalByTheHeightOnce) {
  Chase<Quor_Camera> s(1, 0.0f);
  s.Frames(1);
  // Standing on the goal puts the rig where the wall helper will find the middle of the real line
  // of sight.
  s.at().SetPosition(s.rig->targetPosition);
  s.WallBetween();
  const float plain = s.ball.transform().position().y + 2.0f;
  // The ball is at height 1, so the plain goal is 3 and the lifted one 5. Three frames show that
  // the lift starts again from 3 and does not grow to 7 and 9.
  for (int i = 0; i < 3; ++i) {
    s.Frames(1);
    EXPECT_NEAR(s.rig->targetPosition.y, plain + 2.0f, 1e-4f) << "frame " << i;
  }
}

TEST(QuorCameraTest, TheSwipeReachesTheRigOnlyWhileItLives) {
  Chase<Quor_Camera> s;
  s.Frames(1);
  BasicSwipe::OnSwipe.Invoke({3, 4});
  EXPECT_EQ(s.rig->InputVector, platform::Vec2(3, 4));
  s.world.DestroyImmediate(s.rig->gameObject());
  BasicSwipe::OnSwipe.Invoke({5, 6});  // a destroyed rig is not called (the sanitizer would see it)
  // The list belongs to the class and not to the rig, so an empty list proves that the rig took
  // its own handler out.
  EXPECT_TRUE(BasicSwipe::OnSwipe.empty());
}

TEST(QuorCameraCarSelectionTest, ADragTurnsTheYawByItsHorizontalPartAndOnlyClampsThePitch) {
  struct Case {
    float pitch;
    float expectedPitch;
  };
  for (const Case c : {Case{10, 10}, Case{85, 80}}) {
    platform::World world;
    platform::SceneObject& target = world.CreateObject("Target");
    target.transform().SetPosition({1, 0, 1});
    auto& sel = world.CreateObject("Selection").AddComponent<Quor_CameraCarSelection>();
    sel.target = target.transform();
    sel.transform().SetEulerAngles({c.pitch, 20, 0});
    world.Step(0.02f);
    sel.OnDrag({10, 50});
    const Vec3 e = sel.transform().eulerAngles();
    // The drag's 10 units turn the yaw by 5 degrees each, from 20 to 70. Its 50 vertical units
    // must leave a pitch of 10 as it is.
    EXPECT_NEAR(e.y, 70.0f, 1e-3f) << "pitch " << c.pitch;
    EXPECT_NEAR(e.x, c.expectedPitch, 1e-3f) << "pitch " << c.pitch;
    const Vec3 expected = Vec3(1, 0, 1) + math::Rotate(math::Euler(c.expectedPitch, 70, 0), Vec3(0, 0, -10));
    EXPECT_LT(math::Distance(sel.transform().position(), expected), 1e-4f);
  }
}

TEST(QuorCameraCarSelectionTest, ClampAngleWrapsOneTurnThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // Only one turn is added or taken: -370 becomes -10 and 370 becomes 10. Exactly -360 is not
  // wrapped, and its wide limits keep the clamp from hiding that.
  for (const Case c : {Case{-370, -20, 80, -10}, Case{370, -20, 80, 10}, Case{-360, -400, 400, -360},
                       Case{100, -20, 80, 80}, Case{-30, -20, 80, -20}, Case{50, -20, 80, 50}})
    EXPECT_FLOAT_EQ(Quor_CameraCarSelection::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

}  // namespace
