/*
 * Scripts keyboard, mouse and gamepad input frame by frame and checks what
 * InputCharacterController makes of it in its movement, run, jump and drop fields. A test makes
 * the character, queues input for the coming frame, steps the world once and then compares the
 * fields. Scripted controls stay as they were set until a later frame changes them, so a test has
 * to release what it pressed. The last tests cover enabling with controls held, the quit request
 * and ToggleRun.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "climbing/input_character_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace Climbing {
namespace {

using platform::GamepadButton;
using platform::KeyCode;
using platform::ScriptedInput;
using platform::Vec2;

struct CharacterInputTest : ::testing::Test {
  platform::World world;
  // The world's Input takes ownership of the backend, and this reference is kept to script it. The
  // world must be declared first, since this initialiser uses it.
  ScriptedInput& script = platform::Input::Of(world).SetBackend(std::make_unique<ScriptedInput>());
  // Null until Make runs, and ExpectFields reads through it, so Make has to come first. Next does
  // not touch it and may run earlier.
  InputCharacterController* input = nullptr;

  InputCharacterController& Make() {
    input = &world.CreateObject("character").AddComponent<InputCharacterController>();
    return *input;
  }
  // Scripts input for the next frame and runs it.
  void Next(const std::function<void(ScriptedInput&)>& what) {
    // Events are stamped with the number of the frame that the Step below is about to run; stamped
    // with the current count they would belong to a frame already past.
    script.At(world.time().frameCount() + 1);
    what(script);
    world.Step(0.02f);
  }
  void ExpectFields(Vec2 movement, bool run, bool jump, bool drop, const std::string& when) {
    EXPECT_NEAR(input->movement.x, movement.x, 1e-6f) << when;
    EXPECT_NEAR(input->movement.y, movement.y, 1e-6f) << when;
    EXPECT_EQ(input->run, run) << when;
    EXPECT_EQ(input->jump, jump) << when;
    EXPECT_EQ(input->drop, drop) << when;
  }
};

struct FieldCase {
  // Also becomes part of the GoogleTest test name, so it may hold no spaces or punctuation.
  const char* name;
  std::function<void(ScriptedInput&)> input;
  Vec2 movement;
  bool run;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class MovementAndRun : public CharacterInputTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(MovementAndRun, ControlsOfBothSchemesFeedTheFields) {
  Make();
  Next(GetParam().input);
  ExpectFields(GetParam().movement, GetParam().run, false, false, GetParam().name);
}

auto Keys(std::initializer_list<KeyCode> keys) {
  // Copies the keys into a vector because the lambda runs long after the initializer list's own
  // array is gone.
  return [keys = std::vector<KeyCode>(keys)](ScriptedInput& s) {
    for (KeyCode k : keys) s.KeyDown(k);
  };
}
auto Stick(Vec2 v) {
  return [v](ScriptedInput& s) { s.LeftStick(v); };
}
auto Trigger(float t) {
  return [t](ScriptedInput& s) { s.RightTrigger(t); };
}

// Stick length is rescaled from 0.125 to 0.925: 0.1 gives 0, 0.5 gives 0.375 / 0.8 = 0.46875, and
// 0.95 is capped at 1. The pair (-0.3, 0.4) also has length 0.5, so its direction (-0.6, 0.8) is
// scaled by the same 0.46875. Keys are simply added, so W with D has length 1.414.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovementAndRun,
    ::testing::Values(
        FieldCase{"WForward", Keys({KeyCode::W}), {0, 1}, false},
        FieldCase{"WAndDUnnormalised", Keys({KeyCode::W, KeyCode::D}), {1, 1}, false},
        FieldCase{"WAndSCancel", Keys({KeyCode::W, KeyCode::S}), {0, 0}, false},
        FieldCase{"AAndSBackLeft", Keys({KeyCode::A, KeyCode::S}), {-1, -1}, false},
        FieldCase{"StickAtTenPercentIsDead", Stick({0.0f, 0.1f}), {0, 0}, false},
        FieldCase{"StickHalfAhead", Stick({0.0f, 0.5f}), {0, (0.5f - 0.125f) / 0.8f}, false},
        FieldCase{"StickKeepsItsDirection", Stick({-0.3f, 0.4f}), {-0.6f * 0.46875f, 0.8f * 0.46875f}, false},
        FieldCase{"StickPastTheOuterBoundIsOne", Stick({0.95f, 0.0f}), {1, 0}, false},
        FieldCase{"TriggerAtThirtyPercentDoesNotRun", Trigger(0.3f), {0, 0}, false},
        FieldCase{"TriggerAtHalfTravelRuns", Trigger(0.5f), {0, 0}, true},
        FieldCase{"TriggerAtSixtyPercentRuns", Trigger(0.6f), {0, 0}, true},
        FieldCase{"LeftShiftRuns", Keys({KeyCode::LeftShift}), {0, 0}, true},
        FieldCase{"RightShiftRuns", Keys({KeyCode::RightShift}), {0, 0}, true},
        FieldCase{"KeyboardAndPadTogether",
                  [](ScriptedInput& s) { s.KeyDown(KeyCode::D).RightTrigger(0.7f); }, {1, 0}, true}),
    [](const ::testing::TestParamInfo<FieldCase>& p) { return std::string(p.param.name); });

TEST_F(CharacterInputTest, ReleasingCancelsToZeroAndFalse) {
  Make();
  // The trigger at 0.4 is short of the half travel that runs, so only the shift key holds run
  // here, and letting it go must clear the field with the trigger still pulled.
  Next([](ScriptedInput& s) { s.KeyDown(KeyCode::W).KeyDown(KeyCode::LeftShift).RightTrigger(0.4f); });
  ExpectFields({0, 1}, true, false, false, "held");
  Next([](ScriptedInput& s) { s.KeyUp(KeyCode::LeftShift); });
  ExpectFields({0, 1}, false, false, false, "shift let go, the trigger short of half travel");
  Next([](ScriptedInput& s) { s.KeyUp(KeyCode::W).RightTrigger(0.0f); });
  ExpectFields({0, 0}, false, false, false, "all at rest");
}

TEST_F(CharacterInputTest, JumpAndDropAreLevelsWhileHeld) {
  struct Button {
    const char* name;
    std::function<void(ScriptedInput&, bool)> set;
    bool InputCharacterController::*field;
  };
  const Button buttons[] = {
      {"space", [](ScriptedInput& s, bool d) { d ? s.KeyDown(KeyCode::Space) : s.KeyUp(KeyCode::Space); },
       &InputCharacterController::jump},
      {"south", [](ScriptedInput& s, bool d) { d ? s.GamepadButtonDown(GamepadButton::South) : s.GamepadButtonUp(GamepadButton::South); },
       &InputCharacterController::jump},
      {"c", [](ScriptedInput& s, bool d) { d ? s.KeyDown(KeyCode::C) : s.KeyUp(KeyCode::C); },
       &InputCharacterController::drop},
      {"east", [](ScriptedInput& s, bool d) { d ? s.GamepadButtonDown(GamepadButton::East) : s.GamepadButtonUp(GamepadButton::East); },
       &InputCharacterController::drop},
  };
  InputCharacterController& c = Make();
  for (const Button& b : buttons) {
    Next([&](ScriptedInput& s) { b.set(s, true); });
    // No new input is scripted in these frames, so a field set only in the frame of the press
    // would fail on the second pass.
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_TRUE(c.*b.field) << b.name << " frame " << frame;
      world.Step(0.02f);
    }
    // Released before the next button is tried, since two buttons share each field and one still
    // held would hide a failure of the other.
    Next([&](ScriptedInput& s) { b.set(s, false); });
    EXPECT_FALSE(c.*b.field) << b.name << " released";
  }
}

TEST_F(CharacterInputTest, ControlsHeldAtEnableReportAtOnceForValuesOnly) {
  // The keys go down before the controller exists. Movement and run are taken from the held state
  // when it is enabled, while jump waits for a new press, hence the release and second press at
  // the end.
  Next(Keys({KeyCode::W, KeyCode::LeftShift, KeyCode::Space}));
  InputCharacterController& c = Make();
  ExpectFields({0, 1}, true, false, false, "at creation");
  c.SetEnabled(false);
  ExpectFields({0, 0}, false, false, false, "disabled while held");
  c.SetEnabled(true);
  ExpectFields({0, 1}, true, false, false, "enabled again");
  world.Step(0.02f);
  EXPECT_FALSE(c.jump);
  Next([](ScriptedInput& s) { s.KeyUp(KeyCode::Space); });
  Next([](ScriptedInput& s) { s.KeyDown(KeyCode::Space); });
  EXPECT_TRUE(c.jump);
}

TEST_F(CharacterInputTest, MouseAndRightStickLeaveTheFieldsAlone) {
  Make();
  Next([](ScriptedInput& s) { s.MouseMotion({40, -12}).RightStick({0.8f, 0.6f}); });
  Next([](ScriptedInput& s) { s.MouseMotion({-5, 3}).RightStick({0, 0}); });
  ExpectFields({0, 0}, false, false, false, "looking around");
}

TEST_F(CharacterInputTest, EscapeQuitsWhicheverDeviceWasUsedLast) {
  Make();
  // Makes the gamepad the device used last, so that the keyboard's Escape has to work across the
  // switch.
  Next([](ScriptedInput& s) { s.GamepadButtonDown(GamepadButton::South).LeftStick({0, 1}); });
  EXPECT_FALSE(world.quitRequested());
  Next(Keys({KeyCode::Escape}));
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(CharacterInputTest, ToggleRunNeedsMovementAboveTwoTenths) {
  struct Case {
    Vec2 movement;
    bool before, after;
  };
  // The bound is strict: 0.2 does not start a run, 0.21 flips it either way. At rest a run that
  // was on is cleared, not left alone.
  const Case cases[] = {
      {{0.2f, 0.0f}, false, false}, {{0.0f, 0.21f}, false, true}, {{0.0f, 0.21f}, true, false}, {{0, 0}, true, false}};
  InputCharacterController& c = Make();
  for (const Case& k : cases) {
    // Fields are set by hand with no frame in between, so scripted input plays no part in the
    // result.
    c.movement = k.movement;
    c.run = k.before;
    c.ToggleRun();
    EXPECT_EQ(c.run, k.after) << k.movement.x << "," << k.movement.y << " run " << k.before;
  }
}

}  // namespace
}  // namespace Climbing
