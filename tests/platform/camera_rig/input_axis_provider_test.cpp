// The free-look rig's axes from an input action: the frame-rate rule (a mouse delta counts once
// per frame, a held stick counts by the frame time), the gains, and the cursor lock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "platform/camera_rig/input_axis_provider.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace platform {
namespace {

constexpr const char* kLook = R"json({"name": "Look", "maps": [{"name": "Camera", "id": "m", "actions": [
  {"name": "Look", "id": "a", "kind": "PassThrough", "controlType": "Vector2", "bindings": [
    {"id": "b1", "path": "<Mouse>/delta"},
    {"id": "b2", "path": "<Gamepad>/rightStick", "processors": "ScaleVector2(x=5,y=5)"}]}]}]})json";

struct Orbit : ::testing::Test {
  World world;
  ScriptedInput& script = Input::Of(world).SetBackend(std::make_unique<ScriptedInput>());
  SceneObject& rig = world.CreateObject("FreeLook");
  FreeLookCamera& freeLook = rig.AddComponent<FreeLookCamera>();
  InputAxisProvider& provider = rig.AddComponent<InputAxisProvider>();

  Orbit() {
    provider.actions = std::make_shared<InputActionAsset>(world, kLook);
    provider.action = "Camera/Look";
    provider.deltaGain = {0.2f, 0.004f};
    provider.rateGain = {30.0f, 0.1f};
    freeLook.verticalAxis.Value = 0.5f;
  }
};

struct RateCase {
  const char* name;
  int fps;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class OrbitAtFrameRate : public Orbit, public ::testing::WithParamInterface<RateCase> {};

// One second of the same hand movement turns the orbit as far at either frame rate.
TEST_P(OrbitAtFrameRate, AHeldStickCountsByTheFrameTimeAndAMouseDeltaOncePerFrame) {
  const int fps = GetParam().fps;
  const float dt = 1.0f / static_cast<float>(fps);
  // The stick at (0.4, -0.6) for one second: 5 x deflection x gain per second.
  script.At(1).RightStick({0.4f, -0.6f}).At(fps + 1).RightStick({0, 0});
  for (int i = 0; i < fps; ++i) world.Step(dt);
  EXPECT_NEAR(freeLook.horizontalAxis.Value, 5 * 0.4f * 30.0f, 1e-3f);
  EXPECT_NEAR(freeLook.verticalAxis.Value, 0.5f - 5 * 0.6f * 0.1f, 1e-5f);
  world.Step(dt);  // let go: it stays where it is
  const float heading = freeLook.horizontalAxis.Value;
  world.Step(dt);
  EXPECT_FLOAT_EQ(freeLook.horizontalAxis.Value, heading);

  // The mouse moves 240 px right and 50 px up over one second, spread over the frames.
  const Vec2 perFrame = Vec2(240.0f, 50.0f) / static_cast<float>(fps);
  const std::int64_t start = world.time().frameCount() + 1;
  for (int i = 0; i < fps; ++i) script.At(start + i).MouseMotion(perFrame);
  for (int i = 0; i < fps + 2; ++i) world.Step(dt);
  EXPECT_NEAR(freeLook.horizontalAxis.Value, heading + 240.0f * 0.2f, 1e-2f);
  EXPECT_NEAR(freeLook.verticalAxis.Value, 0.2f + 50.0f * 0.004f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rates, OrbitAtFrameRate, ::testing::Values(RateCase{"At30", 30}, RateCase{"At144", 144}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Orbit, TheVerticalAxisStaysWithinItsRingsAndTheHeadingWithinATurn) {
  script.At(1).RightStick({1.0f, 1.0f});
  for (int i = 0; i < 100; ++i) world.Step(0.02f);  // 150 degrees and 0.5 a second, for two seconds
  EXPECT_EQ(freeLook.verticalAxis.Value, 1.0f);
  EXPECT_NEAR(freeLook.horizontalAxis.Value, 300.0f - 360.0f, 1e-2f);
  script.At(world.time().frameCount() + 1).RightStick({0.0f, -1.0f});
  for (int i = 0; i < 150; ++i) world.Step(0.02f);
  EXPECT_EQ(freeLook.verticalAxis.Value, 0.0f);
}

TEST_F(Orbit, TheCursorIsLockedAndHiddenWhileTheProviderIsLiveAndTheAppHasFocus) {
  provider.lockCursor = true;
  provider.SetEnabled(false);
  provider.SetEnabled(true);
  EXPECT_EQ(script.lockState, CursorLockMode::Locked);
  EXPECT_FALSE(script.cursorVisible);
  world.SetFocus(false);
  EXPECT_EQ(script.lockState, CursorLockMode::None);
  EXPECT_TRUE(script.cursorVisible);
  world.SetFocus(true);
  EXPECT_EQ(script.lockState, CursorLockMode::Locked);
  world.DestroyImmediate(rig);
  EXPECT_EQ(script.lockState, CursorLockMode::None);
  EXPECT_TRUE(script.cursorVisible);
}

TEST(OrbitLinks, AnUnknownActionOrNoFreeLookIsReportedAtTheFirstFrame) {
  World world;
  LogCapture log;
  SceneObject& o = world.CreateObject("Rig");
  auto& provider = o.AddComponent<InputAxisProvider>();
  provider.actions = std::make_shared<InputActionAsset>(world, kLook);
  provider.action = "Camera/Nope";
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Rig (InputAxisProvider): no FreeLookCamera beside it",
                                                                  "Rig (InputAxisProvider): no input action \"Camera/Nope\""}));
}

// A camera bound to the target's heading keeps its offset behind the target as it turns.
TEST(FollowBinding, TargetHeadingTurnsTheOffsetWithTheTargetsYawAlone) {
  World world;
  SceneObject& target = world.CreateObject("Target");
  target.transform().SetPositionAndRotation({1, 0, 1}, math::Euler(30.0f, 90.0f, 0.0f));  // pitched, facing +x
  auto& v = world.CreateObject("Slide").AddComponent<VirtualCamera>();
  v.Follow = target.transform();
  v.followOffset = {0, 1, -3};
  EXPECT_TRUE(math::Approximately(v.ComputeState(0.02f).RawPosition, Vec3(1, 1, -2)));
  v.binding = FollowBinding::TargetHeading;
  EXPECT_TRUE(math::Approximately(v.ComputeState(0.02f).RawPosition, Vec3(-2, 1, 1)));
}

}  // namespace
}  // namespace platform
