/*
 * Builds the input asset from a JSON description embedded below, then caches pointers to its maps
 * and actions so that the typed wrappers need no lookup by name. The asset owns what those
 * pointers refer to, so they are valid only as long as it lives. A listener registered through a
 * map wrapper goes into a list held by the PlayerControls object and is hooked to three events of
 * each action in that map. One Hooks overload per map supplies the action and operation pairs for
 * both adding and removing, so the two mirror each other.
 */
#include "climbing/player_controls.hpp"

#include <algorithm>
#include <array>

namespace Climbing {

using platform::InputAction;

std::string_view PlayerControls::Description() {
  // The map, action and scheme names in this text are the keys the constructor and the scheme
  // getters search for, so a rename here must be repeated there. The literal has static storage,
  // so the returned view stays valid for the whole run.
  static constexpr std::string_view kDescription = R"json({
  "name": "PlayerControls",
  "maps": [
    {
      "name": "Camera",
      "id": "31a8746a-d3cb-4f9f-aed0-9f1ded427b10",
      "actions": [
        {
          "name": "CameraLook", "id": "2aa33cbc-2083-4710-8c09-b35e10c32a25",
          "kind": "PassThrough", "controlType": "Vector2", "initialStateCheck": false,
          "bindings": [
            {"id": "bc6bb1f6-58c5-4dfb-a1e4-b0a77e1174ca", "path": "<Mouse>/delta", "groups": "Keyboard n Mouse"},
            {"id": "bd7bc934-e78b-4dce-97ad-dd152db9a363", "path": "<Gamepad>/rightStick",
             "processors": "ScaleVector2(x=5,y=5)", "groups": "Gamepad"}
          ]
        }
      ]
    },
    {
      "name": "Player",
      "id": "115194f8-47f9-45f4-bd91-598d96195b56",
      "actions": [
        {
          "name": "Movement", "id": "c5c86863-c50c-4480-a09b-be401e19646d",
          "kind": "Value", "controlType": "Vector2", "initialStateCheck": true,
          "bindings": [
            {"id": "efd9f2e0-dbdc-40a8-b53b-45506c899f8c", "path": "<Gamepad>/leftStick",
             "processors": "StickDeadzone", "groups": "Gamepad"},
            {"id": "3b43c766-738d-4680-b6c2-d4a615807745", "name": "WASD", "composite": "2DVector(mode=1)",
             "parts": [
               {"part": "up", "id": "9ae8ad73-0699-4b2f-a3e0-a7e5ab9f019a", "path": "<Keyboard>/w", "groups": "Keyboard n Mouse"},
               {"part": "down", "id": "c9323b8d-e5cb-43f1-977c-da2001d99dd1", "path": "<Keyboard>/s", "groups": "Keyboard n Mouse"},
               {"part": "left", "id": "cc74d534-69b8-4450-b208-1fecd92e39ff", "path": "<Keyboard>/a", "groups": "Keyboard n Mouse"},
               {"part": "right", "id": "a9ccba54-ed1a-43b0-aa70-cbe184905345", "path": "<Keyboard>/d", "groups": "Keyboard n Mouse"}
             ]}
          ]
        },
        {
          "name": "Run", "id": "3bccd3d2-6166-42ff-b89f-8fb99f6b2563",
          "kind": "Value", "controlType": "Touch", "initialStateCheck": true,
          "bindings": [
            {"id": "ab93888d-0f3b-4ad7-888f-6f97e7966484", "path": "<Gamepad>/rightTrigger", "groups": "Gamepad"},
            {"id": "1192465a-8c6a-4b3b-acd5-222cfea23cbe", "path": "<Keyboard>/shift", "groups": "Keyboard n Mouse"}
          ]
        },
        {
          "name": "Drop", "id": "fd01d2d1-9d78-43d1-aee5-1014fc9cfbe5",
          "kind": "Button", "controlType": "Button", "initialStateCheck": false,
          "bindings": [
            {"id": "2aab45b5-1f0a-4833-8f70-66c61f6afe26", "path": "<Keyboard>/c", "groups": "Keyboard n Mouse"},
            {"id": "a445f2f8-3088-4532-ad81-ef64b9036b48", "path": "<Gamepad>/buttonEast", "groups": "Gamepad"}
          ]
        },
        {
          "name": "Jump", "id": "6405696b-0d0a-4203-8ac6-740e83ea8876",
          "kind": "Button", "controlType": "Button", "initialStateCheck": false,
          "bindings": [
            {"id": "acca23ca-37c1-47d8-b437-4e82db4cc1db", "path": "<Keyboard>/space", "groups": "Keyboard n Mouse"},
            {"id": "d5d575de-76a1-4ea9-9292-64089cb3ab9a", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad"}
          ]
        }
      ]
    },
    {
      "name": "GameManager",
      "id": "54b7d555-75ed-45cc-b497-fcceeadae70c",
      "actions": [
        {
          "name": "Exit", "id": "04394d49-2d8b-4f21-9c20-450755cd1205",
          "kind": "Button", "controlType": "Button", "initialStateCheck": false,
          "bindings": [
            {"id": "5a9a8d29-ada1-4b25-ac52-c3e1bf66710c", "path": "<Keyboard>/escape", "groups": "Gamepad;Keyboard n Mouse"}
          ]
        }
      ]
    }
  ],
  "controlSchemes": [
    {"name": "Keyboard n Mouse", "bindingGroup": "Keyboard n Mouse",
     "devices": [{"path": "<Keyboard>", "optional": false}, {"path": "<Mouse>", "optional": false}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"path": "<Gamepad>", "optional": false}]}
  ]
})json";
  return kDescription;
}

// The asset is built in the initializer list because each lookup in the body goes through it. A
// map has to be found before its actions. Passing true turns a misspelt or absent name into an
// exception here, rather than a null pointer dereferenced later by a wrapper.
PlayerControls::PlayerControls(platform::World& world)
    : asset_(std::make_unique<platform::InputActionAsset>(world, Description())) {
  m_Camera = asset_->FindActionMap("Camera", true);
  m_Camera_CameraLook = m_Camera->FindAction("CameraLook", true);
  m_Player = asset_->FindActionMap("Player", true);
  m_Player_Movement = m_Player->FindAction("Movement", true);
  m_Player_Run = m_Player->FindAction("Run", true);
  m_Player_Drop = m_Player->FindAction("Drop", true);
  m_Player_Jump = m_Player->FindAction("Jump", true);
  m_GameManager = asset_->FindActionMap("GameManager", true);
  m_GameManager_Exit = m_GameManager->FindAction("Exit", true);
}

namespace {

// One action and the interface operation that hears its three events.
template <class I>
struct Hook {
  InputAction* action;
  // A pointer to a pure virtual member: calling through it dispatches to the listener's own
  // override.
  void (I::*op)(const PlayerControls::CallbackContext&);
};

// Adds or removes one listener on every event of every hook. The four player actions with three
// events each make twelve subscriptions. Removal must pass the same instance and operation pair
// that was added, which is why one function serves both directions.
template <class I, std::size_t N>
void Subscribe(I& instance, const std::array<Hook<I>, N>& hooks, bool subscribe) {
  for (const Hook<I>& h : hooks) {
    for (auto* e : {&h.action->started, &h.action->performed, &h.action->canceled}) {
      if (subscribe) {
        e->Add(instance, h.op);
      } else {
        e->Remove(instance, h.op);
      }
    }
  }
}

// Keeps the list and the subscriptions in step: one entry stands for exactly one full set of
// subscriptions. The list stores bare pointers and does not own the listeners, so a listener has
// to be removed before it is destroyed.
template <class I, std::size_t N>
void AddTo(std::vector<I*>& list, I* instance, const std::array<Hook<I>, N>& hooks) {
  if (instance == nullptr || std::find(list.begin(), list.end(), instance) != list.end()) return;
  list.push_back(instance);
  Subscribe(*instance, hooks, true);
}

// An instance that is not listed, null included, changes nothing. Erasing a single entry is enough
// because AddTo does not let duplicates in.
template <class I, std::size_t N>
void RemoveFrom(std::vector<I*>& list, I* instance, const std::array<Hook<I>, N>& hooks) {
  auto it = std::find(list.begin(), list.end(), instance);
  if (it == list.end()) return;
  list.erase(it);
  Subscribe(*instance, hooks, false);
}

template <class I, std::size_t N>
void SetTo(std::vector<I*>& list, I* instance, const std::array<Hook<I>, N>& hooks) {
  // Unsubscribing has to come before the clear, since the list is the only record here of who is
  // subscribed. As the list is empty when AddTo searches it, an instance that was already
  // registered is accepted again and ends up subscribed once.
  for (I* registered : list) Subscribe(*registered, hooks, false);
  list.clear();
  AddTo(list, instance, hooks);
}

// The wrapper's type selects the overload. The action addresses come from references into the
// asset, so the table may outlive the temporary wrapper it was made from.
std::array<Hook<PlayerControls::ICameraActions>, 1> Hooks(const PlayerControls::CameraActions& w) {
  using I = PlayerControls::ICameraActions;
  return {{{&w.CameraLook(), &I::OnCameraLook}}};
}
std::array<Hook<PlayerControls::IPlayerActions>, 4> Hooks(const PlayerControls::PlayerActions& w) {
  using I = PlayerControls::IPlayerActions;
  // A new player action needs an entry here and a larger array size in the return type, or its
  // events reach no listener.
  return {{{&w.Movement(), &I::OnMovement}, {&w.Run(), &I::OnRun}, {&w.Drop(), &I::OnDrop}, {&w.Jump(), &I::OnJump}}};
}
std::array<Hook<PlayerControls::IGameManagerActions>, 1> Hooks(const PlayerControls::GameManagerActions& w) {
  using I = PlayerControls::IGameManagerActions;
  return {{{&w.Exit(), &I::OnExit}}};
}

}  // namespace

template <class Self, class I>
void PlayerControls::MapActions<Self, I>::AddCallbacks(I* instance) const {
  // The wrapper is a throwaway value holding just the owner pointer, so the list is fetched from
  // the owner and survives between calls to Player() or Camera(). The cast down to Self is valid
  // because each wrapper derives from MapActions of itself, and it lets overload resolution find
  // the right Hooks.
  AddTo(Self::Callbacks(*m_Wrapper), instance, Hooks(static_cast<const Self&>(*this)));
}
template <class Self, class I>
void PlayerControls::MapActions<Self, I>::RemoveCallbacks(I* instance) const {
  RemoveFrom(Self::Callbacks(*m_Wrapper), instance, Hooks(static_cast<const Self&>(*this)));
}
template <class Self, class I>
void PlayerControls::MapActions<Self, I>::SetCallbacks(I* instance) const {
  SetTo(Self::Callbacks(*m_Wrapper), instance, Hooks(static_cast<const Self&>(*this)));
}

// The header only declares the three callback methods, so other source files link against these
// instantiations. A new map wrapper needs its own line here.
template struct PlayerControls::MapActions<PlayerControls::CameraActions, PlayerControls::ICameraActions>;
template struct PlayerControls::MapActions<PlayerControls::PlayerActions, PlayerControls::IPlayerActions>;
template struct PlayerControls::MapActions<PlayerControls::GameManagerActions, PlayerControls::IGameManagerActions>;

const platform::InputControlScheme& PlayerControls::KeyboardnMouseScheme() {
  // An index of -1 means not looked up yet. If the search itself yields -1, the cast below makes
  // it a huge index and at() throws std::out_of_range; the search is then repeated on the next
  // call.
  if (m_KeyboardnMouseSchemeIndex == -1) m_KeyboardnMouseSchemeIndex = asset_->FindControlSchemeIndex("Keyboard n Mouse");
  return asset_->controlSchemes().at(static_cast<std::size_t>(m_KeyboardnMouseSchemeIndex));
}

const platform::InputControlScheme& PlayerControls::GamepadScheme() {
  if (m_GamepadSchemeIndex == -1) m_GamepadSchemeIndex = asset_->FindControlSchemeIndex("Gamepad");
  return asset_->controlSchemes().at(static_cast<std::size_t>(m_GamepadSchemeIndex));
}

}  // namespace Climbing
