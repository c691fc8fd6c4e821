#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/input/actions.hpp"

namespace Climbing {

// The character's controls: the "PlayerControls" asset, built from the description this
// program carries, with typed access to its maps and actions.
class PlayerControls {
 public:
  using CallbackContext = platform::InputAction::CallbackContext;

  struct ICameraActions {
    virtual ~ICameraActions() = default;
    virtual void OnCameraLook(const CallbackContext& context) = 0;
  };
  struct IPlayerActions {
    virtual ~IPlayerActions() = default;
    virtual void OnMovement(const CallbackContext& context) = 0;
    virtual void OnRun(const CallbackContext& context) = 0;
    virtual void OnDrop(const CallbackContext& context) = 0;
    virtual void OnJump(const CallbackContext& context) = 0;
  };
  struct IGameManagerActions {
    virtual ~IGameManagerActions() = default;
    virtual void OnExit(const CallbackContext& context) = 0;
  };

  // The map wrappers hold only the owning controls; Self names its map and callback list.
  template <class Self, class I>
  struct MapActions {
    PlayerControls* m_Wrapper;
    platform::InputActionMap& Get() const { return Self::Map(*m_Wrapper); }
    operator platform::InputActionMap&() const { return Get(); }
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().enabled(); }
    // Ignores null and an instance already listed; else subscribes its operations to the
    // started, performed and canceled events of each action, in action order.
    void AddCallbacks(I* instance) const;
    void RemoveCallbacks(I* instance) const;
    // Drops every listed instance, then adds this one (null clears all).
    void SetCallbacks(I* instance) const;
  };
  struct CameraActions : MapActions<CameraActions, ICameraActions> {
    platform::InputAction& CameraLook() const { return *m_Wrapper->m_Camera_CameraLook; }
    static platform::InputActionMap& Map(PlayerControls& c) { return *c.m_Camera; }
    static std::vector<ICameraActions*>& Callbacks(PlayerControls& c) { return c.m_CameraActionsCallbackInterfaces; }
  };
  struct PlayerActions : MapActions<PlayerActions, IPlayerActions> {
    platform::InputAction& Movement() const { return *m_Wrapper->m_Player_Movement; }
    platform::InputAction& Run() const { return *m_Wrapper->m_Player_Run; }
    platform::InputAction& Drop() const { return *m_Wrapper->m_Player_Drop; }
    platform::InputAction& Jump() const { return *m_Wrapper->m_Player_Jump; }
    static platform::InputActionMap& Map(PlayerControls& c) { return *c.m_Player; }
    static std::vector<IPlayerActions*>& Callbacks(PlayerControls& c) { return c.m_PlayerActionsCallbackInterfaces; }
  };
  struct GameManagerActions : MapActions<GameManagerActions, IGameManagerActions> {
    platform::InputAction& Exit() const { return *m_Wrapper->m_GameManager_Exit; }
    static platform::InputActionMap& Map(PlayerControls& c) { return *c.m_GameManager; }
    static std::vector<IGameManagerActions*>& Callbacks(PlayerControls& c) {
      return c.m_GameManagerActionsCallbackInterfaces;
    }
  };

  // Reads the devices of `world`. Throws std::invalid_argument when a map or action it looks
  // up is missing from the description.
  explicit PlayerControls(platform::World& world);
  PlayerControls(const PlayerControls&) = delete;
  PlayerControls& operator=(const PlayerControls&) = delete;

  // The description the asset is built from.
  static std::string_view Description();

  platform::InputActionAsset& asset() const { return *asset_; }

  // ---- Passed to the asset ------------------------------------------------------------------
  const std::optional<platform::InputBinding>& bindingMask() const { return asset_->bindingMask(); }
  void SetBindingMask(std::optional<platform::InputBinding> mask) { asset_->SetBindingMask(std::move(mask)); }
  const std::optional<std::vector<platform::InputDevice>>& devices() const { return asset_->devices(); }
  void SetDevices(std::optional<std::vector<platform::InputDevice>> d) { asset_->SetDevices(std::move(d)); }
  const std::vector<platform::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
  bool Contains(const platform::InputAction& action) const { return asset_->Contains(action); }
  platform::InputActionAsset::Iterator begin() const { return asset_->begin(); }
  platform::InputActionAsset::Iterator end() const { return asset_->end(); }
  void Enable() { asset_->Enable(); }
  void Disable() { asset_->Disable(); }
  std::span<const platform::InputBinding> bindings() const { return asset_->bindings(); }
  platform::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
    return asset_->FindAction(actionNameOrId, throwIfNotFound);
  }
  int FindBinding(const platform::InputBinding& bindingMask, platform::InputAction*& action) const {
    return asset_->FindBinding(bindingMask, action);
  }
  void Dispose() { asset_->Dispose(); }

  CameraActions Camera() { return CameraActions{{this}}; }
  PlayerActions Player() { return PlayerActions{{this}}; }
  GameManagerActions GameManager() { return GameManagerActions{{this}}; }

  // Looked up by name on first use.
  const platform::InputControlScheme& KeyboardnMouseScheme();
  const platform::InputControlScheme& GamepadScheme();

 private:
  std::unique_ptr<platform::InputActionAsset> asset_;

  platform::InputActionMap* m_Camera = nullptr;
  std::vector<ICameraActions*> m_CameraActionsCallbackInterfaces;
  platform::InputAction* m_Camera_CameraLook = nullptr;

  platform::InputActionMap* m_Player = nullptr;
  std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
  platform::InputAction* m_Player_Movement = nullptr;
  platform::InputAction* m_Player_Run = nullptr;
  platform::InputAction* m_Player_Drop = nullptr;
  platform::InputAction* m_Player_Jump = nullptr;

  platform::InputActionMap* m_GameManager = nullptr;
  std::vector<IGameManagerActions*> m_GameManagerActionsCallbackInterfaces;
  platform::InputAction* m_GameManager_Exit = nullptr;

  int m_KeyboardnMouseSchemeIndex = -1;
  int m_GamepadSchemeIndex = -1;
};

}  // namespace Climbing
