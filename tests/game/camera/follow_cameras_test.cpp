// The simple follow cameras and the scene tools.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../support/fixtures.hpp"
#include "game/camera/camera_collision_prevention.hpp"
#include "game/camera/camera_follow.hpp"
#include "game/camera/camera_movement.hpp"
#include "game/camera/custom_camera.hpp"
#include "game/camera/scene_tools.hpp"
#include "game/camera/tps_folow_camera.hpp"
#include "platform/render/gizmos.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

TEST(QuaternionSmoothDampTest, EqualAndNegatedRotationsReturnTheGoalAtOnce) {
  const Quat to = math::Euler(10, 70, 5);
  // q and -q describe the same rotation, so both starts have no angle left to cover. The result
  // must be `to` itself, with its own sign.
  for (const Quat from : {to, -to}) {
    // A non-zero start value shows that the early return leaves the caller's velocity untouched.
    float velocity = 3.0f;
    const Quat out = QuaternionUtils::SmoothDamp(from, to, velocity, 0.5f, 0.02f);
    EXPECT_EQ(out, to);
    EXPECT_EQ(velocity, 3.0f);
  }
}

// The angle shrinks every frame, never past the goal, and most of it is gone after the
// smoothing time (the critically damped step covers 1 - 3/e^2 of it by then).
TEST(QuaternionSmoothDampTest, TurnsTowardTheGoalWithoutOvershootSettlingInAboutTheSmoothingTime) {
  const Quat to = math::FromYaw(120.0f);
  Quat q = math::kIdentity;
  float velocity = 0.0f;
  float previous = math::Angle(q, to);
  for (int frame = 1; frame <= 150; ++frame) {
    q = QuaternionUtils::SmoothDamp(q, to, velocity, 1.0f, 0.02f);
    const float left = math::Angle(q, to);
    // The small allowance is for rounding in the measured angle. A failure ends the test here,
    // since later frames would only repeat it.
    ASSERT_LE(left, previous + 1e-3f) << "frame " << frame;
    EXPECT_TRUE(math::Approximately(math::Rotate(q, math::kUp), math::kUp));  // turns about the one axis
    previous = left;
    // Frame 50 is 1 s, the smoothing time. 3/e^2 is about 0.41, so some 49 of the 120 degrees are
    // left, under the limit of 54.
    if (frame == 50) {
      EXPECT_LT(left, 120.0f * 0.45f);
    }
  }
  // After 3 s the same curve leaves 7/e^6, about 2 degrees, against a limit of 6.
  EXPECT_LT(previous, 120.0f * 0.05f);
}

// The world every follow test starts from: a target at the origin and an object to carry the
// camera component. `target` and `cam` come out of `world`, so it has to be declared before them.
struct Follow {
  LogCapture log;
  platform::World world;
  platform::SceneObject& target = world.CreateObject("Ball");
  platform::SceneObject& cam = world.CreateObject("Main Camera");
};

TEST(CameraFollowTest, TrailsFromBehindTheDirectionOfTravelAndKeepsTheLastGoalsWhenTheTargetStops) {
  Follow f;
  f.cam.transform().SetPosition({0, 2, -5});
  auto& follow = f.cam.AddComponent<CameraFollow>();
  follow.player = f.target.transform();
  follow.smoothness_Speed = 0.5f;
  f.world.Step(0.02f);
  // The offset is taken from where the camera stands relative to the target at the start, so the
  // camera must be placed before the first step.
  EXPECT_EQ(follow.offset, Vec3(0, 2, -5));
  for (int i = 1; i <= 10; ++i) {  // the ball rolls along +x
    f.target.transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
    f.world.Step(0.02f);
  }
  // The target only changes position and never turns, so this heading can only come from its
  // movement.
  EXPECT_TRUE(math::Approximately(math::Forward(follow.targetRotation), math::kRight));
  // The offset (0, 2, -5) turned to face +x is (-5, 2, 0). With the ball at x = 1 the goal is (-4,
  // 2, 0).
  EXPECT_TRUE(math::Approximately(follow.targetPosition, Vec3(1, 0, 0) + Vec3(-5, 2, 0)));
  const Quat goalRotation = follow.targetRotation;
  const Vec3 goalPosition = follow.targetPosition;
  // A target at rest gives no direction of travel. The goals must be kept exactly, or the camera
  // would swing round when the ball stops.
  f.world.StepFor(5.0f, 0.02f);  // at rest: the camera settles on the last goals
  EXPECT_EQ(follow.targetRotation, goalRotation);
  EXPECT_EQ(follow.targetPosition, goalPosition);
  EXPECT_NEAR(math::Distance(f.cam.transform().position(), goalPosition), 0.0f, 1e-3f);
  EXPECT_LT(math::Angle(f.cam.transform().rotation(), goalRotation), 0.5f);
}

// A follow camera without its target logs once and leaves the camera alone.
TEST(FollowCamerasTest, AMissingTargetIsReportedOnceAndNothingMoves) {
  Follow f;
  f.cam.transform().SetPosition({1, 2, 3});
  f.cam.AddComponent<CameraFollow>();
  f.cam.AddComponent<CameraCollisionPrevention>();
  f.cam.AddComponent<CustomCamera>();
  // This one gets its target but no camera, so its message has to name `cam`, while the other
  // three name the reference they follow.
  auto& movement = f.cam.AddComponent<CameraMovement>();
  movement.target = f.target.transform();  // no camera
  f.world.StepFor(0.2f, 0.02f);
  EXPECT_EQ(f.cam.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(f.log.Count(LogLevel::Error, "Main Camera (CameraFollow): player is not assigned"), 1);
  EXPECT_EQ(f.log.Count(LogLevel::Error, "Main Camera (CameraCollisionPrevention): target is not assigned"), 1);
  EXPECT_EQ(f.log.Count(LogLevel::Error, "Main Camera (CustomCamera): target is not assigned"), 1);
  EXPECT_EQ(f.log.Count(LogLevel::Error, "Main Camera (CameraMovement): cam is not assigned"), 1);
}

// The share is per frame, not per second: long and short frames close the same share.
TEST(CustomCameraTest, ClosesAFixedShareOfTheArcEachFrameAndLooksAtTheTarget) {
  // Both frame lengths must give the same place after one step. A share scaled by time would pass
  // for one of them at most.
  for (float dt : {0.02f, 0.1f}) {
    Follow f;
    f.target.transform().SetPosition({0, 0, 10});
    f.cam.transform().SetPosition({10, 0, 0});
    auto& custom = f.cam.AddComponent<CustomCamera>();
    custom.target = f.target.transform();
    custom.positionOffset = {0, 0, -2};  // the goal: (0, 0, 8)
    custom.smoother = 0.5f;
    f.world.Step(dt);
    // Half way from (10, 0, 0) to (0, 0, 8) on the arc is length 9 at 45 degrees, about (6.36, 0,
    // 6.36). A straight blend would give (5, 0, 4).
    EXPECT_LT(math::Distance(f.cam.transform().position(), math::Slerp(Vec3(10, 0, 0), Vec3(0, 0, 8), 0.5f)), 1e-4f);
    // The camera looks at the target at z = 10, not at its own goal at z = 8.
    EXPECT_TRUE(math::Approximately(f.cam.transform().forward(),
                                    math::Normalize(Vec3(0, 0, 10) - f.cam.transform().position())));
  }
}

TEST(TPSFolowCameraTest, WithoutATargetItLogsOnceAndTurnsItselfOff) {
  Follow f;
  auto& tps = f.cam.AddComponent<TPSFolowCamera>();
  f.world.StepFor(0.1f, 0.02f);
  // Being switched off is also what keeps the message at one, since several more frames run after
  // the first.
  EXPECT_FALSE(tps.enabled());
  EXPECT_EQ(f.log.Count(LogLevel::Error, "Target object not assigned. Please assign the target object."), 1);
}

TEST(TPSFolowCameraTest, SettlesBehindAndAboveTheTargetTiltingItsPitchAndKeepingItsYaw) {
  Follow f;
  // The component turns the target as well as moving the camera: this pitch of 60 has to come down
  // to 30 while the yaw stays at 90.
  f.target.transform().SetRotation(math::Euler(60, 90, 0));
  auto& tps = f.cam.AddComponent<TPSFolowCamera>();
  tps.target = f.target.transform();
  f.world.StepFor(3.0f, 0.02f);
  const Vec3 e = f.target.transform().eulerAngles();
  EXPECT_NEAR(e.x, 30.0f, 0.01f);
  EXPECT_NEAR(e.y, 90.0f, 0.01f);
  // A roll of nearly zero can be read as just under 360, so it is wrapped before it is compared.
  EXPECT_NEAR(math::WrapAngle180(e.z), 0.0f, 0.01f);
  // Forward at pitch 30 and yaw 90 is (0.87, -0.5, 0). Five units back and 2 up make the goal
  // about (-4.33, 4.5, 0).
  const Vec3 goal = -math::Forward(math::Euler(30, 90, 0)) * 5.0f + Vec3(0, 2, 0);
  EXPECT_NEAR(math::Distance(f.cam.transform().position(), goal), 0.0f, 1e-3f);
  // The target is at the origin, so the direction to it is the goal with its sign turned.
  EXPECT_TRUE(math::Approximately(f.cam.transform().forward(), math::Normalize(-goal)));
}

// A wall 3 units behind the target on the camera's view line: the camera settles 2 units in
// front of it, along its normal.
TEST(CameraCollisionPreventionTest, SettlesInFrontOfAWallBehindTheTarget) {
  Follow f;
  platform::SceneObject& wall = f.world.CreateObject("Wall");
  wall.transform().SetPosition({0, 0, -3.5f});
  wall.AddComponent<platform::BoxCollider>().SetSize({10, 10, 1});  // its face at z = -3
  f.cam.transform().SetPosition({0, 0, -6});
  auto& guard = f.cam.AddComponent<CameraCollisionPrevention>();
  guard.target = f.target.transform();
  f.world.StepFor(3.0f, 0.02f);
  // The face is at z = -3 and its normal points at the target, so 2 units along it give z = -1.
  EXPECT_NEAR(math::Distance(guard.desiredPosition, Vec3(0, 0, -1)), 0.0f, 0.05f);
  EXPECT_NEAR(math::Distance(f.cam.transform().position(), Vec3(0, 0, -1)), 0.0f, 0.05f);
  // This component only moves the camera. Turning it is left to others.
  EXPECT_EQ(f.cam.transform().rotation(), math::kIdentity);

  f.world.DestroyImmediate(wall);  // no wall: back to the world offset
  f.world.StepFor(3.0f, 0.02f);
  // The way back matters as much as the way in: the camera must not stay close once nothing blocks
  // the line.
  EXPECT_NEAR(math::Distance(f.cam.transform().position(), Vec3(0, 0, -6)), 0.0f, 1e-3f);
}

TEST(CameraMovementTest, ADragFromAQuarterToThreeQuartersOfTheWidthTurns90DegreesAroundTheTarget) {
  Follow f;
  auto& input = platform::Input::Of(f.world).SetBackend(std::make_unique<platform::ScriptedInput>());
  f.target.transform().SetPosition({1, 0, 1});
  auto& camera = f.cam.AddComponent<platform::Camera>();
  // The camera starts 10 units behind the target and looks at it, so the expected orbit radius is
  // 10.
  f.cam.transform().SetPositionAndRotation({1, 0, -9}, math::kIdentity);
  auto& movement = f.world.CreateObject("Orbit").AddComponent<CameraMovement>();
  movement.cam = camera;
  movement.target = f.target.transform();
  // Positions are given as parts of the world's screen width, so the angle does not depend on the
  // screen size.
  const float w = static_cast<float>(f.world.screen().width);
  // The first frame moves the pointer and presses, the second moves it with the button still down.
  // The press needs a frame of its own, because a drag is measured from the previous position.
  input.At(1).MouseMove({0.25f * w, 500}).MouseDown(0).At(2).MouseMove({0.75f * w, 500});
  f.world.Step(0.02f);
  EXPECT_EQ(f.cam.transform().position(), Vec3(1, 0, -9));  // the press only anchors
  f.world.Step(0.02f);
  // Half the width turns 90 degrees, so (0, 0, -10) from the target becomes (-10, 0, 0), and with
  // the target at (1, 0, 1) that is (-9, 0, 1).
  EXPECT_TRUE(math::Approximately(f.cam.transform().position(), Vec3(-9, 0, 1)));
  EXPECT_NEAR(f.cam.transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(SceneToolsTest, TheCircleAndTheSpinFollowGameTime) {
  platform::World world;
  auto& circle = world.CreateObject("Circle").AddComponent<CameraController>();
  auto& spin = world.CreateObject("Spin").AddComponent<RotateController>();
  // 4.5 s in steps of 0.02 s are 225 frames, the number the spin is rebuilt with below. A quarter
  // turn in that time is 20 degrees a second.
  world.StepFor(4.5f, 0.02f);  // 90 degrees round the origin
  EXPECT_TRUE(math::Approximately(circle.transform().position(), Vec3(-4, 1, 0)) ||
              math::Distance(circle.transform().position(), Vec3(-4, 1, 0)) < 1e-3f);
  EXPECT_TRUE(math::Approximately(circle.transform().forward(), math::Normalize(Vec3(4, -1, 0))));
  Quat expected = math::kIdentity;
  // Turns about different axes depend on their order, so the expected spin is built from the same
  // small local steps. One turn by 4.5 times the angles would end elsewhere.
  for (int i = 0; i < 225; ++i) expected = expected * math::Euler(Vec3(45, 30, 20) * 0.02f);
  EXPECT_LT(math::Angle(spin.transform().rotation(), expected), 0.01f);
}

// Two skies in separate materials, a probe and a label, all wired to the controller. The tests
// compare the material pointers, so they show which sky is set and not just how it looks.
struct Sky {
  LogCapture log;
  platform::World world;
  std::shared_ptr<platform::Material> original = platform::Material::GradientSky(
      platform::Color::White(), platform::Color::Black(), platform::Color::Black());
  std::shared_ptr<platform::Material> blurred = platform::Material::GradientSky(
      platform::Color::Black(), platform::Color::White(), platform::Color::Black());
  platform::ReflectionProbe& probe = world.CreateObject("Probe").AddComponent<platform::ReflectionProbe>();
  platform::Text& label = world.CreateObject("Label").AddComponent<platform::Text>();
  SkyboxController& sky = world.CreateObject("Sky").AddComponent<SkyboxController>();

  Sky() {
    sky.originalCubemap = original;
    sky.blurredCubemap = blurred;
    sky.reflectionProbe = probe;
    sky.switchButtonText = label;
  }
};

TEST(SkyboxControllerTest, TwoSwitchesShowTheBlurredSkyThenTheOriginalWithMatchingTexts) {
  Sky s;
  auto& settings = platform::RenderSettings::Of(s.world);
  // Calling by name also checks that the method can be found under "Switch". The second switch
  // below calls it directly.
  EXPECT_TRUE(s.sky.InvokeMethod("Switch"));  // as the button calls it
  EXPECT_EQ(settings.skybox, s.blurred);
  EXPECT_EQ(s.label.text, "Blurred cubemap");
  // Every switch has to render the probe again, or reflections would keep showing the sky before
  // it.
  EXPECT_EQ(s.probe.renderCount(), 1);
  s.sky.Switch();
  EXPECT_EQ(settings.skybox, s.original);
  EXPECT_EQ(s.label.text, "Original cubemap");
  EXPECT_EQ(s.probe.renderCount(), 2);
  EXPECT_FALSE(s.sky.blurred);
}

TEST(SkyboxControllerTest, AMissingProbeIsReportedOnceAndTheSkyStays) {
  Sky s;
  s.sky.reflectionProbe = platform::Ref<platform::ReflectionProbe>();
  s.sky.Switch();
  s.sky.Switch();
  // The fixture never sets a sky, so null means that neither call got as far as changing it.
  EXPECT_EQ(platform::RenderSettings::Of(s.world).skybox, nullptr);
  EXPECT_FALSE(s.sky.blurred);
  EXPECT_EQ(s.log.Count(LogLevel::Error, "Sky (SkyboxController): reflectionProbe is not assigned"), 1);
}

struct Arc {
  platform::World world;
  SlerpySlerp& arc = world.CreateObject("Arc").AddComponent<SlerpySlerp>();
  Arc() {
    auto at = [&](const char* name, Vec3 p) {
      platform::SceneObject& o = world.CreateObject(name);
      o.transform().SetPosition(p);
      return platform::Ref<platform::Transform>(o.transform());
    };
    // Start and end are both 2 units from `centere` at (1, 0, 0), one along x and one along y, so
    // the arc is a quarter circle.
    arc._start = at("Start", {3, 0, 0});
    arc._end = at("End", {1, 2, 0});
    arc._center = at("Center", {50, 50, 50});  // drawn, but the arc is about `centere`
    arc.centere = {1, 0, 0};
    // The step is 1 / 2, which gives the three points at 0, 0.5 and 1.
    arc._count = 2;
    arc.radiusCircle = 0.5f;
  }
};

TEST(SlerpySlerpTest, DrawsTheArcAboutCentereOnlyWhenADebugViewCollectsTheGizmos) {
  Arc a;
  a.world.StepFor(0.1f, 0.02f);
  platform::Gizmos::DrawSphere({0, 0, 0}, 1.0f);  // outside a debug view: goes nowhere
  const std::vector<platform::GizmoSphere> shapes = platform::Gizmos::Collect(a.world);
  // The checks below index into the list, so a wrong size must end the test here.
  ASSERT_EQ(shapes.size(), 4u);  // i = 0, 0.5, 1, then the centre
  // The middle point is 2 units from (1, 0, 0) at 45 degrees, about (2.41, 1.41, 0). A straight
  // line would pass through (2, 1, 0).
  const Vec3 expected[] = {{3, 0, 0}, Vec3(1, 0, 0) + math::Normalize(Vec3(1, 1, 0)) * 2.0f, {1, 2, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(math::Distance(shapes[i].center, expected[i]) < 1e-4f) << "point " << i;
    EXPECT_EQ(shapes[i].radius, 0.1f);
    EXPECT_EQ(shapes[i].color, platform::Color::White());
  }
  EXPECT_EQ(shapes[3].center, Vec3(50, 50, 50));
  EXPECT_EQ(shapes[3].radius, 0.5f);
  EXPECT_EQ(shapes[3].color, (platform::Color{1, 0, 0, 1}));
}

// A negative count steps away from the end: the arc is empty, never endless. A count of 0 has
// an infinite step, so only the start is drawn.
TEST(SlerpySlerpTest, ANegativeCountGivesNoArc) {
  Arc a;
  struct Case {
    int count;
    std::size_t shapes;  // with the centre
  };
  // The centre is drawn whatever the count is. That leaves one arc point for 0 and none for -1 and
  // -3.
  for (const Case c : {Case{0, 2}, Case{-1, 1}, Case{-3, 1}}) {
    a.arc._count = c.count;
    EXPECT_EQ(platform::Gizmos::Collect(a.world).size(), c.shapes) << "count " << c.count;
  }
}

}  // namespace
