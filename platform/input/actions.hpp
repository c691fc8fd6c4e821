#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/world.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Input;
class InputAction;
class InputActionAsset;
class InputActionMap;
class InputActionSystem;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };
enum class InputDevice { Keyboard, Mouse, Gamepad };

// What a control reads: a 2D vector (sticks, the mouse delta, a 2D composite) or one float in
// x (keys and buttons 0 or 1, triggers 0..1).
struct InputValue {
  Vec2 v{0.0f};
  bool vector = false;
  float magnitude() const;
  bool operator==(const InputValue&) const = default;
};

// One binding as the asset lists it. A composite binding is followed by its parts.
struct InputBinding {
  std::string id;
  std::string name;        // a composite's name ("WASD") or a part's ("up")
  std::string path;        // a control path ("<Keyboard>/w") or a composite ("2DVector(mode=1)")
  std::string processors;  // "Name(param=value,...);Name2"
  std::string groups;      // binding groups, separated by ';'
  std::string action;      // name of the action it feeds
  bool isComposite = false;
  bool isPartOfComposite = false;

  static InputBinding MaskByGroup(std::string group);
  // A binding passes a mask when every field the mask sets matches: the path and id exactly,
  // the groups when the two share one.
  bool Matches(const InputBinding& mask) const;
  bool InGroup(std::string_view group) const;
};

struct InputControlScheme {
  struct DeviceRequirement {
    std::string controlPath;  // "<Keyboard>"
    bool isOptional = false;
  };
  std::string name;
  std::string bindingGroup;
  std::vector<DeviceRequirement> deviceRequirements;
};

namespace input_detail {
enum class ControlKind { Key, EitherKey, MouseDelta, MouseButton, LeftStick, RightStick, LeftTrigger, RightTrigger, PadButton };
struct Control {
  ControlKind kind = ControlKind::Key;
  int index = 0, other = 0;  // key or button numbers
  InputDevice device = InputDevice::Keyboard;
};
struct Processor {
  enum class Kind { StickDeadzone, ScaleVector2 } kind;
  float a = 0.0f, b = 0.0f;
};
// A binding made ready to read: a plain control, or a composite of four part controls.
struct Bound {
  std::size_t binding = 0;  // index in the asset's bindings
  Control control;
  std::vector<Processor> processors;
  bool composite = false;
  bool normalize = false;
  struct Part {
    std::size_t binding = 0;
    Control control;
    std::vector<Processor> processors;
    int axis = 0;  // 0 up, 1 down, 2 left, 3 right
  };
  std::vector<Part> parts;
  InputValue last;  // pass-through: the reading last reported
  InputDevice device() const { return composite && !parts.empty() ? parts.front().control.device : control.device; }
};
}  // namespace input_detail

// An action: its bindings, its phase and the started/performed/canceled events.
//
// Kinds, evaluated once per frame after Input samples the devices:
// - Value: the bound control of largest actuation (the first in asset order on a tie) drives
//   it. Started and performed when a control leaves rest, performed on every change of the
//   value, canceled when every control is back at rest. With the initial-state check, enabling
//   the map while a control is actuated reports at once; without it a control already held
//   reports from its next change.
// - Button: started and performed when a control reaches the press point, canceled when none
//   is at it any more. A control held when the map is enabled counts from its next press.
// - PassThrough: performed on every change of any bound control, with that control's value.
// Disabling the map cancels an action in progress. A canceled context reads zero.
class InputAction {
 public:
  static constexpr float kDefaultPressPoint = 0.5f;

  class CallbackContext {
   public:
    CallbackContext(InputAction& action, InputActionPhase phase, InputValue value,
                    std::optional<InputDevice> device = std::nullopt)
        : action_(&action), phase_(phase), value_(value), device_(device) {}
    InputAction& action() const { return *action_; }
    InputActionPhase phase() const { return phase_; }
    bool started() const { return phase_ == InputActionPhase::Started; }
    bool performed() const { return phase_ == InputActionPhase::Performed; }
    bool canceled() const { return phase_ == InputActionPhase::Canceled; }
    // Vec2 or float; reading a vector control as a float (or the reverse) throws.
    template <class T>
    T ReadValue() const {
      return Read<T>(value_);
    }
    // Pressed from the press point of its travel (a vector by its length).
    bool ReadValueAsButton() const { return value_.magnitude() >= kDefaultPressPoint; }
    // The device of the control that reported (a composite's: its first part's); none when
    // canceled, as no control is behind a cancel.
    std::optional<InputDevice> device() const { return device_; }

   private:
    InputAction* action_;
    InputActionPhase phase_;
    InputValue value_;
    std::optional<InputDevice> device_;
  };

  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionType type() const { return type_; }
  const std::string& expectedControlType() const { return control_type_; }
  bool initialStateCheck() const { return initial_state_check_; }
  InputActionMap& actionMap() const { return *map_; }
  std::span<const InputBinding> bindings() const;
  bool enabled() const { return phase_ != InputActionPhase::Disabled; }
  InputActionPhase phase() const { return phase_; }
  template <class T>
  T ReadValue() const {
    return Read<T>(value_);
  }

  Event<const CallbackContext&> started;
  Event<const CallbackContext&> performed;
  Event<const CallbackContext&> canceled;

 private:
  friend class InputActionAsset;
  friend class InputActionMap;
  InputAction() = default;

  template <class T>
  static T Read(const InputValue& v) {
    static_assert(std::is_same_v<T, Vec2> || std::is_same_v<T, float>, "an action reads a Vec2 or a float");
    if constexpr (std::is_same_v<T, Vec2>) {
      return ReadVector(v);
    } else {
      return ReadFloat(v);
    }
  }
  static Vec2 ReadVector(const InputValue& v);
  static float ReadFloat(const InputValue& v);

  InputValue Rest() const { return InputValue{Vec2(0.0f), vector_}; }
  InputValue Sample(const Input* input, input_detail::Bound& b) const;
  // The strongest reading among the active bindings; `actuated` when it is off rest. `device`
  // gets the device of the binding that gave it.
  InputValue Strongest(const Input* input, bool& actuated, std::optional<InputDevice>& device);
  void OnMapEnabled(const Input* input);
  void OnMapDisabled();
  void Update(const Input* input);
  // Reports `phase` with `value`; false when a handler disabled the action meanwhile.
  bool Report(InputActionPhase phase, InputValue value, std::optional<InputDevice> device = std::nullopt);

  std::string name_, id_, control_type_;
  InputActionType type_ = InputActionType::Value;
  bool initial_state_check_ = false;
  bool vector_ = false;
  InputActionMap* map_ = nullptr;
  std::size_t first_binding_ = 0, binding_count_ = 0;
  std::vector<input_detail::Bound> bound_;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  InputValue value_;
  bool held_at_enable_ = false;  // a control was already actuated when the map was enabled
};

class InputActionMap {
 public:
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionAsset& asset() const { return *asset_; }
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  std::span<const InputBinding> bindings() const;
  // By name (case-insensitive) or id; null, or std::invalid_argument when asked to throw.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

  bool enabled() const { return enabled_; }
  void Enable();
  void Disable();

 private:
  friend class InputActionAsset;
  InputActionMap() = default;

  std::string name_, id_;
  InputActionAsset* asset_ = nullptr;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::size_t first_binding_ = 0, binding_count_ = 0;
  bool enabled_ = false;
};

// An asset of action maps, built from a JSON description and read against one world's Input:
//
//   {"name": "...", "maps": [{"name": "...", "id": "...", "actions": [
//       {"name": "...", "id": "...", "kind": "Value|Button|PassThrough", "controlType": "Vector2",
//        "initialStateCheck": true, "bindings": [
//          {"id": "...", "path": "<Gamepad>/leftStick", "processors": "StickDeadzone", "groups": "Gamepad"},
//          {"id": "...", "name": "WASD", "composite": "2DVector(mode=1)", "parts": [
//             {"part": "up", "id": "...", "path": "<Keyboard>/w", "groups": "..."}, ...]}]}]}],
//    "controlSchemes": [{"name": "...", "bindingGroup": "...",
//                        "devices": [{"path": "<Keyboard>", "optional": false}]}]}
//
// A malformed description, an unknown control path, processor or composite throws
// std::invalid_argument. Nothing restricts the asset to a scheme: every binding is live unless
// the binding mask or the device list leaves it out.
class InputActionAsset {
 public:
  InputActionAsset(World& world, std::string_view json);
  ~InputActionAsset();
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
  // Every binding of every action, map by map in asset order.
  std::span<const InputBinding> bindings() const { return bindings_; }
  const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
  // -1 when there is no scheme of that name.
  int FindControlSchemeIndex(std::string_view name) const;

  InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
  // By name, "Map/Action" or id.
  InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
  // The index, within its action's bindings, of the first binding passing `mask`, or -1.
  int FindBinding(const InputBinding& mask, InputAction*& action) const;
  bool Contains(const InputAction& action) const;

  // Every action of every map, in asset order.
  class Iterator {
   public:
    using value_type = InputAction;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const InputActionAsset* asset, std::size_t map, std::size_t action);
    InputAction& operator*() const;
    InputAction* operator->() const { return &**this; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator copy = *this;
      ++*this;
      return copy;
    }
    bool operator==(const Iterator&) const = default;

   private:
    void Settle();
    const InputActionAsset* asset_ = nullptr;
    std::size_t map_ = 0, action_ = 0;
  };
  Iterator begin() const { return Iterator(this, 0, 0); }
  Iterator end() const { return Iterator(this, maps_.size(), 0); }

  // Only bindings that pass the mask are live; nullopt lifts it.
  const std::optional<InputBinding>& bindingMask() const { return binding_mask_; }
  void SetBindingMask(std::optional<InputBinding> mask) { binding_mask_ = std::move(mask); }
  // Only bindings to these devices are live; nullopt allows all.
  const std::optional<std::vector<InputDevice>>& devices() const { return devices_; }
  void SetDevices(std::optional<std::vector<InputDevice>> devices) { devices_ = std::move(devices); }

  void Enable();
  void Disable();
  // Disables every map and stops reading the devices; the maps and actions stay readable, and
  // enabling does nothing any more.
  void Dispose();
  bool disposed() const { return disposed_; }

 private:
  friend class InputAction;
  friend class InputActionMap;
  friend class InputActionSystem;

  struct Reader;  // the description's map, action and binding readers (action_grammar.cpp)
  void Parse(std::string_view json);
  bool Live(std::size_t binding, InputDevice device) const;
  const Input* input() const;
  void Update();

  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputBinding> bindings_;
  std::vector<InputControlScheme> schemes_;
  std::optional<InputBinding> binding_mask_;
  std::optional<std::vector<InputDevice>> devices_;
  InputActionSystem* system_ = nullptr;
  bool disposed_ = false;
};

// Evaluates a world's assets once per frame, right after Input has sampled its devices.
class InputActionSystem final : public WorldService {
 public:
  explicit InputActionSystem(World& world);
  ~InputActionSystem() override;
  int order() const override { return service_order::kInputActions; }
  void SampleInput() override;
  const Input& input() const { return input_; }

 private:
  friend class InputActionAsset;
  void Register(InputActionAsset& asset) { assets_.push_back(&asset); }
  void Unregister(InputActionAsset& asset);

  Input& input_;
  std::vector<InputActionAsset*> assets_;  // null where one left during an update
  int updating_ = 0;
};

}  // namespace platform
