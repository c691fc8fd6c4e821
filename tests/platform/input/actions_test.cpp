/*
 * Loads action descriptions from JSON, plays scripted device events into them and checks which
 * started, performed and canceled callbacks come out. The free functions assemble the JSON text,
 * ActionsTest::Build turns it into an asset bound to the fixture's World and subscribes a logger
 * to each action, and Frames steps the world so that the ScriptedInput backend delivers its
 * events. Build leaves the asset disabled, so a test has to call Enable itself. Frame numbers
 * passed to At count world steps from 1. Take hands over what was logged since the previous call,
 * so expectations read as one batch after another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/input/actions.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace platform {
namespace {

// One map "M" holding the given actions; each action is "name|kind|check|bindings-json".
std::string Describe(const std::vector<std::string>& actions) {
  // The text also carries one control scheme, "Pad", which LookupsByNameIdAndMap expects to find
  // at index 0.
  std::string json = R"({"name": "Test", "maps": [{"name": "M", "id": "map-1", "actions": [)";
  for (std::size_t i = 0; i < actions.size(); ++i) json += (i ? "," : "") + actions[i];
  json += R"(]}], "controlSchemes": [{"name": "Pad", "bindingGroup": "Pad", "devices": [{"path": "<Gamepad>"}]}]})";
  return json;
}

// `bindings` is a run of JSON objects already joined by commas, without the enclosing brackets.
// The id is "id-" plus the name, so an action "Fire" can also be looked up as "id-Fire". Strings
// are pasted in unescaped, so a quote in an argument would break the JSON.
std::string Action(const std::string& name, const std::string& kind, const std::string& bindings, bool check = false) {
  return R"({"name": ")" + name + R"(", "id": "id-)" + name + R"(", "kind": ")" + kind +
         R"(", "initialStateCheck": )" + (check ? "true" : "false") + R"(, "bindings": [)" + bindings + "]}";
}

// The static counter gives each call a new binding id (b1, b2, ...), so several plain bindings can
// sit in one description without sharing an id.
std::string Plain(const std::string& path, const std::string& processors = "", const std::string& groups = "") {
  static int next = 0;
  return R"({"id": "b)" + std::to_string(++next) + R"(", "path": ")" + path + R"(", "processors": ")" + processors +
         R"(", "groups": ")" + groups + R"("})";
}

// Builds one composite binding with four key parts. The ids are fixed (c1, p0 to p3), so a second
// call within the same description would repeat them.
std::string Wasd(const std::string& composite, const std::string& groups = "Keys") {
  std::string parts;
  // The two arrays are paired by index. The order also decides where the parts land in the asset:
  // LookupsByNameIdAndMap expects "right" as the fourth part.
  const char* names[] = {"up", "down", "left", "right"};
  const char* keys[] = {"w", "s", "a", "d"};
  for (int i = 0; i < 4; ++i)
    parts += std::string(i ? "," : "") + R"({"part": ")" + names[i] + R"(", "id": "p)" + std::to_string(i) +
             R"(", "path": "<Keyboard>/)" + keys[i] + R"(", "groups": ")" + groups + R"("})";
  return R"({"id": "c1", "name": "WASD", "composite": ")" + composite + R"(", "parts": [)" + parts + "]}";
}

// %g rounds to six significant digits, so 0.3f widened to double still prints as "0.3". The
// expected log lines depend on that.
std::string Text(const InputValue& v) {
  char buf[64];
  if (v.vector) {
    std::snprintf(buf, sizeof buf, "(%g,%g)", static_cast<double>(v.v.x), static_cast<double>(v.v.y));
  } else {
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v.v.x));
  }
  return buf;
}

// Member order matters: `script` is initialised from `world`, and `asset`, which is built on the
// world, is destroyed before it.
struct ActionsTest : ::testing::Test {
  World world;
  // Input takes the backend through a unique_ptr; `script` is a borrowed reference for adding
  // events later.
  ScriptedInput& script = Input::Of(world).SetBackend(std::make_unique<ScriptedInput>());
  std::unique_ptr<InputActionAsset> asset;
  std::vector<std::string> log;

  // Replaces any earlier asset and returns the first action of the first map, which is the one
  // most tests look at. Further actions have to be fetched by name.
  InputAction& Build(const std::vector<std::string>& actions) {
    asset = std::make_unique<InputActionAsset>(world, Describe(actions));
    for (InputAction& a : *asset) Record(a);
    return *asset->actionMaps()[0]->actions()[0];
  }
  // Logs "<action> <phase> <value>" for every event.
  void Record(InputAction& a) {
    // Makes one callback per phase. Keeping the bare `phase` pointer is fine because it points at
    // a string literal, which lives as long as the program.
    auto write = [this](const char* phase) {
      return [this, phase](const InputAction::CallbackContext& c) {
        log.push_back(c.action().name() + " " + phase + " " + Text(Value(c)));
      };
    };
    a.started.Add(write("started"));
    a.performed.Add(write("performed"));
    a.canceled.Add(write("canceled"));
  }
  // A callback does not say which type its action carries, so this asks for a Vec2 first and takes
  // the std::logic_error as the sign of a scalar. The scalar goes into x with the vector flag off,
  // which makes Text print "0.3" and not "(0.3,0)".
  static InputValue Value(const InputAction::CallbackContext& c) {
    try {
      return {c.ReadValue<Vec2>(), true};
    } catch (const std::logic_error&) {
      return {Vec2(c.ReadValue<float>(), 0.0f), false};
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }
  // Swapping empties the log, so the next expectation sees new events alone.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

using Log = std::vector<std::string>;

TEST_F(ActionsTest, ValueStartsOnceReportsEveryChangeAndCancelsAtRest) {
  Build({Action("Throttle", "Value", Plain("<Gamepad>/rightTrigger"))});
  asset->Enable();
  // Frame 3 repeats 0.6 and must add nothing to the log; going back to 0 in frame 4 cancels.
  script.At(1).RightTrigger(0.3f).At(2).RightTrigger(0.6f).At(3).RightTrigger(0.6f).At(4).RightTrigger(0.0f);
  std::vector<bool> pressed;
  asset->FindAction("Throttle")->performed.Add(
      [&](const InputAction::CallbackContext& c) { pressed.push_back(c.ReadValueAsButton()); });
  Frames(4);
  EXPECT_EQ(Take(), (Log{"Throttle started 0.3", "Throttle performed 0.3", "Throttle performed 0.6",
                         "Throttle canceled 0"}));
  // One entry per performed call: 0.3 does not count as a press and 0.6 does, so the press point
  // lies between them.
  EXPECT_EQ(pressed, (std::vector<bool>{false, true}));
}

TEST_F(ActionsTest, ButtonReportsPressAndReleaseOnly) {
  InputAction& fire = Build({Action("Fire", "Button", Plain("<Keyboard>/space") + "," + Plain("<Gamepad>/buttonSouth"))});
  asset->Enable();
  // South is pressed while Space is still down and outlasts it, so the action stays held from
  // frame 1 until frame 4.
  script.At(1).KeyDown(KeyCode::Space).At(2).GamepadButtonDown(GamepadButton::South).At(3).KeyUp(KeyCode::Space)
      .At(4).GamepadButtonUp(GamepadButton::South);
  Frames(3);
  // The second control joining or one of two letting go changes nothing.
  EXPECT_EQ(Take(), (Log{"Fire started 1", "Fire performed 1"}));
  EXPECT_EQ(fire.phase(), InputActionPhase::Performed);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"Fire canceled 0"}));
  EXPECT_EQ(fire.ReadValue<float>(), 0.0f);
}

TEST_F(ActionsTest, ControlsHeldWhenTheMapIsEnabled) {
  // Only a value action with the initial-state check reports a held control at once; the
  // others wait for its next change or press.
  Build({Action("Checked", "Value", Plain("<Keyboard>/k"), true), Action("Unchecked", "Value", Plain("<Keyboard>/k")),
         Action("Press", "Button", Plain("<Keyboard>/k"))});
  // K goes down before the asset is enabled, is released in frame 3 and pressed afresh in frame 4.
  script.At(1).KeyDown(KeyCode::K).At(3).KeyUp(KeyCode::K).At(4).KeyDown(KeyCode::K);
  Frames(1);
  asset->Enable();
  // No frame has run since Enable, so the initial-state events come from the Enable call itself.
  EXPECT_EQ(Take(), (Log{"Checked started 1", "Checked performed 1"}));
  Frames(2);
  // The two other actions had not started, so the release gives them nothing to cancel.
  EXPECT_EQ(Take(), (Log{"Checked canceled 0"}));
  Frames(1);
  EXPECT_EQ(Take(), (Log{"Checked started 1", "Checked performed 1", "Unchecked started 1", "Unchecked performed 1",
                         "Press started 1", "Press performed 1"}));
}

TEST_F(ActionsTest, PassThroughReportsEveryChangeOfEachControl) {
  Build({Action("Look", "PassThrough", Plain("<Mouse>/delta") + "," + Plain("<Gamepad>/rightStick", "ScaleVector2(x=5,y=5)"))});
  asset->Enable();
  // Frame 2 repeats the mouse delta, which is no change, while the stick reports (0.2,-0.1) scaled
  // by 5 as (1,-0.5). Frame 3 has no mouse motion, so the delta falls back to (0,0); frame 4
  // brings the second (0,0) from the stick.
  script.At(1).MouseMotion({3, -1}).At(2).MouseMotion({3, -1}).RightStick({0.2f, -0.1f}).At(4).RightStick({0, 0});
  Frames(4);
  EXPECT_EQ(Take(), (Log{"Look performed (3,-1)", "Look performed (1,-0.5)", "Look performed (0,0)",
                         "Look performed (0,0)"}));
}

// Readers that treat a delta and a held stick differently (a camera's look) tell them apart
// by the reporting control's device.
TEST_F(ActionsTest, ContextsNameTheDeviceOfTheReportingControl) {
  InputAction& look =
      Build({Action("Look", "PassThrough", Plain("<Mouse>/delta") + "," + Plain("<Gamepad>/rightStick")),
             Action("Move", "Value", Plain("<Gamepad>/leftStick") + "," + Wasd("2DVector(mode=1)"))});
  InputAction& move = *asset->FindAction("Move");
  std::vector<std::string> devices;
  auto record = [&devices](const InputAction::CallbackContext& c) {
    // Indexed by the enum's numeric value, so the names must stay in the order of the InputDevice
    // enumerators.
    const char* names[] = {"Keyboard", "Mouse", "Gamepad"};
    devices.push_back(c.action().name() + " " + (c.device() ? names[static_cast<int>(*c.device())] : "none"));
  };
  for (InputAction* a : {&look, &move}) {
    a->performed.Add(record);
    a->canceled.Add(record);
  }
  asset->Enable();
  script.At(1).MouseMotion({3, 0}).At(2).RightStick({0.5f, 0}).At(3).KeyDown(KeyCode::D).At(4).KeyUp(KeyCode::D);
  Frames(4);
  // The second "Look Mouse" is the delta dropping to zero in frame 2, ahead of the stick's report
  // in the same frame. The cancel in frame 4 names no device, because no control drives Move any
  // more.
  EXPECT_EQ(devices, (std::vector<std::string>{"Look Mouse", "Look Mouse", "Look Gamepad", "Move Keyboard",
                                               "Move none"}));
}

// One row of the table below: `input` adds events to the frame the test has already selected, and
// `expected` is the action's value after that frame.
struct VectorCase {
  const char* name;
  std::string binding;
  std::function<void(ScriptedInput&)> input;
  Vec2 expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name when a case fails.
void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }

class ActionVectors : public ActionsTest, public ::testing::WithParamInterface<VectorCase> {};

TEST_P(ActionVectors, ProcessorsAndCompositeShapeTheValue) {
  InputAction& move = Build({Action("Move", "Value", GetParam().binding)});
  asset->Enable();
  // Selects frame 1 and leaves it current, so the row's function can add events without naming a
  // frame.
  script.At(1);
  GetParam().input(script);
  Frames(1);
  const Vec2 v = move.ReadValue<Vec2>();
  EXPECT_NEAR(v.x, GetParam().expected.x, 1e-6f);
  EXPECT_NEAR(v.y, GetParam().expected.y, 1e-6f);
}

// The key list is captured by value because the returned function runs long after the argument is
// gone.
auto Keys(std::vector<KeyCode> keys) {
  return [keys](ScriptedInput& s) {
    for (KeyCode k : keys) s.KeyDown(k);
  };
}
auto Stick(Vec2 v) {
  return [v](ScriptedInput& s) { s.LeftStick(v); };
}
const std::string kDeadzone = Plain("<Gamepad>/leftStick", "StickDeadzone");

// The dead zone maps a stick's length, not its axes: 0.5 becomes (0.5 - 0.125) / 0.8 = 0.46875.
// The stick (0.3,-0.4) also has length 0.5, so its direction (0.6,-0.8) is multiplied by the same
// 0.46875. In ProcessorsRunInOrder, 0.2 is first halved to 0.1, which falls inside the dead zone
// and gives 0; the other order would leave about 0.047. In OppositeKeysCancel, W and S sum to zero
// and leave A.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionVectors,
    ::testing::Values(
        VectorCase{"DiagonalKeepsItsLength", Wasd("2DVector(mode=1)"), Keys({KeyCode::W, KeyCode::D}), {1, 1}},
        VectorCase{"OppositeKeysCancel", Wasd("2DVector(mode=1)"), Keys({KeyCode::W, KeyCode::S, KeyCode::A}), {-1, 0}},
        VectorCase{"NormalisedMode", Wasd("2DVector"), Keys({KeyCode::S, KeyCode::A}), {-0.70710678f, -0.70710678f}},
        VectorCase{"InsideTheDeadZone", kDeadzone, Stick({0.1f, 0.0f}), {0, 0}},
        VectorCase{"HalfwayRescaled", kDeadzone, Stick({0.0f, 0.5f}), {0, 0.375f / 0.8f}},
        VectorCase{"RescaledKeepingDirection", kDeadzone, Stick({0.3f, -0.4f}), {0.6f * 0.46875f, -0.8f * 0.46875f}},
        VectorCase{"PastTheOuterBound", kDeadzone, Stick({0.0f, -0.95f}), {0, -1}},
        VectorCase{"ScaledPerAxis", Plain("<Gamepad>/rightStick", "ScaleVector2(x=2,y=-3)"),
                   [](ScriptedInput& s) { s.RightStick({0.25f, 0.5f}); }, {0.5f, -1.5f}},
        VectorCase{"ProcessorsRunInOrder", Plain("<Gamepad>/leftStick", "ScaleVector2(x=0.5,y=0.5);StickDeadzone"),
                   Stick({0.0f, 0.2f}), {0, 0}}),
    [](const ::testing::TestParamInfo<VectorCase>& p) { return std::string(p.param.name); });

TEST_F(ActionsTest, TheStrongestControlDrivesAValue) {
  InputAction& move = Build({Action("Move", "Value", kDeadzone + "," + Wasd("2DVector(mode=1)"))});
  asset->Enable();
  // The stick gives a length of 0.46875 and D gives 1, so the key takes over in frame 2 and the
  // stick, still held, gets the action back in frame 3.
  script.At(1).LeftStick({0.0f, 0.5f}).At(2).KeyDown(KeyCode::D).At(3).KeyUp(KeyCode::D);
  Frames(1);
  EXPECT_NEAR(move.ReadValue<Vec2>().y, 0.46875f, 1e-6f);
  Frames(1);
  EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(1, 0));
  Frames(1);  // back to the stick, without a cancel between
  EXPECT_NEAR(move.ReadValue<Vec2>().y, 0.46875f, 1e-6f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Move canceled (0,0)"), 0);
}

TEST_F(ActionsTest, BindingMaskAndDevicesChooseTheLiveBindings) {
  InputAction& fire = Build({Action("Fire", "Button",
                                    Plain("<Keyboard>/space", "", "Keys") + "," + Plain("<Gamepad>/buttonSouth", "", "Pad") +
                                        "," + Plain("<Keyboard>/escape", "", "Pad;Keys"))});
  asset->Enable();
  // Presses in the next frame and releases in the one after, telling whether the press reached the
  // action. Frames are counted from the current one because an event for a frame already polled
  // would not play. The release leaves the action at rest for the next probe.
  auto pressed_by = [&](std::function<void(ScriptedInput&)> press, std::function<void(ScriptedInput&)> release) {
    script.At(world.time().frameCount() + 1);
    press(script);
    Frames(1);
    const bool on = fire.phase() == InputActionPhase::Performed;
    script.At(world.time().frameCount() + 1);
    release(script);
    Frames(1);
    return on;
  };
  auto space = [&] {
    return pressed_by([](ScriptedInput& s) { s.KeyDown(KeyCode::Space); }, [](ScriptedInput& s) { s.KeyUp(KeyCode::Space); });
  };
  auto south = [&] {
    return pressed_by([](ScriptedInput& s) { s.GamepadButtonDown(GamepadButton::South); },
                      [](ScriptedInput& s) { s.GamepadButtonUp(GamepadButton::South); });
  };
  auto escape = [&] {
    return pressed_by([](ScriptedInput& s) { s.KeyDown(KeyCode::Escape); },
                      [](ScriptedInput& s) { s.KeyUp(KeyCode::Escape); });
  };
  EXPECT_TRUE(space() && south() && escape());
  // Space belongs to "Keys" alone and goes dead. Escape stays live because its groups are a list,
  // "Pad;Keys", and one match is enough.
  asset->SetBindingMask(InputBinding::MaskByGroup("Pad"));
  EXPECT_FALSE(space());
  EXPECT_TRUE(south() && escape());
  // The mask is lifted first, so what follows shows the effect of the device list alone.
  asset->SetBindingMask(std::nullopt);
  asset->SetDevices(std::vector<InputDevice>{InputDevice::Keyboard});
  EXPECT_TRUE(space() && escape());
  EXPECT_FALSE(south());

  InputAction* owner = nullptr;
  InputBinding mask;
  mask.path = "<Keyboard>/escape";
  mask.groups = "Pad";
  // Path and group must both match: the gamepad binding is in "Pad" too but has another path, so
  // the answer is the third binding, index 2.
  EXPECT_EQ(asset->FindBinding(mask, owner), 2);
  EXPECT_EQ(owner, &fire);
  mask.groups = "Mouse";
  EXPECT_EQ(asset->FindBinding(mask, owner), -1);
  // A failed search clears `owner`; it does not keep the action found before.
  EXPECT_EQ(owner, nullptr);
}

TEST_F(ActionsTest, DisablingCancelsWhatIsInProgress) {
  // Idle is never pressed, so disabling the map must log nothing for it.
  InputAction& move = Build({Action("Move", "Value", Wasd("2DVector(mode=1)")), Action("Idle", "Button", Plain("<Keyboard>/x"))});
  asset->Enable();
  script.At(1).KeyDown(KeyCode::W);
  Frames(1);
  Take();
  asset->actionMaps()[0]->Disable();
  // The cancel is raised inside Disable, without waiting for a frame, and already carries the rest
  // value.
  EXPECT_EQ(Take(), (Log{"Move canceled (0,0)"}));
  EXPECT_FALSE(move.enabled());
  EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0.0f));
  // W is still held in the script during these frames.
  Frames(2);  // nothing while disabled
  EXPECT_TRUE(log.empty());
}

TEST_F(ActionsTest, LookupsByNameIdAndMap) {
  Build({Action("Move", "Value", Wasd("2DVector(mode=1)")), Action("Fire", "Button", Plain("<Keyboard>/space"))});
  InputActionMap& map = *asset->actionMaps()[0];
  InputAction* fire = map.actions()[1].get();
  // Names match without regard to case; the next two lines find the same action by id and by
  // "map/action".
  EXPECT_EQ(asset->FindAction("fire"), fire);
  EXPECT_EQ(asset->FindAction("id-Fire"), fire);
  EXPECT_EQ(asset->FindAction("M/Fire"), fire);
  EXPECT_EQ(map.FindAction("Fire"), fire);
  EXPECT_EQ(asset->FindActionMap("map-1"), &map);
  EXPECT_EQ(asset->FindAction("Jump"), nullptr);
  // The action name exists, but the map in front of the slash does not, so there is no fallback to
  // the bare name.
  EXPECT_EQ(asset->FindAction("Other/Fire"), nullptr);
  EXPECT_EQ(asset->FindActionMap("Other"), nullptr);
  // Passing true turns a miss from a null result into an exception.
  EXPECT_THROW(asset->FindAction("Jump", true), std::invalid_argument);
  EXPECT_THROW(map.FindAction("Jump", true), std::invalid_argument);
  EXPECT_THROW(asset->FindActionMap("Other", true), std::invalid_argument);
  EXPECT_TRUE(asset->Contains(*fire));
  // The second asset has an action with the same name and id, so Contains has to go by the object
  // itself.
  InputActionAsset other(world, Describe({Action("Fire", "Button", Plain("<Keyboard>/space"))}));
  EXPECT_FALSE(asset->Contains(*other.FindAction("Fire")));

  std::vector<std::string> names;
  for (const InputAction& a : *asset) names.push_back(a.name());
  EXPECT_EQ(names, (std::vector<std::string>{"Move", "Fire"}));
  // The composite comes first, then its parts, then the next action's bindings.
  ASSERT_EQ(asset->bindings().size(), 6u);
  // Index 0 is the composite, 1 to 4 are up, down, left and right, and 5 is Fire's key, which
  // makes six.
  EXPECT_TRUE(asset->bindings()[0].isComposite);
  EXPECT_TRUE(asset->bindings()[4].isPartOfComposite);
  EXPECT_EQ(asset->bindings()[4].name, "right");
  EXPECT_EQ(fire->bindings().size(), 1u);
  EXPECT_EQ(fire->bindings()[0].action, "Fire");
  EXPECT_EQ(asset->FindControlSchemeIndex("Pad"), 0);
  EXPECT_EQ(asset->FindControlSchemeIndex("Touch"), -1);
}

TEST_F(ActionsTest, ABadDescriptionIsRefused) {
  // Each entry has one fault: broken JSON, a missing id, an unknown key, device or processor, a
  // parameter that is no number, an unknown composite mode and an unknown action kind.
  const std::string bad[] = {
      "{not json",
      R"({"maps": [{"name": "M"}]})",  // no id
      Describe({Action("A", "Value", Plain("<Keyboard>/notAKey"))}),
      Describe({Action("A", "Value", Plain("<Joystick>/trigger"))}),
      Describe({Action("A", "Value", Plain("<Gamepad>/leftStick", "Invert"))}),
      Describe({Action("A", "Value", Plain("<Gamepad>/leftStick", "ScaleVector2(x=abc)"))}),
      Describe({Action("A", "Value", Wasd("2DVector(mode=7)"))}),
      Describe({Action("A", "Hold", Plain("<Keyboard>/k"))}),
  };
  // The parentheses around the braced construction keep the macro from splitting its arguments at
  // the comma.
  for (const std::string& text : bad) EXPECT_THROW((InputActionAsset{world, text}), std::invalid_argument) << text;
}

TEST_F(ActionsTest, ADisposedAssetGoesQuiet) {
  Build({Action("Fire", "Button", Plain("<Keyboard>/space"))});
  asset->Enable();
  // The press in frame 4 would start Fire again if the disposed asset were still listening.
  script.At(1).KeyDown(KeyCode::Space).At(3).KeyUp(KeyCode::Space).At(4).KeyDown(KeyCode::Space);
  Frames(1);
  asset->Dispose();
  // Dispose cancels the held action at once; no frame runs between it and this check.
  EXPECT_EQ(Take(), (Log{"Fire started 1", "Fire performed 1", "Fire canceled 0"}));
  // Enabling after Dispose has no effect: it neither throws nor turns the map on.
  asset->Enable();
  Frames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(asset->actionMaps()[0]->enabled());
}

}  // namespace
}  // namespace platform
