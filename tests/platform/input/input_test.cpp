/*
 * Plays scripted touches, mouse, keys, sticks and axes through Input and checks what a game would
 * read after each world step. ScriptedInput holds events by frame number; World::Step lets Input
 * poll them, and the tests then query Input directly or, for touch phases, through a component
 * that looks during its own frame callback. The rule behind many of the cases is that a control
 * changes state at most once per frame, so a second change written for the same frame shows up in
 * the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "phase_name.hpp"

namespace platform {
namespace {

using testing::PhaseName;

// Writes, each frame, what a game script would see of the touches: "-" with none, else
// "<finger>:<phase>" per touch, space separated.
class TouchWatcher : public Behaviour {
 public:
  // Borrowed from the test, and must be set before the first frame because OnFrame writes through
  // it unchecked.
  std::vector<std::string>* seen = nullptr;
  void OnFrame() override {
    Input& in = Input::Of(*this);
    std::string line;
    for (int i = 0; i < in.touchCount(); ++i) {
      const Touch t = in.GetTouch(i);
      if (!line.empty()) line += ' ';
      line += std::to_string(t.fingerId) + ":" + PhaseName(t.phase);
    }
    // Adds exactly one line per frame, even without touches, so entry i belongs to frame i + 1.
    seen->push_back(line.empty() ? "-" : line);
  }
};

// The members build on one another in this order: the world, its Input, then the backend that
// Input owns and `script` refers to.
struct InputTest : ::testing::Test {
  World world;
  Input& input = Input::Of(world);
  ScriptedInput& script = input.SetBackend(std::make_unique<ScriptedInput>());
  void Run(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
};

// The length of `expected` also decides how many frames the test runs, so a trailing "-" is what
// proves that a touch is gone.
struct PhaseCase {
  const char* name;
  std::function<void(ScriptedInput&)> build;
  std::vector<std::string> expected;  // one line per frame, from frame 1
  friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }
};

class TouchPhaseTest : public InputTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TouchPhaseTest, ScriptReachesBehavioursOnePhasePerFrame) {
  std::vector<std::string> seen;
  // The watcher is attached before any step, so it sees frame 1 as well.
  world.CreateObject("watcher").AddComponent<TouchWatcher>().seen = &seen;
  GetParam().build(script);
  Run(static_cast<int>(GetParam().expected.size()));
  EXPECT_EQ(seen, GetParam().expected);
}

// A finger reports one phase per frame. A tap written for one frame therefore ends in the next,
// and a new touch following a lift begins one frame after it. A move and a lift together report
// just the lift. An ended or canceled touch is still listed for that one frame, then disappears.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TouchPhaseTest,
    ::testing::Values(
        PhaseCase{"BeginMoveRestEnd",
                  [](ScriptedInput& s) {
                    // Frame 4 has no event, so the resting finger reads as stationary there.
                    s.At(2).TouchBegin(0, {10, 10}).At(3).TouchMove(0, {20, 10}).At(5).TouchEnd(0);
                  },
                  {"-", "0:Began", "0:Moved", "0:Stationary", "0:Ended", "-"}},
        PhaseCase{"TapWithinOneFrameSpansTwo",
                  [](ScriptedInput& s) { s.At(1).Tap(0, {5, 5}); },
                  {"0:Began", "0:Ended", "-"}},
        PhaseCase{"MoveAndLiftInOneFrameEnds",
                  [](ScriptedInput& s) { s.At(1).TouchBegin(0, {0, 0}).At(2).TouchMove(0, {9, 9}).TouchEnd(0); },
                  {"0:Began", "0:Ended", "-"}},
        PhaseCase{"MoveToSamePlaceIsStationary",
                  [](ScriptedInput& s) { s.At(1).TouchBegin(0, {3, 3}).At(2).TouchMove(0, {3, 3}); },
                  {"0:Began", "0:Stationary"}},
        PhaseCase{"Cancel",
                  [](ScriptedInput& s) { s.At(1).TouchBegin(0, {1, 1}).At(2).TouchCancel(0); },
                  {"0:Began", "0:Canceled", "-"}},
        PhaseCase{"LiftAndTouchAgainInOneFrame",
                  [](ScriptedInput& s) { s.At(1).TouchBegin(0, {1, 1}).At(2).TouchEnd(0).TouchBegin(0, {7, 7}); },
                  {"0:Began", "0:Ended", "0:Began"}},
        PhaseCase{"FingersKeepTheOrderTheyBegan",
                  [](ScriptedInput& s) {
                    // Finger 3 stays ahead of finger 1 because it began first, whatever their ids;
                    // once it is gone, finger 1 moves up to index 0.
                    s.At(1).TouchBegin(3, {1, 1}).At(2).TouchBegin(1, {2, 2}).TouchMove(3, {4, 4}).At(3).TouchEnd(3);
                  },
                  {"3:Began", "3:Moved 1:Began", "3:Ended 1:Stationary", "1:Stationary"}},
        PhaseCase{"StrayMoveAndLiftAreIgnored",
                  [](ScriptedInput& s) { s.At(1).TouchMove(4, {1, 1}).TouchEnd(4); },
                  {"-", "-"}}),
    [](const ::testing::TestParamInfo<PhaseCase>& p) { return std::string(p.param.name); });

TEST_F(InputTest, TouchDeltaDrivesMouseAndMouseAxesWithoutAMouse) {
  script.At(1).TouchBegin(0, {100, 200}).At(2).TouchMove(0, {130, 180}).At(3).TouchEnd(0);
  Run(1);
  // A touch that has just begun has no earlier position to differ from.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
  // With no mouse events in the script, finger 0 stands in for mouse button 0 and for the pointer
  // position.
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vec2(100, 200));
  Run(1);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(30, -20));
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, 0.02f);
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mouseDelta(), Vec2(30, -20));
  // The mouse axes are the pixel delta times 0.1, so (30,-20) reads as 3 and -2.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse Y"), -2.0f);
  Run(1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  Run(1);
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, RealMouseIsNotOverriddenByTouches) {
  // The touch lands in the same frame as real mouse events, and its position (900,900) must not
  // show up as the mouse position.
  script.At(1).MouseMove({50, 60}).MouseDown(0).TouchBegin(0, {900, 900});
  script.At(2).MouseMotion({4, 0}).MouseUp(0).MouseDown(0);  // second press waits a frame
  Run(1);
  EXPECT_EQ(input.mousePosition(), Vec2(50, 60));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  Run(1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.mouseDelta(), Vec2(4, 0));
  EXPECT_EQ(input.mousePosition(), Vec2(50, 60));  // locked-cursor motion does not move it
  Run(1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
}

TEST_F(InputTest, KeysChangeOncePerFrame) {
  // B goes down and up in one frame, so its release is held back to frame 2. Space has no second
  // change and is not delayed by it.
  script.At(1).KeyDown(KeyCode::B).KeyUp(KeyCode::B).KeyDown(KeyCode::Space);
  Run(1);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::B));
  EXPECT_TRUE(input.GetKey(KeyCode::B));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  Run(1);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::B));
  EXPECT_FALSE(input.GetKey(KeyCode::B));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  Run(1);
  EXPECT_FALSE(input.GetKeyUp(KeyCode::B));
}

TEST_F(InputTest, KeyboardAxisSmoothsSnapsOnReversalAndFallsBack) {
  const float dt = 0.1f;
  // D and the left arrow feed the same axis from opposite sides; swapping them in frame 5 reverses
  // it without a neutral frame between.
  script.At(1).KeyDown(KeyCode::D).At(5).KeyUp(KeyCode::D).KeyDown(KeyCode::LeftArrow).At(6).KeyUp(KeyCode::LeftArrow);
  Run(1, dt);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  // The axis climbs by 3 per second, so one step of 0.1 s gives 0.3. Four steps would give 1.2,
  // hence the cap checked next.
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f);
  Run(3, dt);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);  // capped at the raw value
  Run(1, dt);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5f);  // through zero at once, then on
  Run(1, dt);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.0f, 1e-5f);  // gravity pulls it back
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, GamepadStickFeedsAxesPastDeadZoneAndButtonsHaveEdges) {
  // The horizontal 0.1 is inside the dead zone and reads 0, while -0.6 is outside and comes
  // through without rescaling.
  script.At(1).LeftStick({0.1f, -0.6f}).GamepadButtonDown(GamepadButton::South).RightTrigger(0.7f);
  script.At(2).KeyDown(KeyCode::W);
  Run(1);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.6f);  // sticks are not smoothed
  EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::South));
  EXPECT_FLOAT_EQ(input.gamepad().rightTrigger, 0.7f);
  // No new button event arrives, so the press edge is over while the button still counts as held.
  Run(1);
  EXPECT_FALSE(input.GetGamepadButtonDown(GamepadButton::South));
  EXPECT_TRUE(input.GetGamepadButton(GamepadButton::South));
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);  // the key outweighs the stick
}

TEST_F(InputTest, DrivenAxesHoldAndUnknownAxesLogOnce) {
  // Starts capturing before the unknown axis is read, or its error would be missed.
  LogCapture log;
  script.At(1).Axis("Horizontal", 0.5f).Axis("Throttle", 0.25f);
  // The values were set in frame 1 and must still be there a frame later.
  Run(2);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 0.25f);
  EXPECT_FLOAT_EQ(input.GetAxis("Nope"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Nope"), 0.0f);
  // Both reads above ask for the same unknown name, yet a single error is logged.
  EXPECT_EQ(log.Count(LogLevel::Error, "Nope"), 1);
}

// Written out of order, events play by frame and, within a frame, as written. Played events are
// dropped, so a script written a frame ahead keeps only what is to come; one written for a frame
// already polled never plays.
TEST_F(InputTest, ScriptPlaysByFrameThenAsWrittenAndKeepsOnlyWhatIsToCome) {
  script.At(3).KeyUp(KeyCode::A).At(1).KeyDown(KeyCode::A).At(2).KeyDown(KeyCode::B).KeyUp(KeyCode::B);
  EXPECT_EQ(script.pendingEvents(), 4u);
  std::string seen;
  for (int i = 0; i < 4; ++i) {
    Run(1);
    seen += std::string(input.GetKey(KeyCode::A) ? "A" : "-") + (input.GetKey(KeyCode::B) ? "B" : "-") + " ";
  }
  // In frame 2 B is pressed and its release put off, so both keys show; in frame 3 A's release,
  // though written first, plays in its turn.
  EXPECT_EQ(seen, "A- AB -- -- ");
  EXPECT_EQ(script.pendingEvents(), 0u);

  // frameCount() is the frame that has just been polled, so this event is too late; the next step
  // drops it without playing it.
  script.At(world.time().frameCount()).KeyDown(KeyCode::C);
  Run(1);
  EXPECT_FALSE(input.GetKey(KeyCode::C));
  EXPECT_EQ(script.pendingEvents(), 0u);

  for (int i = 0; i < 1000; ++i) {
    // Then() moves on to the following frame. After each step the begin has been played and the
    // end is still to come, so the count stays at one however long the loop runs.
    script.At(world.time().frameCount() + 1).TouchBegin(0, {1, 1}).Then().TouchEnd(0);
    Run(1);
    ASSERT_EQ(script.pendingEvents(), 1u) << "frame " << world.time().frameCount();
  }
}

TEST_F(InputTest, CursorStateReachesTheBackend) {
  // Cursor settings are passed to the backend directly, with no frame needed in between.
  input.SetCursorLockState(CursorLockMode::Locked);
  input.SetCursorVisible(false);
  EXPECT_EQ(script.lockState, CursorLockMode::Locked);
  EXPECT_FALSE(script.cursorVisible);
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::Locked);
}

}  // namespace
}  // namespace platform
