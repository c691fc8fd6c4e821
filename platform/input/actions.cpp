/*
 * Evaluates input actions against the current device state and reports their changes through the
 * started, performed and canceled events. InputActionSystem::SampleInput() updates each registered
 * asset, which updates the actions of its enabled maps; an action samples its bindings, runs their
 * processors and compares the outcome with its stored phase and value. Handlers run in the middle
 * of this and may disable maps or dispose assets, so the loops go by index and recheck state after
 * each call. Maps, actions and bindings are built by Parse(); the lookups here search them.
 */
#include "platform/input/actions.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/input/action_grammar.hpp"
#include "platform/input/input.hpp"

namespace platform {

using input_detail::Bound;
using input_detail::Fail;
using input_detail::IsVector;
using input_detail::SameText;
using input_detail::Split;
using input_detail::Control;
using input_detail::ControlKind;
using input_detail::Processor;

namespace {

// Single-axis controls use x and leave y at zero. Without an input the result is zero but still
// has the control's shape, so ReadVector() and ReadFloat() treat it alike.
InputValue ReadControl(const Input* in, const Control& c) {
  InputValue out;
  out.vector = IsVector(c.kind);
  if (in == nullptr) return out;
  const GamepadState& pad = in->gamepad();
  auto flag = [](bool on) { return Vec2(on ? 1.0f : 0.0f, 0.0f); };
  switch (c.kind) {
    case ControlKind::Key:
      out.v = flag(in->GetKey(static_cast<KeyCode>(c.index)));
      break;
    case ControlKind::EitherKey:
      out.v = flag(in->GetKey(static_cast<KeyCode>(c.index)) || in->GetKey(static_cast<KeyCode>(c.other)));
      break;
    case ControlKind::MouseDelta:
      out.v = in->mouseDelta();
      break;
    case ControlKind::MouseButton:
      out.v = flag(in->GetMouseButton(c.index));
      break;
    case ControlKind::LeftStick:
      // A pad that is not connected reads as zero, whatever its state still holds.
      out.v = pad.connected ? pad.leftStick : Vec2(0.0f);
      break;
    case ControlKind::RightStick:
      out.v = pad.connected ? pad.rightStick : Vec2(0.0f);
      break;
    case ControlKind::LeftTrigger:
      out.v = Vec2(pad.connected ? pad.leftTrigger : 0.0f, 0.0f);
      break;
    case ControlKind::RightTrigger:
      out.v = Vec2(pad.connected ? pad.rightTrigger : 0.0f, 0.0f);
      break;
    case ControlKind::PadButton:
      out.v = flag(pad.connected && pad.Pressed(static_cast<GamepadButton>(c.index)));
      break;
  }
  return out;
}

InputValue Process(InputValue value, const std::vector<Processor>& processors) {
  for (const Processor& p : processors) {
    switch (p.kind) {
      case Processor::Kind::StickDeadzone: {
        // Radial: the length is remapped from [min, max] to [0, 1]; the direction stays.
        const float len = value.vector ? glm::length(value.v) : std::fabs(value.v.x);
        float scaled = 0.0f;
        // With min 0.2 and max 1, a length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. Below min the
        // result is 0, above max it is 1.
        if (len >= p.a && len > 0.0f) scaled = len > p.b ? 1.0f : (len - p.a) / (p.b - p.a);
        // Multiplying by the ratio of the lengths keeps the direction, and the sign of a single
        // axis: -0.6 becomes -0.5 in that example. The test avoids dividing by zero at rest.
        value.v = len > 0.0f ? value.v * (scaled / len) : Vec2(0.0f);
        break;
      }
      case Processor::Kind::ScaleVector2:
        value.v *= Vec2(p.a, value.vector ? p.b : 1.0f);
        break;
    }
  }
  return value;
}

}  // namespace

// ---- Values and bindings -----------------------------------------------------------------------

float InputValue::magnitude() const { return vector ? glm::length(v) : std::fabs(v.x); }

// The shape is that of the value, not of the type declared for the action, so asking for the wrong
// one is a caller's error and throws; ReadFloat() is the counterpart.
Vec2 InputAction::ReadVector(const InputValue& v) {
  if (!v.vector) throw std::logic_error("Cannot read a single-axis control as a Vector2");
  return v.v;
}

float InputAction::ReadFloat(const InputValue& v) {
  if (v.vector) throw std::logic_error("Cannot read a Vector2 control as a float");
  return v.v.x;
}

InputBinding InputBinding::MaskByGroup(std::string group) {
  InputBinding mask;
  mask.groups = std::move(group);
  return mask;
}

// Compares whole items of the semicolon-separated list, so "Pad" is not found in "Gamepad;Touch".
bool InputBinding::InGroup(std::string_view group) const {
  for (std::string_view g : Split(groups, ';'))
    if (SameText(g, group)) return true;
  return false;
}

// An empty field in the mask accepts anything, so a wholly empty mask matches every binding. Id
// and path are compared exactly, action and groups without regard to case. Of several groups in
// the mask, one in common is enough.
bool InputBinding::Matches(const InputBinding& mask) const {
  if (!mask.id.empty() && mask.id != id) return false;
  if (!mask.path.empty() && mask.path != path) return false;
  if (!mask.action.empty() && !SameText(mask.action, action)) return false;
  if (!mask.groups.empty()) {
    bool shared = false;
    for (std::string_view g : Split(mask.groups, ';')) shared = shared || InGroup(g);
    if (!shared) return false;
  }
  return true;
}

// ---- Building ----------------------------------------------------------------------------------

InputActionAsset::InputActionAsset(World& world, std::string_view json) {
  // Parsing comes first: if it throws, the asset has not been registered and the system holds no
  // pointer to it.
  Parse(json);
  system_ = &world.Service<InputActionSystem>();
  system_->Register(*this);
}

// The pointer is null after Dispose(), or when the system was destroyed first and cleared it.
InputActionAsset::~InputActionAsset() {
  if (system_ != nullptr) system_->Unregister(*this);
}

// ---- Lookup ------------------------------------------------------------------------------------

std::span<const InputBinding> InputAction::bindings() const {
  return map_->asset().bindings().subspan(first_binding_, binding_count_);
}

std::span<const InputBinding> InputActionMap::bindings() const {
  return asset_->bindings().subspan(first_binding_, binding_count_);
}

// Names and ids are tried together for each action, and the first hit in description order wins.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  for (const auto& a : actions_)
    if (SameText(a->name(), nameOrId) || SameText(a->id(), nameOrId)) return a.get();
  if (throwIfNotFound) Fail("Cannot find action '" + std::string(nameOrId) + "' in map '" + name_ + "'");
  return nullptr;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  for (const auto& m : maps_)
    if (SameText(m->name(), nameOrId) || SameText(m->id(), nameOrId)) return m.get();
  if (throwIfNotFound) Fail("Cannot find action map '" + std::string(nameOrId) + "' in '" + name_ + "'");
  return nullptr;
}

// "Player/Jump" is cut at the first slash into a map and an action, each given by name or id.
// Without a slash the maps are searched in order and the first action found wins.
InputAction* InputActionAsset::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) const {
  InputAction* found = nullptr;
  if (const std::size_t slash = actionNameOrId.find('/'); slash != std::string_view::npos) {
    if (InputActionMap* map = FindActionMap(actionNameOrId.substr(0, slash)))
      found = map->FindAction(actionNameOrId.substr(slash + 1));
  } else {
    for (const auto& m : maps_)
      if ((found = m->FindAction(actionNameOrId)) != nullptr) break;
  }
  if (found == nullptr && throwIfNotFound)
    Fail("Cannot find action '" + std::string(actionNameOrId) + "' in '" + name_ + "'");
  return found;
}

// The result is a position within the action's own bindings, not in the asset's flat list, and
// composite heads and parts count. With no match it is -1 and `action` is null.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
  action = nullptr;
  for (InputAction& a : *this) {
    const auto own = a.bindings();
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (!own[i].Matches(mask)) continue;
      action = &a;
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool InputActionAsset::Contains(const InputAction& action) const { return &action.actionMap().asset() == this; }

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
  for (std::size_t i = 0; i < schemes_.size(); ++i)
    if (SameText(schemes_[i].name, name)) return static_cast<int>(i);
  return -1;
}

InputActionAsset::Iterator::Iterator(const InputActionAsset* asset, std::size_t map, std::size_t action)
    : asset_(asset), map_(map), action_(action) {
  Settle();
}

// Moves past exhausted and empty maps, so the iterator rests on a real action or at (number of
// maps, 0). With maps of 2, 0 and 1 actions, the step after (0, 1) goes through (0, 2) and (1, 0)
// to (2, 0).
void InputActionAsset::Iterator::Settle() {
  while (map_ < asset_->maps_.size() && action_ >= asset_->maps_[map_]->actions().size()) {
    ++map_;
    action_ = 0;
  }
}

InputAction& InputActionAsset::Iterator::operator*() const { return *asset_->maps_[map_]->actions()[action_]; }

InputActionAsset::Iterator& InputActionAsset::Iterator::operator++() {
  ++action_;
  Settle();
  return *this;
}

// ---- Enabling ----------------------------------------------------------------------------------

void InputActionMap::Enable() {
  if (enabled_ || asset_->disposed()) return;
  // Set before the actions are told, so a handler run from OnMapEnabled() sees the map enabled. If
  // it disables the map, the loop ends.
  enabled_ = true;
  const Input* in = asset_->input();
  for (std::size_t i = 0; i < actions_.size() && enabled_; ++i) actions_[i]->OnMapEnabled(in);
}

void InputActionMap::Disable() {
  if (!enabled_) return;
  enabled_ = false;
  // Stops when a canceled handler enables the map again, as the remaining actions must then not be
  // marked disabled.
  for (std::size_t i = 0; i < actions_.size() && !enabled_; ++i) actions_[i]->OnMapDisabled();
}

void InputActionAsset::Enable() {
  for (std::size_t i = 0; i < maps_.size(); ++i) maps_[i]->Enable();
}

void InputActionAsset::Disable() {
  for (std::size_t i = 0; i < maps_.size(); ++i) maps_[i]->Disable();
}

// Disabling comes first so that actions in progress still send canceled. The maps and actions
// themselves stay alive until the asset is destroyed, so pointers to them remain valid.
void InputActionAsset::Dispose() {
  if (disposed_) return;
  Disable();
  disposed_ = true;
  if (system_ != nullptr) system_->Unregister(*this);
  system_ = nullptr;
}

const Input* InputActionAsset::input() const { return system_ != nullptr ? &system_->input() : nullptr; }

// Both filters must accept. An unset device list admits all devices, while one that is set but
// empty admits none.
bool InputActionAsset::Live(std::size_t binding, InputDevice device) const {
  if (devices_ && std::find(devices_->begin(), devices_->end(), device) == devices_->end()) return false;
  return !binding_mask_ || bindings_[binding].Matches(*binding_mask_);
}

// ---- Evaluation --------------------------------------------------------------------------------

InputValue InputAction::Sample(const Input* in, Bound& b) const {
  const InputActionAsset& asset = map_->asset();
  if (!b.composite) {
    // A filtered-out binding reads as zero instead of being skipped, so an action held through it
    // is released.
    if (!asset.Live(b.binding, b.control.device)) return InputValue{Vec2(0.0f), IsVector(b.control.kind)};
    return Process(ReadControl(in, b.control), b.processors);
  }
  float sides[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (const Bound::Part& p : b.parts) {
    // Filters are applied to each part by its own device and groups; those of the composite's head
    // are not consulted.
    if (!asset.Live(p.binding, p.control.device)) continue;
    // Each part counts as a button.
    if (Process(ReadControl(in, p.control), p.processors).magnitude() >= kDefaultPressPoint) sides[p.axis] = 1.0f;
  }
  // The indices are up, down, left, right: up with left gives (-1, 1), and opposite sides cancel
  // to 0.
  InputValue v{Vec2(sides[3] - sides[2], sides[0] - sides[1]), true};
  if (b.normalize) v.v = math::Normalize(v.v);
  return Process(v, b.processors);
}

// The comparison is strict, so the earlier of two equally strong bindings wins, and with
// everything at zero the result is the rest value with no device. The value is returned even when
// it is too weak to count as actuated.
InputValue InputAction::Strongest(const Input* in, bool& actuated, std::optional<InputDevice>& device) {
  InputValue best = Rest();
  float best_magnitude = 0.0f;
  device.reset();
  for (Bound& b : bound_) {
    const InputValue v = Sample(in, b);
    const float m = v.magnitude();
    if (m > best_magnitude) {
      best = v;
      best_magnitude = m;
      device = b.device();
    }
  }
  actuated = type_ == InputActionType::Button ? best_magnitude >= kDefaultPressPoint : best_magnitude > 0.0f;
  return best;
}

// State is stored before the handlers run, so they see the new value and phase on the action. A
// cancel is stored as Waiting, though the context still says Canceled. The result tells whether
// the action is still enabled, so a caller can stop when a handler disabled it.
bool InputAction::Report(InputActionPhase phase, InputValue value, std::optional<InputDevice> device) {
  value_ = value;
  phase_ = phase == InputActionPhase::Canceled ? InputActionPhase::Waiting : phase;
  const CallbackContext context(*this, phase, value, device);
  switch (phase) {
    case InputActionPhase::Started:
      started.Invoke(context);
      break;
    case InputActionPhase::Performed:
      performed.Invoke(context);
      break;
    case InputActionPhase::Canceled:
      canceled.Invoke(context);
      break;
    default:
      break;
  }
  return enabled();
}

void InputAction::OnMapEnabled(const Input* in) {
  phase_ = InputActionPhase::Waiting;
  value_ = Rest();
  held_at_enable_ = false;
  if (type_ == InputActionType::PassThrough) {
    // Records the present values as the baseline, so only later changes are reported.
    for (Bound& b : bound_) b.last = Sample(in, b);
    return;
  }
  bool actuated = false;
  std::optional<InputDevice> device;
  const InputValue v = Strongest(in, actuated, device);
  if (!actuated) return;
  if (type_ == InputActionType::Value && initial_state_check_) {
    if (Report(InputActionPhase::Started, v, device)) Report(InputActionPhase::Performed, v, device);
  } else {
    // The control was already held, so nothing is reported yet; Update() compares against the
    // value kept here.
    held_at_enable_ = true;
    value_ = v;
  }
}

void InputAction::OnMapDisabled() {
  // Must be read before the phase is overwritten below.
  const bool in_progress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  phase_ = InputActionPhase::Disabled;
  held_at_enable_ = false;
  value_ = Rest();
  // Invoked directly because Report() would store Waiting over the Disabled phase.
  if (in_progress) canceled.Invoke(CallbackContext(*this, InputActionPhase::Canceled, value_));
}

void InputAction::Update(const Input* in) {
  if (type_ == InputActionType::PassThrough) {
    bool any = false;
    for (std::size_t i = 0; i < bound_.size() && enabled(); ++i) {
      Bound& b = bound_[i];
      const InputValue v = Sample(in, b);
      // Counted before unchanged bindings are skipped, so a control held steady keeps the action
      // out of Waiting.
      any = any || v.magnitude() > 0.0f;
      if (v == b.last) continue;
      b.last = v;
      Report(InputActionPhase::Performed, v, b.device());
    }
    // Tests enabled() because a handler may have disabled the action, and its Disabled phase must
    // stay.
    if (!any && enabled()) phase_ = InputActionPhase::Waiting;
    return;
  }
  bool actuated = false;
  std::optional<InputDevice> device;
  const InputValue v = Strongest(in, actuated, device);
  if (held_at_enable_) {
    // A control held through the enable counts once it changes (a value) or is let go.
    if (actuated && (type_ == InputActionType::Button || v == value_)) return;
    held_at_enable_ = false;
    // Back to rest, then on through the normal path: a changed value starts the action below,
    // while a released control sends nothing as the phase is still Waiting.
    value_ = Rest();
  }
  if (!actuated) {
    if (phase_ != InputActionPhase::Waiting) Report(InputActionPhase::Canceled, Rest());
    return;
  }
  if (phase_ == InputActionPhase::Waiting) {
    // Both events fire in the same update with the same value, unless a started handler disables
    // the action. After that a Button stays quiet until released, while a Value performs on each
    // change.
    if (Report(InputActionPhase::Started, v, device)) Report(InputActionPhase::Performed, v, device);
  } else if (type_ == InputActionType::Value && v != value_) {
    Report(InputActionPhase::Performed, v, device);
  }
}

void InputActionAsset::Update() {
  const Input* in = input();
  for (std::size_t m = 0; m < maps_.size() && !disposed_; ++m) {
    InputActionMap& map = *maps_[m];
    for (std::size_t a = 0; a < map.actions_.size() && map.enabled() && !disposed_; ++a) map.actions_[a]->Update(in);
  }
}

// ---- The per-world system ----------------------------------------------------------------------

InputActionSystem::InputActionSystem(World& world) : WorldService(world), input_(Input::Of(world)) {}

// Assets may outlive the system; clearing their pointers keeps them from unregistering with a
// destroyed object.
InputActionSystem::~InputActionSystem() {
  for (InputActionAsset* a : assets_)
    if (a != nullptr) a->system_ = nullptr;
}

// The entry is nulled, not erased, while an update is running, so the indices of the loop in
// SampleInput() stay right.
void InputActionSystem::Unregister(InputActionAsset& asset) {
  for (InputActionAsset*& a : assets_)
    if (a == &asset) a = nullptr;
  if (updating_ == 0) std::erase(assets_, nullptr);
}

// A counter instead of a flag lets a handler call this again: only the outermost call removes the
// nulled entries.
void InputActionSystem::SampleInput() {
  ++updating_;
  for (std::size_t i = 0; i < assets_.size(); ++i)
    if (assets_[i] != nullptr) assets_[i]->Update();
  if (--updating_ == 0) std::erase(assets_, nullptr);
}

}  // namespace platform
