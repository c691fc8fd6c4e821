#include "platform/input/actions.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/input/input.hpp"

namespace platform {

using input_detail::Bound;
using input_detail::Control;
using input_detail::ControlKind;
using input_detail::Processor;

namespace {

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t at = text.find(sep);
    std::string_view item = text.substr(0, at);
    if (!item.empty()) out.push_back(item);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}

[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument(what); }

// "Name(a=1,b=2)" into its name and parameters.
struct Call {
  std::string_view name;
  std::vector<std::pair<std::string_view, float>> params;
};
Call ParseCall(std::string_view text) {
  Call call;
  const std::size_t open = text.find('(');
  call.name = text.substr(0, open);
  if (open == std::string_view::npos) return call;
  if (text.back() != ')') Fail("Malformed parameters in '" + std::string(text) + "'");
  for (std::string_view param : Split(text.substr(open + 1, text.size() - open - 2), ',')) {
    const std::size_t eq = param.find('=');
    if (eq == std::string_view::npos) Fail("Malformed parameter in '" + std::string(text) + "'");
    const std::string value(param.substr(eq + 1));
    std::size_t used = 0;
    float number = 0.0f;
    try {
      number = std::stof(value, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != value.size() || !std::isfinite(number)) Fail("Bad number in '" + std::string(text) + "'");
    call.params.emplace_back(param.substr(0, eq), number);
  }
  return call;
}

float Param(const Call& call, std::string_view name, float fallback) {
  for (const auto& [key, value] : call.params)
    if (key == name) return value;
  return fallback;
}

std::vector<Processor> ParseProcessors(std::string_view text) {
  std::vector<Processor> out;
  for (std::string_view item : Split(text, ';')) {
    const Call call = ParseCall(item);
    if (call.name == "StickDeadzone") {
      out.push_back({Processor::Kind::StickDeadzone, Param(call, "min", 0.125f), Param(call, "max", 0.925f)});
    } else if (call.name == "ScaleVector2") {
      out.push_back({Processor::Kind::ScaleVector2, Param(call, "x", 1.0f), Param(call, "y", 1.0f)});
    } else {
      Fail("Unknown processor '" + std::string(item) + "'");
    }
  }
  return out;
}

struct NamedKey {
  const char* name;
  KeyCode key;
  KeyCode other;  // a second key for either-side names
};
constexpr NamedKey kNamedKeys[] = {
    {"space", KeyCode::Space, KeyCode::Space},
    {"escape", KeyCode::Escape, KeyCode::Escape},
    {"enter", KeyCode::Return, KeyCode::Return},
    {"tab", KeyCode::Tab, KeyCode::Tab},
    {"backspace", KeyCode::Backspace, KeyCode::Backspace},
    {"shift", KeyCode::LeftShift, KeyCode::RightShift},
    {"leftShift", KeyCode::LeftShift, KeyCode::LeftShift},
    {"rightShift", KeyCode::RightShift, KeyCode::RightShift},
    {"ctrl", KeyCode::LeftControl, KeyCode::RightControl},
    {"alt", KeyCode::LeftAlt, KeyCode::RightAlt},
    {"upArrow", KeyCode::UpArrow, KeyCode::UpArrow},
    {"downArrow", KeyCode::DownArrow, KeyCode::DownArrow},
    {"leftArrow", KeyCode::LeftArrow, KeyCode::LeftArrow},
    {"rightArrow", KeyCode::RightArrow, KeyCode::RightArrow},
};

struct NamedPadButton {
  const char* name;
  GamepadButton button;
};
constexpr NamedPadButton kPadButtons[] = {
    {"buttonSouth", GamepadButton::South},     {"buttonEast", GamepadButton::East},
    {"buttonWest", GamepadButton::West},       {"buttonNorth", GamepadButton::North},
    {"leftShoulder", GamepadButton::LeftShoulder}, {"rightShoulder", GamepadButton::RightShoulder},
    {"start", GamepadButton::Start},           {"select", GamepadButton::Select},
    {"dpad/up", GamepadButton::DpadUp},        {"dpad/down", GamepadButton::DpadDown},
    {"dpad/left", GamepadButton::DpadLeft},    {"dpad/right", GamepadButton::DpadRight},
};

Control ParseControl(std::string_view path) {
  auto fail = [&]() -> Control { Fail("Unknown control path '" + std::string(path) + "'"); };
  const std::size_t close = path.find(">/");
  if (path.empty() || path.front() != '<' || close == std::string_view::npos) return fail();
  const std::string_view device = path.substr(1, close - 1);
  const std::string_view control = path.substr(close + 2);
  Control c;
  if (SameText(device, "Keyboard")) {
    c.device = InputDevice::Keyboard;
    if (control.size() == 1 && std::isalnum(static_cast<unsigned char>(control[0]))) {
      const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(control[0])));
      const KeyCode key = std::isdigit(static_cast<unsigned char>(ch))
                              ? static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (ch - '0'))
                              : static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (ch - 'a'));
      c.kind = ControlKind::Key;
      c.index = c.other = static_cast<int>(key);
      return c;
    }
    for (const NamedKey& k : kNamedKeys) {
      if (!SameText(control, k.name)) continue;
      c.kind = k.key == k.other ? ControlKind::Key : ControlKind::EitherKey;
      c.index = static_cast<int>(k.key);
      c.other = static_cast<int>(k.other);
      return c;
    }
  } else if (SameText(device, "Mouse")) {
    c.device = InputDevice::Mouse;
    if (SameText(control, "delta")) {
      c.kind = ControlKind::MouseDelta;
      return c;
    }
    const char* buttons[] = {"leftButton", "rightButton", "middleButton"};
    for (int i = 0; i < 3; ++i) {
      if (!SameText(control, buttons[i])) continue;
      c.kind = ControlKind::MouseButton;
      c.index = i;
      return c;
    }
  } else if (SameText(device, "Gamepad")) {
    c.device = InputDevice::Gamepad;
    const std::pair<const char*, ControlKind> analog[] = {{"leftStick", ControlKind::LeftStick},
                                                           {"rightStick", ControlKind::RightStick},
                                                           {"leftTrigger", ControlKind::LeftTrigger},
                                                           {"rightTrigger", ControlKind::RightTrigger}};
    for (const auto& [name, kind] : analog) {
      if (!SameText(control, name)) continue;
      c.kind = kind;
      return c;
    }
    for (const NamedPadButton& b : kPadButtons) {
      if (!SameText(control, b.name)) continue;
      c.kind = ControlKind::PadButton;
      c.index = static_cast<int>(b.button);
      return c;
    }
  }
  return fail();
}

bool IsVector(ControlKind k) {
  return k == ControlKind::MouseDelta || k == ControlKind::LeftStick || k == ControlKind::RightStick;
}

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
        if (len >= p.a && len > 0.0f) scaled = len > p.b ? 1.0f : (len - p.a) / (p.b - p.a);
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

InputActionType ParseKind(const std::string& kind) {
  if (kind == "Value") return InputActionType::Value;
  if (kind == "Button") return InputActionType::Button;
  if (kind == "PassThrough") return InputActionType::PassThrough;
  Fail("Unknown action kind '" + kind + "'");
}

}  // namespace

// ---- Values and bindings -----------------------------------------------------------------------

float InputValue::magnitude() const { return vector ? glm::length(v) : std::fabs(v.x); }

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

bool InputBinding::InGroup(std::string_view group) const {
  for (std::string_view g : Split(groups, ';'))
    if (SameText(g, group)) return true;
  return false;
}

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
  Parse(json);
  system_ = &world.Service<InputActionSystem>();
  system_->Register(*this);
}

InputActionAsset::~InputActionAsset() {
  if (system_ != nullptr) system_->Unregister(*this);
}

void InputActionAsset::Parse(std::string_view text) {
  using nlohmann::json;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    Fail(std::string("Input action description is not valid JSON: ") + e.what());
  }
  try {
    name_ = doc.value("name", std::string());
    auto binding_from = [](const json& j, const std::string& action) {
      InputBinding b;
      b.id = j.at("id").get<std::string>();
      b.name = j.value("name", std::string());
      b.path = j.value("path", std::string());
      b.processors = j.value("processors", std::string());
      b.groups = j.value("groups", std::string());
      b.action = action;
      return b;
    };
    for (const json& jm : doc.at("maps")) {
      auto map = std::unique_ptr<InputActionMap>(new InputActionMap());
      map->name_ = jm.at("name").get<std::string>();
      map->id_ = jm.at("id").get<std::string>();
      map->asset_ = this;
      map->first_binding_ = bindings_.size();
      for (const json& ja : jm.at("actions")) {
        auto action = std::unique_ptr<InputAction>(new InputAction());
        InputAction& a = *action;
        a.name_ = ja.at("name").get<std::string>();
        a.id_ = ja.at("id").get<std::string>();
        a.type_ = ParseKind(ja.at("kind").get<std::string>());
        a.control_type_ = ja.value("controlType", std::string());
        a.initial_state_check_ = ja.value("initialStateCheck", false);
        a.map_ = map.get();
        a.first_binding_ = bindings_.size();
        for (const json& jb : ja.value("bindings", json::array())) {
          Bound bound;
          bound.binding = bindings_.size();
          InputBinding head = binding_from(jb, a.name_);
          if (jb.contains("composite")) {
            head.path = jb.at("composite").get<std::string>();
            head.isComposite = true;
            const Call call = ParseCall(head.path);
            const float mode = Param(call, "mode", 0.0f);
            if (call.name != "2DVector" || (mode != 0.0f && mode != 1.0f))
              Fail("Unknown composite '" + head.path + "'");
            bound.composite = true;
            bound.normalize = mode == 0.0f;  // mode 1 keeps the diagonal's length
            bound.processors = ParseProcessors(head.processors);
            bindings_.push_back(std::move(head));
            for (const json& jp : jb.at("parts")) {
              InputBinding part = binding_from(jp, a.name_);
              part.name = jp.at("part").get<std::string>();
              part.isPartOfComposite = true;
              const char* axes[] = {"up", "down", "left", "right"};
              const auto* axis = std::find_if(std::begin(axes), std::end(axes),
                                              [&](const char* n) { return part.name == n; });
              if (axis == std::end(axes)) Fail("Unknown composite part '" + part.name + "'");
              bound.parts.push_back({bindings_.size(), ParseControl(part.path), ParseProcessors(part.processors),
                                     static_cast<int>(axis - std::begin(axes))});
              bindings_.push_back(std::move(part));
            }
            if (a.bound_.empty()) a.vector_ = true;
          } else {
            bound.control = ParseControl(head.path);
            bound.processors = ParseProcessors(head.processors);
            if (a.bound_.empty()) a.vector_ = IsVector(bound.control.kind);
            bindings_.push_back(std::move(head));
          }
          a.bound_.push_back(std::move(bound));
        }
        a.binding_count_ = bindings_.size() - a.first_binding_;
        a.value_ = a.Rest();
        map->actions_.push_back(std::move(action));
      }
      map->binding_count_ = bindings_.size() - map->first_binding_;
      maps_.push_back(std::move(map));
    }
    for (const json& js : doc.value("controlSchemes", json::array())) {
      InputControlScheme scheme;
      scheme.name = js.at("name").get<std::string>();
      scheme.bindingGroup = js.value("bindingGroup", scheme.name);
      for (const json& jd : js.value("devices", json::array()))
        scheme.deviceRequirements.push_back({jd.at("path").get<std::string>(), jd.value("optional", false)});
      schemes_.push_back(std::move(scheme));
    }
  } catch (const json::exception& e) {
    Fail(std::string("Malformed input action description: ") + e.what());
  }
}

// ---- Lookup ------------------------------------------------------------------------------------

std::span<const InputBinding> InputAction::bindings() const {
  return map_->asset().bindings().subspan(first_binding_, binding_count_);
}

std::span<const InputBinding> InputActionMap::bindings() const {
  return asset_->bindings().subspan(first_binding_, binding_count_);
}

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
  enabled_ = true;
  const Input* in = asset_->input();
  for (std::size_t i = 0; i < actions_.size() && enabled_; ++i) actions_[i]->OnMapEnabled(in);
}

void InputActionMap::Disable() {
  if (!enabled_) return;
  enabled_ = false;
  for (std::size_t i = 0; i < actions_.size() && !enabled_; ++i) actions_[i]->OnMapDisabled();
}

void InputActionAsset::Enable() {
  for (std::size_t i = 0; i < maps_.size(); ++i) maps_[i]->Enable();
}

void InputActionAsset::Disable() {
  for (std::size_t i = 0; i < maps_.size(); ++i) maps_[i]->Disable();
}

void InputActionAsset::Dispose() {
  if (disposed_) return;
  Disable();
  disposed_ = true;
  if (system_ != nullptr) system_->Unregister(*this);
  system_ = nullptr;
}

const Input* InputActionAsset::input() const { return system_ != nullptr ? &system_->input() : nullptr; }

bool InputActionAsset::Live(std::size_t binding, InputDevice device) const {
  if (devices_ && std::find(devices_->begin(), devices_->end(), device) == devices_->end()) return false;
  return !binding_mask_ || bindings_[binding].Matches(*binding_mask_);
}

// ---- Evaluation --------------------------------------------------------------------------------

InputValue InputAction::Sample(const Input* in, Bound& b) const {
  const InputActionAsset& asset = map_->asset();
  if (!b.composite) {
    if (!asset.Live(b.binding, b.control.device)) return InputValue{Vec2(0.0f), IsVector(b.control.kind)};
    return Process(ReadControl(in, b.control), b.processors);
  }
  float sides[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (const Bound::Part& p : b.parts) {
    if (!asset.Live(p.binding, p.control.device)) continue;
    // Each part counts as a button.
    if (Process(ReadControl(in, p.control), p.processors).magnitude() >= kDefaultPressPoint) sides[p.axis] = 1.0f;
  }
  InputValue v{Vec2(sides[3] - sides[2], sides[0] - sides[1]), true};
  if (b.normalize) v.v = math::Normalize(v.v);
  return Process(v, b.processors);
}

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
    held_at_enable_ = true;
    value_ = v;
  }
}

void InputAction::OnMapDisabled() {
  const bool in_progress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  phase_ = InputActionPhase::Disabled;
  held_at_enable_ = false;
  value_ = Rest();
  if (in_progress) canceled.Invoke(CallbackContext(*this, InputActionPhase::Canceled, value_));
}

void InputAction::Update(const Input* in) {
  if (type_ == InputActionType::PassThrough) {
    bool any = false;
    for (std::size_t i = 0; i < bound_.size() && enabled(); ++i) {
      Bound& b = bound_[i];
      const InputValue v = Sample(in, b);
      any = any || v.magnitude() > 0.0f;
      if (v == b.last) continue;
      b.last = v;
      Report(InputActionPhase::Performed, v, b.device());
    }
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
    value_ = Rest();
  }
  if (!actuated) {
    if (phase_ != InputActionPhase::Waiting) Report(InputActionPhase::Canceled, Rest());
    return;
  }
  if (phase_ == InputActionPhase::Waiting) {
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

InputActionSystem::~InputActionSystem() {
  for (InputActionAsset* a : assets_)
    if (a != nullptr) a->system_ = nullptr;
}

void InputActionSystem::Unregister(InputActionAsset& asset) {
  for (InputActionAsset*& a : assets_)
    if (a == &asset) a = nullptr;
  if (updating_ == 0) std::erase(assets_, nullptr);
}

void InputActionSystem::SampleInput() {
  ++updating_;
  for (std::size_t i = 0; i < assets_.size(); ++i)
    if (assets_[i] != nullptr) assets_[i]->Update();
  if (--updating_ == 0) std::erase(assets_, nullptr);
}

}  // namespace platform
