// The climbing cameras: the offset blend of CameraController and the priority switch of
// SwitchCameras, on the platform's virtual-camera rig.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "climbing/camera_controller.hpp"
#include "climbing/switch_cameras.hpp"
#include "platform/camera_rig/camera_brain.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Climbing {
namespace {

using platform::CameraOffset;
using platform::LogCapture;
using platform::LogLevel;
using platform::Vec3;

constexpr float k60Hz = 1.0f / 60.0f;

// Members are built in the order they are declared: the world first, then the object, then its
// components, with the extension in place before the controller that moves it. The references
// point into the world, so they hold only as long as it does.
struct OffsetBlend : ::testing::Test {
  platform::World world;
  platform::SceneObject& camera = world.CreateObject("FreeLook Camera");
  CameraOffset& extension = camera.AddComponent<CameraOffset>();
  CameraController& controller = camera.AddComponent<CameraController>();

  OffsetBlend() {
    controller._default = Vec3(0.0f);
    controller._offset = Vec3(0.3f, 0.7f, -1.9f);
  }
  Vec3 offset() const { return extension.offset; }
};

TEST_F(OffsetBlend, LandsExactlyOnTheGoalInTheFrameTheProgressReachesOneAndRestsThere) {
  controller.newOffset(true);
  world.Step(k60Hz);
  // maxTime is two seconds here, so a 60 Hz frame is 1/120 of the blend: y goes from 0 to 0.7 /
  // 120, about 0.0058, and z to about -0.0158.
  const Vec3 first = controller._offset * (k60Hz / controller.maxTime);  // from zero by 1/120
  EXPECT_NEAR(offset().y, first.y, 1e-7f);
  EXPECT_NEAR(offset().z, first.z, 1e-7f);
  // 120 float steps of 1/120 sum to just under 1: the blend still runs in frame 120.
  for (int frame = 2; frame <= 120; ++frame) {
    world.Step(k60Hz);
    ASSERT_TRUE(controller.blending()) << "frame " << frame;
    ASSERT_LT(controller.progress(), 1.0f) << "frame " << frame;
  }
  // Frame 121 takes the progress to 1, and there the goal itself must be stored, not a blend close
  // to it.
  world.Step(k60Hz);
  EXPECT_EQ(offset(), controller._offset);  // exactly, not within a rounding
  EXPECT_FALSE(controller.blending());
  // Another second of frames shows that nothing moves the offset once the blend is over.
  for (int frame = 0; frame < 60; ++frame) world.Step(k60Hz);
  EXPECT_EQ(offset(), controller._offset);
}

TEST_F(OffsetBlend, ANewGoalHalfWayTurnsBackFromWhereTheOffsetStandsAndTakesAFullBlend) {
  controller.newOffset(true);
  // Sixty frames are one second, half of the blend's time though more than half of its way.
  for (int frame = 0; frame < 60; ++frame) world.Step(k60Hz);
  const Vec3 halfWay = offset();
  ASSERT_GT(halfWay.y, 0.5f * controller._offset.y);  // eased out: past the middle
  ASSERT_LT(halfWay.y, controller._offset.y);

  controller.newOffset(false);
  // The progress goes back to zero in the call itself, before any frame runs.
  EXPECT_FLOAT_EQ(controller.progress(), 0.0f);
  world.Step(k60Hz);
  // One step of the new blend from where it stood, not from either end.
  const Vec3 expected = halfWay + (controller._default - halfWay) * (k60Hz / controller.maxTime);
  EXPECT_NEAR(offset().y, expected.y, 1e-6f);
  EXPECT_NEAR(offset().z, expected.z, 1e-6f);
  // With the step above this makes 120 frames, and as in the first blend one more is needed to
  // land. Had the old progress been kept, it would have ended after about sixty.
  for (int frame = 2; frame <= 120; ++frame) world.Step(k60Hz);
  EXPECT_TRUE(controller.blending());  // a full two seconds again
  world.Step(k60Hz);
  EXPECT_FALSE(controller.blending());
  EXPECT_EQ(offset(), controller._default);
}

struct NoLengthCase {
  const char* name;
  float maxTime;
  float frameTime;
};
// googletest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const NoLengthCase& c, std::ostream* os) { *os << c.name; }

class BlendWithoutLength : public OffsetBlend, public ::testing::WithParamInterface<NoLengthCase> {};

// A blend of no length would divide by zero (or count backwards) each frame.
TEST_P(BlendWithoutLength, LandsOnTheGoalInTheNextFrameNeverNaN) {
  // From here to there in one full step a + (b - a) misses b in float.
  extension.offset = Vec3(0.7f, -1.9f, 1.3f);
  controller._offset = Vec3(0.1f, 0.2f, 0.2f);
  controller.maxTime = GetParam().maxTime;
  controller.newOffset(true);
  world.Step(GetParam().frameTime);
  // Exact equality also catches NaN, which equals nothing, itself included.
  EXPECT_EQ(offset(), controller._offset);
  EXPECT_FALSE(controller.blending());
  world.Step(GetParam().frameTime);
  EXPECT_EQ(offset(), controller._offset);
}

// Each length breaks a plain division in its own way: (1/60) / 0 is infinite, 0 / 0 in the paused
// frame is NaN, and -1 makes the progress fall. A NaN length also slips past a check such as
// maxTime <= 0, since comparing it gives false. The names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, BlendWithoutLength,
                         ::testing::Values(NoLengthCase{"Zero", 0.0f, k60Hz}, NoLengthCase{"Negative", -1.0f, k60Hz},
                                           NoLengthCase{"ZeroInAPausedFrame", 0.0f, 0.0f},
                                           NoLengthCase{"NaN", std::numeric_limits<float>::quiet_NaN(), k60Hz}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CameraControllerAlone, WithoutTheOffsetExtensionANewOffsetDoesNothingAndSaysSoOnce) {
  platform::World world;
  LogCapture log;
  auto& controller = world.CreateObject("Character").AddComponent<CameraController>();
  controller._offset = Vec3(0, 1, -1);
  world.Step(k60Hz);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());  // idle until asked
  controller.newOffset(true);
  // Ten frames and then a second request give many chances to repeat the error; comparing the
  // whole list below allows just one line.
  for (int frame = 0; frame < 10; ++frame) world.Step(k60Hz);
  controller.newOffset(false);
  world.Step(k60Hz);
  EXPECT_FALSE(controller.blending());
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"Character (CameraController): no CameraOffset on its object; the offset stays"});
}

// The brain and the switcher sit on the main camera, while the two virtual cameras have objects of
// their own. The constructor fills in the switcher's cameras before any Step, because the first
// frame already sets their priorities.
struct Switching : ::testing::Test {
  platform::World world;
  platform::SceneObject& main = world.CreateObject("Main Camera");
  platform::CameraBrain& brain = main.AddComponent<platform::CameraBrain>();
  SwitchCameras& switcher = main.AddComponent<SwitchCameras>();
  platform::FreeLookCamera& freeLook = world.CreateObject("FreeLook").AddComponent<platform::FreeLookCamera>();
  platform::VirtualCamera& slide = world.CreateObject("Slide").AddComponent<platform::VirtualCamera>();

  Switching() {
    main.AddComponent<platform::Camera>();
    // Before the first frame the slide camera would be live.
    freeLook.Priority = 3;
    slide.Priority = 5;
    switcher.FreeLook = freeLook;
    switcher.Slide = slide;
  }
  // This asks the rig for its choice; the tests compare it with the brain's active camera too, so
  // both have to agree.
  platform::VirtualCameraBase* live() { return platform::CameraRig::Of(world).LiveCamera(); }
};

TEST_F(Switching, TheFirstFrameMakesTheFreeLookLiveAndSlideTwiceStaysOnTheSlideCamera) {
  world.Step(k60Hz);
  EXPECT_EQ(live(), &freeLook);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &freeLook);
  // The first frame replaces the starting 3 and 5 with 1 and 0, which is what takes the lead from
  // the slide camera.
  EXPECT_EQ(freeLook.Priority, 1);
  EXPECT_EQ(slide.Priority, 0);

  switcher.SlideCam();
  world.Step(k60Hz);
  // A repeated call must not toggle back or raise the priority further: it stays at 1 against 0.
  switcher.SlideCam();
  world.Step(k60Hz);
  EXPECT_EQ(live(), &slide);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &slide);
  EXPECT_EQ(freeLook.Priority, 0);
  EXPECT_EQ(slide.Priority, 1);

  switcher.FreeLookCam();
  world.Step(k60Hz);
  EXPECT_EQ(live(), &freeLook);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &freeLook);
}

struct UnsetCase {
  const char* name;
  bool freeLookSet;
  bool slideSet;
  const char* error;
};
void PrintTo(const UnsetCase& c, std::ostream* os) { *os << c.name; }

class SwitchingWithACameraUnset : public Switching, public ::testing::WithParamInterface<UnsetCase> {};

TEST_P(SwitchingWithACameraUnset, SkipsTheMissingCameraAndSaysSoOnce) {
  LogCapture log;
  // Cleared before the first Step, so the switch made in that frame already meets the gap.
  if (!GetParam().freeLookSet) switcher.FreeLook = nullptr;
  if (!GetParam().slideSet) switcher.Slide = nullptr;
  world.Step(k60Hz);
  switcher.SlideCam();
  world.Step(k60Hz);
  // The camera that is set still switches.
  EXPECT_EQ(slide.Priority, GetParam().slideSet ? 1 : 5);
  // An unset camera keeps its starting priority throughout, 3 for the free look or 5 for the
  // slide. With only the slide unset, the free look goes 1, 0, 1 over the three switches while the
  // slide stays at 5.
  EXPECT_EQ(freeLook.Priority, GetParam().freeLookSet ? 0 : 3);
  switcher.FreeLookCam();
  world.Step(k60Hz);
  EXPECT_EQ(freeLook.Priority, GetParam().freeLookSet ? 1 : 3);
  EXPECT_EQ(slide.Priority, GetParam().slideSet ? 0 : 5);
  // The first frame, SlideCam and FreeLookCam all run with the camera missing, yet one error is
  // logged.
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{GetParam().error});
}

// With both unset the two names share a single message, so that case expects one line as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchingWithACameraUnset,
    ::testing::Values(UnsetCase{"FreeLook", false, true, "Main Camera (SwitchCameras): FreeLook is not assigned"},
                      UnsetCase{"Slide", true, false, "Main Camera (SwitchCameras): Slide is not assigned"},
                      UnsetCase{"Both", false, false, "Main Camera (SwitchCameras): FreeLook and Slide are not assigned"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Climbing
