/*
 * Checks PlayerControls from its asset data up to live input. The first two tests read the maps,
 * actions, bindings and schemes and the ways to look them up. The others play key, mouse and stick
 * events through a scripted backend and watch which callbacks fire. Input is scheduled for a
 * coming frame and takes effect only as the world steps, so a test enables the controls, writes
 * the script and then calls Step once per scripted frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "climbing/player_controls.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace Climbing {
namespace {

using platform::InputAction;
using platform::InputActionType;
using platform::KeyCode;

// Member order matters: the backend is installed in the world's Input and the controls are built
// from that same world, so the world has to be constructed first and destroyed last. The backend's
// ownership passes to SetBackend, and `script` is just a reference for scheduling events.
struct PlayerControlsTest : ::testing::Test {
  platform::World world;
  platform::ScriptedInput& script =
      platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  PlayerControls controls{world};
};

TEST_F(PlayerControlsTest, TheAssetHoldsTheMapsActionsAndBindingsInOrder) {
  const platform::InputActionAsset& asset = controls.asset();
  EXPECT_EQ(asset.name(), "PlayerControls");
  std::vector<std::string> maps;
  for (const auto& m : asset.actionMaps()) maps.push_back(m->name());
  EXPECT_EQ(maps, (std::vector<std::string>{"Camera", "Player", "GameManager"}));

  // The expected actions in iteration order, which runs through the maps one after another. The
  // two Value actions are the ones that check their initial state; the buttons and the
  // pass-through look do not.
  struct ActionRow {
    std::string map, name;
    InputActionType kind;
    std::string controlType;
    bool check;
  };
  const ActionRow actions[] = {
      {"Camera", "CameraLook", InputActionType::PassThrough, "Vector2", false},
      {"Player", "Movement", InputActionType::Value, "Vector2", true},
      {"Player", "Run", InputActionType::Value, "Touch", true},
      {"Player", "Drop", InputActionType::Button, "Button", false},
      {"Player", "Jump", InputActionType::Button, "Button", false},
      {"GameManager", "Exit", InputActionType::Button, "Button", false},
  };
  std::size_t i = 0;
  for (const InputAction& a : controls) {
    // Stops before the table is read past its end if the asset has more actions than rows; the
    // count after the loop catches the opposite case, too few actions.
    ASSERT_LT(i, std::size(actions));
    const ActionRow& row = actions[i++];
    EXPECT_EQ(a.actionMap().name(), row.map);
    EXPECT_EQ(a.name(), row.name);
    EXPECT_EQ(a.type(), row.kind) << row.name;
    EXPECT_EQ(a.expectedControlType(), row.controlType) << row.name;
    EXPECT_EQ(a.initialStateCheck(), row.check) << row.name;
  }
  EXPECT_EQ(i, std::size(actions));

  struct BindingRow {
    std::string action, name, path, processors, groups;
    bool composite, part;
  };
  // Bindings form one flat list, so order carries meaning: the WASD composite comes directly
  // before its four parts. The composite row has no group of its own, while each part has the
  // keyboard group. Escape lists both groups in one string, separated by a semicolon.
  const BindingRow bindings[] = {
      {"CameraLook", "", "<Mouse>/delta", "", "Keyboard n Mouse", false, false},
      {"CameraLook", "", "<Gamepad>/rightStick", "ScaleVector2(x=5,y=5)", "Gamepad", false, false},
      {"Movement", "", "<Gamepad>/leftStick", "StickDeadzone", "Gamepad", false, false},
      {"Movement", "WASD", "2DVector(mode=1)", "", "", true, false},
      {"Movement", "up", "<Keyboard>/w", "", "Keyboard n Mouse", false, true},
      {"Movement", "down", "<Keyboard>/s", "", "Keyboard n Mouse", false, true},
      {"Movement", "left", "<Keyboard>/a", "", "Keyboard n Mouse", false, true},
      {"Movement", "right", "<Keyboard>/d", "", "Keyboard n Mouse", false, true},
      {"Run", "", "<Gamepad>/rightTrigger", "", "Gamepad", false, false},
      {"Run", "", "<Keyboard>/shift", "", "Keyboard n Mouse", false, false},
      {"Drop", "", "<Keyboard>/c", "", "Keyboard n Mouse", false, false},
      {"Drop", "", "<Gamepad>/buttonEast", "", "Gamepad", false, false},
      {"Jump", "", "<Keyboard>/space", "", "Keyboard n Mouse", false, false},
      {"Jump", "", "<Gamepad>/buttonSouth", "", "Gamepad", false, false},
      {"Exit", "", "<Keyboard>/escape", "", "Gamepad;Keyboard n Mouse", false, false},
  };
  // Fatal on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(controls.bindings().size(), std::size(bindings));
  for (std::size_t b = 0; b < std::size(bindings); ++b) {
    const platform::InputBinding& got = controls.bindings()[b];
    const BindingRow& row = bindings[b];
    EXPECT_EQ(got.action, row.action) << b;
    EXPECT_EQ(got.name, row.name) << b;
    EXPECT_EQ(got.path, row.path) << b;
    EXPECT_EQ(got.processors, row.processors) << b;
    EXPECT_EQ(got.groups, row.groups) << b;
    EXPECT_EQ(got.isComposite, row.composite) << b;
    EXPECT_EQ(got.isPartOfComposite, row.part) << b;
  }

  // Every map, action and binding has an id of its own.
  std::set<std::string> ids;
  for (const auto& m : asset.actionMaps()) ids.insert(m->id());
  for (const InputAction& a : controls) ids.insert(a.id());
  for (const platform::InputBinding& b : controls.bindings()) ids.insert(b.id);
  // The set drops duplicates, so two equal ids anywhere among the 3 maps, 6 actions and 15
  // bindings would leave fewer than 24. A single empty id would still count as distinct, hence the
  // separate check after it.
  EXPECT_EQ(ids.size(), 3u + 6u + 15u);
  EXPECT_EQ(ids.count(""), 0u);
}

TEST_F(PlayerControlsTest, SchemesAndTypedAccess) {
  const platform::InputControlScheme& keys = controls.KeyboardnMouseScheme();
  EXPECT_EQ(keys.name, "Keyboard n Mouse");
  EXPECT_EQ(keys.bindingGroup, "Keyboard n Mouse");
  ASSERT_EQ(keys.deviceRequirements.size(), 2u);
  EXPECT_EQ(keys.deviceRequirements[0].controlPath, "<Keyboard>");
  EXPECT_EQ(keys.deviceRequirements[1].controlPath, "<Mouse>");
  EXPECT_FALSE(keys.deviceRequirements[1].isOptional);
  const platform::InputControlScheme& pad = controls.GamepadScheme();
  EXPECT_EQ(pad.name, "Gamepad");
  ASSERT_EQ(pad.deviceRequirements.size(), 1u);
  // Compares addresses: a repeated call has to return the same scheme object, not an equal copy.
  EXPECT_EQ(&controls.GamepadScheme(), &pad);

  // An action is found by "map/action" or by its bare name, and the typed accessors lead to the
  // very same objects.
  EXPECT_EQ(&controls.Player().Jump(), controls.FindAction("Player/Jump"));
  EXPECT_EQ(&controls.Camera().CameraLook(), controls.FindAction("CameraLook"));
  EXPECT_EQ(&controls.GameManager().Exit(), controls.FindAction("Exit"));
  platform::InputActionMap& player = controls.Player();
  EXPECT_EQ(&player, &controls.Player().Get());
  EXPECT_EQ(controls.FindAction("Fly"), nullptr);
  // The second argument turns the null result for an unknown name into an exception.
  EXPECT_THROW(controls.FindAction("Fly", true), std::invalid_argument);

  // The Escape binding is found through either group.
  InputAction* owner = nullptr;
  for (const char* group : {"Gamepad", "Keyboard n Mouse"}) {
    platform::InputBinding mask = platform::InputBinding::MaskByGroup(group);
    mask.path = "<Keyboard>/escape";
    // The index counts within the owning action: Escape is fifteenth in the flat list but the
    // first binding of Exit, so the result is 0.
    EXPECT_EQ(controls.FindBinding(mask, owner), 0) << group;
    EXPECT_EQ(owner, &controls.GameManager().Exit()) << group;
  }

  // One map can be enabled without the others; Enable and Disable on the controls act on all the
  // maps.
  controls.Camera().Enable();
  EXPECT_TRUE(controls.Camera().enabled());
  EXPECT_FALSE(controls.Player().enabled());
  controls.Enable();
  EXPECT_TRUE(controls.Player().enabled() && controls.GameManager().enabled());
  controls.Disable();
  EXPECT_FALSE(controls.Camera().enabled());
}

TEST_F(PlayerControlsTest, EscapeStaysLiveWhicheverGroupTheBindingsAreNarrowedTo) {
  int exits = 0, jumps = 0;
  controls.GameManager().Exit().performed.Add([&](const PlayerControls::CallbackContext&) { ++exits; });
  controls.Player().Jump().performed.Add([&](const PlayerControls::CallbackContext&) { ++jumps; });
  controls.Enable();
  for (const char* group : {"Gamepad", "Keyboard n Mouse"}) {
    controls.SetBindingMask(platform::InputBinding::MaskByGroup(group));
    // Frames are counted from the current one, so the second pass schedules its keys after those
    // of the first. Both keys go down in the next frame and up in the one after, which is why two
    // steps follow.
    script.At(world.time().frameCount() + 1).KeyDown(KeyCode::Escape).KeyDown(KeyCode::Space).Then().KeyUp(
        KeyCode::Escape).KeyUp(KeyCode::Space);
    world.Step(0.02f);
    world.Step(0.02f);
  }
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(jumps, 1);  // Space is in the keyboard group only
}

TEST_F(PlayerControlsTest, CameraLookTakesTheMouseDeltaAndTheRightStickTimesFive) {
  std::vector<platform::Vec2> seen;
  controls.Camera().CameraLook().performed.Add(
      [&](const PlayerControls::CallbackContext& c) { seen.push_back(c.ReadValue<platform::Vec2>()); });
  controls.Camera().Enable();
  // No binding mask is set, so mouse and stick both drive the action. In frame 2 the mouse delta
  // falls back to zero and is reported before the stick, whose (0.2, -0.1) is scaled by 5 to (1,
  // -0.5).
  script.At(1).MouseMotion({12, -4}).At(2).RightStick({0.2f, -0.1f});
  world.Step(0.02f);
  world.Step(0.02f);
  ASSERT_EQ(seen.size(), 3u);  // the delta, the delta back to rest, the stick
  EXPECT_EQ(seen[0], platform::Vec2(12, -4));
  EXPECT_EQ(seen[1], platform::Vec2(0, 0));
  EXPECT_NEAR(seen[2].x, 1.0f, 1e-6f);
  EXPECT_NEAR(seen[2].y, -0.5f, 1e-6f);
}

// Logs each interface call with the phase it came in.
struct Listener : PlayerControls::IPlayerActions {
  std::string tag;
  // Not owned, and must be set before any callback arrives, since Write dereferences it unchecked.
  // Listeners sharing one log make the order of calls between them visible.
  std::vector<std::string>* log = nullptr;
  void Write(const char* op, const PlayerControls::CallbackContext& c) {
    const char* phase = c.started() ? "started" : c.performed() ? "performed" : "canceled";
    log->push_back(tag + " " + op + " " + phase);
  }
  void OnMovement(const PlayerControls::CallbackContext& c) override { Write("Movement", c); }
  void OnRun(const PlayerControls::CallbackContext& c) override { Write("Run", c); }
  void OnDrop(const PlayerControls::CallbackContext& c) override { Write("Drop", c); }
  void OnJump(const PlayerControls::CallbackContext& c) override { Write("Jump", c); }
};

TEST_F(PlayerControlsTest, CallbackInterfacesHearAllThreeEvents) {
  std::vector<std::string> log;
  Listener first, second;
  first.tag = "first";
  second.tag = "second";
  first.log = second.log = &log;
  PlayerControls::PlayerActions player = controls.Player();
  player.AddCallbacks(&first);
  player.AddCallbacks(&first);  // once only
  // A null listener is ignored here, whereas passing null to SetCallbacks further down removes the
  // listeners.
  player.AddCallbacks(nullptr);
  player.AddCallbacks(&second);
  player.Enable();
  auto press_jump = [&] {
    script.At(world.time().frameCount() + 1).KeyDown(KeyCode::Space).Then().KeyUp(KeyCode::Space);
    world.Step(0.02f);
    world.Step(0.02f);
  };
  press_jump();
  // Six entries, two listeners times three phases: a second registration of `first` would add
  // more. Each phase reaches the listeners in the order they were added before the next phase
  // begins.
  EXPECT_EQ(log, (std::vector<std::string>{"first Jump started", "second Jump started", "first Jump performed",
                                           "second Jump performed", "first Jump canceled", "second Jump canceled"}));
  log.clear();
  // Removal has to detach all three events, or a stray phase from `first` would still show up in
  // the log.
  player.RemoveCallbacks(&first);
  press_jump();
  EXPECT_EQ(log, (std::vector<std::string>{"second Jump started", "second Jump performed", "second Jump canceled"}));
  log.clear();
  player.SetCallbacks(&first);  // replaces second
  press_jump();
  EXPECT_EQ(log, (std::vector<std::string>{"first Jump started", "first Jump performed", "first Jump canceled"}));
  log.clear();
  player.SetCallbacks(nullptr);
  press_jump();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace Climbing
