/*
 * Feeds SDL input to an SdlInput backend and checks what scripts then read from Input. The mouse,
 * key and window helpers only queue an event; nothing changes until Step drains the queue into the
 * backend and runs one world frame, so events pushed between two Steps land in the same frame. The
 * recorder's journal shows which focus and quit callbacks ran. Controller tests use virtual
 * joysticks instead, set directly or by a VirtualPad script, whose parser is also checked without
 * a world.
 */
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/virtual_pad.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "sdl_fixture.hpp"
#include "tests/platform/core/recorder.hpp"
#include "tests/platform/input/phase_name.hpp"

namespace platform {
namespace {

using testing::PhaseName;

// What a script sees of touch 0 in a frame: "-" or "<phase> x,y".
std::string TouchLine(const Input& in) {
  if (in.touchCount() == 0) return "-";
  const Touch t = in.GetTouch(0);
  return PhaseName(t.phase) + " " + std::to_string(static_cast<int>(t.position.x)) + "," +
         std::to_string(static_cast<int>(t.position.y));
}

class SdlInputTest : public testing::SdlFixture {
 protected:
  // A 320 x 240 window; the dummy driver has no high-DPI, so pixels equal window units.
  void SetUp() override {
    SdlFixture::SetUp();
    window_ = SDL_CreateWindow("test", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    // Input owns the backend and sdl_ only points at it, so a test that installs another backend
    // has to set sdl_ again before it calls Step.
    sdl_ = &input_.SetBackend(std::make_unique<SdlInput>(world_, window_));
    recorder_.journal = &journal_;
    Step();  // settle the window's own events
    journal_.clear();
  }
  // googletest calls this even when SetUp stopped early, hence the null check. The backend goes
  // first because it was given the window pointer.
  void TearDown() override {
    input_.SetBackend(nullptr);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }

  // The loop's part: drain SDL's queue into the backend, then run a frame.
  void Step() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) sdl_->HandleEvent(e);
    world_.Step(0.02f);
  }
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // value on error.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  static void Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
  }
  static void Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    Push(e);
  }
  // Only the scancode is filled in; keysym.sym stays zero, so a mapping by key symbol would find
  // no key here.
  static void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    Push(e);
  }

  // The focus and quit run points the recorder saw, in order.
  std::vector<std::string> AppRuns() const {
    std::vector<std::string> out;
    for (const std::string& j : journal_)
      if (j.find("Focus") != std::string::npos || j.find("Quit") != std::string::npos) out.push_back(j);
    return out;
  }

  std::vector<std::string> journal_;  // outlives the world, whose teardown still records
  World world_;
  // Both references point into world_, so they have to be declared after it.
  Input& input_ = Input::Of(world_);
  testing::Recorder& recorder_ = world_.CreateObject("saver").AddComponent<testing::Recorder>();
  SDL_Window* window_ = nullptr;
  SdlInput* sdl_ = nullptr;
};

TEST_F(SdlInputTest, MouseDragIsTouchZeroInYUpPixels) {
  std::vector<std::string> seen;
  // Window y runs down and Input's y runs up, so 40 in the 240-high window reads as 240 - 40 =
  // 200.
  Button(true, 10, 40);
  Step();
  seen.push_back(TouchLine(input_));
  EXPECT_TRUE(input_.GetMouseButtonDown(0));
  // Two motions in one frame add up: 20 + 20 = 40 across, and 0 - 10 in SDL's downward y, which is
  // 10 upward.
  Motion(30, 40, 20, 0);
  Motion(50, 30, 20, -10);
  Step();
  seen.push_back(TouchLine(input_));
  EXPECT_EQ(input_.GetTouch(0).deltaPosition, Vec2(40, 10));
  EXPECT_EQ(input_.mouseDelta(), Vec2(40, 10));
  EXPECT_EQ(input_.GetAxisRaw("Mouse Y"), 1.0f);
  // A frame without events keeps the finger down where it was, which is what Stationary reports.
  Step();
  seen.push_back(TouchLine(input_));
  Button(false, 50, 60);
  Step();
  seen.push_back(TouchLine(input_));
  EXPECT_TRUE(input_.GetMouseButtonUp(0));
  EXPECT_EQ(input_.mousePosition(), Vec2(50, 180));
  Step();
  seen.push_back(TouchLine(input_));
  EXPECT_EQ(seen, (std::vector<std::string>{"Began 10,200", "Moved 50,210", "Stationary 50,210", "Ended 50,180", "-"}));

  // The pointer moving with no button held is the mouse only.
  Motion(5, 5, -45, -55);
  Step();
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_EQ(input_.mousePosition(), Vec2(5, 235));
}

TEST_F(SdlInputTest, OtherButtonsAreMouseButtonsButNoTouch) {
  // SDL numbers the middle button 2 and the right one 3, while Input has right at 1 and middle at
  // 2, so subtracting one from SDL's number would swap them.
  Button(true, 10, 10, SDL_BUTTON_RIGHT);
  Button(true, 10, 10, SDL_BUTTON_MIDDLE);
  Step();
  EXPECT_TRUE(input_.GetMouseButton(1));
  EXPECT_TRUE(input_.GetMouseButton(2));
  EXPECT_EQ(input_.touchCount(), 0);
}

// The name becomes part of the test's name, so it must be unique and free of spaces.
struct CancelCase {
  const char* name;
  SDL_WindowEventID event;
  bool loses_focus;
};

class SdlInputCancelTest : public SdlInputTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(SdlInputCancelTest, PressTakenAwayCancelsTouchZero) {
  Button(true, 10, 40);
  Step();
  // The motion comes before the window event in the same frame, so the cancelled touch reports the
  // moved position: x 20, y 240 - 40 = 200.
  Motion(20, 40, 10, 0);
  Window(GetParam().event);
  Step();
  EXPECT_EQ(TouchLine(input_), "Canceled 20,200");
  // A release that still arrives ends nothing, and further motion moves no finger.
  Button(false, 20, 40);
  Motion(30, 40, 10, 0);
  Step();
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_FALSE(input_.GetMouseButton(0));

  const std::vector<std::string> focus_run = {"saver:OnFocusChanged(false)"};
  // The pointer leaving cancels the press but keeps the focus, so in that case no callback may
  // have run.
  EXPECT_EQ(AppRuns(), GetParam().loses_focus ? focus_run : std::vector<std::string>{});
  EXPECT_EQ(world_.hasFocus(), !GetParam().loses_focus);
}

INSTANTIATE_TEST_SUITE_P(Ways, SdlInputCancelTest,
                         ::testing::Values(CancelCase{"FocusLost", SDL_WINDOWEVENT_FOCUS_LOST, true},
                                           CancelCase{"PointerLeft", SDL_WINDOWEVENT_LEAVE, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SdlInputTest, FocusLossLiftsHeldButtonsAndFocusRunPointsRunOnChange) {
  Button(true, 10, 10);
  Button(true, 10, 10, SDL_BUTTON_RIGHT);
  Step();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);  // said twice: one run
  Step();
  // No release event was pushed; the focus loss alone has to lift both buttons, and scripts see it
  // as an ordinary release.
  EXPECT_TRUE(input_.GetMouseButtonUp(0));
  EXPECT_TRUE(input_.GetMouseButtonUp(1));
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Step();
  EXPECT_EQ(AppRuns(), (std::vector<std::string>{"saver:OnFocusChanged(false)", "saver:OnFocusChanged(true)"}));
  EXPECT_TRUE(world_.hasFocus());
}

TEST_F(SdlInputTest, ClosingTheWindowRunsQuitOnceAndStopsTheLoop) {
  EXPECT_FALSE(sdl_->quitRequested());
  // Both quit signals arrive in one frame, as they do when SDL adds SDL_QUIT to the closing of the
  // last window. OnQuitting must still run only once.
  Window(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Step();
  EXPECT_TRUE(sdl_->quitRequested());
  EXPECT_TRUE(world_.quitRequested());
  EXPECT_EQ(AppRuns(), std::vector<std::string>{"saver:OnQuitting"});
}

TEST_F(SdlInputTest, KeysByPositionDriveKeyStateAndAxes) {
  Key(SDL_SCANCODE_D, true);
  Key(SDL_SCANCODE_UP, true);
  Key(SDL_SCANCODE_B, true);
  Key(SDL_SCANCODE_KP_5, true);  // not a key of ours
  Step();
  EXPECT_TRUE(input_.GetKeyDown(KeyCode::D));
  EXPECT_TRUE(input_.GetKey(KeyCode::B));
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(input_.GetAxisRaw("Vertical"), 1.0f);

  Key(SDL_SCANCODE_D, true, /*repeat=*/true);  // auto-repeat is not a new press
  Key(SDL_SCANCODE_UP, false);
  // D is still held from the first frame, so adding A gives 1 - 1 = 0 on the horizontal axis.
  Key(SDL_SCANCODE_A, true);
  Step();
  EXPECT_FALSE(input_.GetKeyDown(KeyCode::D));
  EXPECT_TRUE(input_.GetKeyUp(KeyCode::UpArrow));
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 0.0f);  // both sides held
  EXPECT_EQ(input_.GetAxisRaw("Vertical"), 0.0f);

  struct Mapped {
    SDL_Scancode code;
    KeyCode key;
  };
  // Each key gets its own step, because GetKeyDown holds only in the frame of the press. SDL
  // orders the digit scancodes 1 to 9 and then 0, so 0 can't be reached by counting down from 1.
  for (const Mapped m : {Mapped{SDL_SCANCODE_0, KeyCode::Alpha0}, Mapped{SDL_SCANCODE_9, KeyCode::Alpha9},
                         Mapped{SDL_SCANCODE_F12, KeyCode::F12}, Mapped{SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                         Mapped{SDL_SCANCODE_RSHIFT, KeyCode::RightShift}, Mapped{SDL_SCANCODE_Z, KeyCode::Z}}) {
    Key(m.code, true);
    Step();
    EXPECT_TRUE(input_.GetKeyDown(m.key)) << SDL_GetScancodeName(m.code);
  }
}

TEST_F(SdlInputTest, HighDpiWindowReadsInDrawablePixels) {
  // Without a window the sizes are given: 320 x 240 units drawn at 640 x 480 pixels.
  input_.SetBackend(nullptr);
  // The previous backend is gone by now, so sdl_ must point at the new one before Step uses it.
  sdl_ = &input_.SetBackend(std::make_unique<SdlInput>(world_, nullptr));
  sdl_->SetViewSize(320, 240, 640, 480);
  // Both axes scale by 640 / 320 = 2 before y is flipped: x 10 gives 20, and y 40 gives 480 - 80 =
  // 400.
  Button(true, 10, 40);
  Step();
  EXPECT_EQ(TouchLine(input_), "Began 20,400");
  Motion(15, 35, 5, -5);
  Step();
  EXPECT_EQ(input_.GetTouch(0).deltaPosition, Vec2(10, 10));
  EXPECT_EQ(input_.mouseDelta(), Vec2(10, 10));
}

int AttachPad() { return AttachVirtualController("test pad"); }

TEST_F(SdlInputTest, GameControllerComesGoesAndDrivesSticksTriggersAndButtons) {
  // SDL drops pad input while no window has keyboard focus, and the hidden test window never does.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int index = AttachPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  // Opened here only to write the virtual device's state and to close it before the detach. The
  // backend learns of the pad from the events that the next Step drains.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  Step();
  EXPECT_TRUE(input_.gamepad().connected);
  EXPECT_EQ(input_.gamepad().rightTrigger, 0.0f);

  // SDL picks up virtual values when it next updates its joysticks, which happens while Step polls
  // for events, so none of these four calls shows before that.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);  // a raw axis: 0 is mid travel
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  Step();
  // The raw range is lopsided, -32768 to 32767, yet both ends have to give exactly 1. SDL's stick
  // y runs down, so its negative end becomes +1.
  EXPECT_EQ(input_.gamepad().leftStick, Vec2(1, 1));
  // Raw trigger travel covers the same range, which has no exact middle, so 0 comes out only near
  // one half.
  EXPECT_NEAR(input_.gamepad().rightTrigger, 0.5f, 1e-3f);
  EXPECT_TRUE(input_.GetGamepadButtonDown(GamepadButton::South));
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(input_.GetAxisRaw("Vertical"), 1.0f);

  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  // Losing the pad must also clear its last state; a stick left at 1 would hold the horizontal
  // axis there.
  Step();
  EXPECT_FALSE(input_.gamepad().connected);
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(SdlInputTest, PadPluggedInBeforeTheBackendIsFound) {
  const int index = AttachPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  // Empties the queue without calling HandleEvent, so no backend hears of the pad. The new one has
  // to find controllers that are already attached.
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
  }  // the device-added event goes elsewhere
  sdl_ = &input_.SetBackend(std::make_unique<SdlInput>(world_, window_));
  Step();
  EXPECT_TRUE(input_.gamepad().connected);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Step();
  EXPECT_FALSE(input_.gamepad().connected);
}

// The desktop game builds its SdlInput without a window (it sizes the input itself), and the
// cursor a game locks and hides must still be hidden.
using SdlCursorTest = testing::SdlFixture;
TEST_F(SdlCursorTest, CursorStateReachesSdlWithoutAWindowOfOurs) {
  World world;
  Input& input = Input::Of(world);
  input.SetBackend(std::make_unique<SdlInput>(world, nullptr));
  input.SetCursorVisible(false);
  // SDL_QUERY reads the state without changing it. No world step lies in between, so the setter
  // has to reach SDL at once.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  input.SetCursorVisible(true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  input.SetBackend(nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The desktop game's pad script, through a virtual controller that SdlInput reads as a pad.
TEST_F(SdlInputTest, APadScriptDrivesTheVirtualControllerAtItsTimes) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  std::vector<VirtualPad::Change> changes;
  // Five changes result: leftx, lefty and a at 0, then a and lefttrigger at 0.04. Comments and the
  // blank line add none, and std::nullopt means there was no error.
  ASSERT_EQ(VirtualPad::Parse("# walk up, jump\n0 leftx=1 lefty=-1 a=1\n\n0.04 a=0 lefttrigger=1  # let go\n", changes),
            std::nullopt);
  ASSERT_EQ(changes.size(), 5u);
  VirtualPad pad(changes);
  ASSERT_TRUE(pad.Attach()) << SDL_GetError();
  pad.Apply(0.0);
  Step();
  EXPECT_TRUE(input_.gamepad().connected);
  EXPECT_EQ(input_.gamepad().leftStick, Vec2(1, 1));
  EXPECT_TRUE(input_.GetGamepadButton(GamepadButton::South));
  EXPECT_EQ(input_.gamepad().leftTrigger, 0.0f);
  // Nothing is due between 0 and 0.04, so the button stays down from the first call. A change
  // whose time equals the given one is applied, as the call with 0.04 shows.
  pad.Apply(0.02);
  Step();
  EXPECT_TRUE(input_.GetGamepadButton(GamepadButton::South));
  pad.Apply(0.04);
  Step();
  EXPECT_FALSE(input_.GetGamepadButton(GamepadButton::South));
  EXPECT_NEAR(input_.gamepad().leftTrigger, 1.0f, 1e-4f);
  EXPECT_EQ(input_.gamepad().leftStick, Vec2(1, 1));  // kept
}

TEST(PadScript, FaultsNameTheLineAndLeaveNoChanges) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Lines count from 1, and the accepted values depend on the control: -1 to 1 for a stick axis, 0
  // to 1 for a trigger, and just 0 or 1 for a button.
  const Case cases[] = {
      {"x leftx=1", "line 1: 'x' is not seconds"},
      {"1 a=1\n0.5 a=0", "line 2: times go back"},
      {"0 jump=1", "line 1: 'jump' is not a controller axis or button"},
      {"0 leftx=2", "line 1: 'leftx=2': leftx takes -1 to 1"},
      {"0 righttrigger=-0.5", "line 1: 'righttrigger=-0.5': righttrigger takes 0 to 1"},
      {"0 a=0.5", "line 1: 'a=0.5': a takes 0 or 1"},
      {"0 a", "line 1: 'a' is not CONTROL=VALUE"},
      {"2", "line 1: no control"},
      {"-1 a=1", "line 1: '-1' is not seconds"},
  };
  for (const Case& c : cases) {
    // Starts with one entry, so the check for empty also shows that a failed Parse clears what the
    // caller had in the vector.
    std::vector<VirtualPad::Change> changes{VirtualPad::Change{}};
    EXPECT_EQ(VirtualPad::Parse(c.script, changes), std::optional<std::string>(c.error)) << c.script;
    EXPECT_TRUE(changes.empty());
  }
}

}  // namespace
}  // namespace platform
