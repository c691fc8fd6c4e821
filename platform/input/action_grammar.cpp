/*
 * Turns the JSON text of an input action description into an asset's maps, actions, flat binding
 * list and control schemes. Parse() drives a Reader that descends from map to action to binding,
 * handing path text to ParseControl() and processor text to ParseProcessors(). Malformed
 * descriptions end in the std::invalid_argument that Fail() throws, and JSON library errors are
 * converted to it. Bindings are referred to by index into the asset's list, because that list
 * grows while it is being read and pointers into it would dangle.
 */
#include "platform/input/action_grammar.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/input/input.hpp"

namespace platform {

using input_detail::Bound;
using input_detail::Control;
using input_detail::ControlKind;
using input_detail::Fail;
using input_detail::IsVector;
using input_detail::ParseControl;
using input_detail::ParseProcessors;
using input_detail::Processor;
using input_detail::SameText;
using input_detail::Split;

namespace {

// "Name(a=1,b=2)" into its name and parameters.
struct Call {
  // The name and the parameter keys are views into the text given to ParseCall(), so a Call must
  // not outlive that text.
  std::string_view name;
  std::vector<std::pair<std::string_view, float>> params;
};
// "StickDeadzone(min=0.2)" gives the name "StickDeadzone" and the parameter min = 0.2. A bare name
// and a name with empty parentheses both give no parameters.
Call ParseCall(std::string_view text) {
  Call call;
  const std::size_t open = text.find('(');
  call.name = text.substr(0, open);
  if (open == std::string_view::npos) return call;
  if (text.back() != ')') Fail("Malformed parameters in '" + std::string(text) + "'");
  // For "A(x=1)" the size is 6 and `open` is 1, so 3 characters from position 2 are split: "x=1".
  // The closing parenthesis was checked above, so the text after `open` has at least one character
  // and the subtraction cannot wrap.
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
    // std::stof stops at the first character it cannot use: for "0.2x" it reports 3 of 4
    // characters used, which is refused here. It also accepts "inf" and "nan", hence the finite
    // test.
    if (used != value.size() || !std::isfinite(number)) Fail("Bad number in '" + std::string(text) + "'");
    call.params.emplace_back(param.substr(0, eq), number);
  }
  return call;
}

// The name must match exactly, case included. When a parameter is repeated the first one counts,
// and a parameter nobody asks for is ignored.
float Param(const Call& call, std::string_view name, float fallback) {
  for (const auto& [key, value] : call.params)
    if (key == name) return value;
  return fallback;
}

struct NamedKey {
  const char* name;
  KeyCode key;
  KeyCode other;  // a second key for either-side names
};
// Two different keys in a row make ParseControl() produce an EitherKey control; the same key twice
// makes a plain Key.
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
// Names may contain a slash, as ParseControl() cuts the path only at the first ">/".
constexpr NamedPadButton kPadButtons[] = {
    {"buttonSouth", GamepadButton::South},     {"buttonEast", GamepadButton::East},
    {"buttonWest", GamepadButton::West},       {"buttonNorth", GamepadButton::North},
    {"leftShoulder", GamepadButton::LeftShoulder}, {"rightShoulder", GamepadButton::RightShoulder},
    {"start", GamepadButton::Start},           {"select", GamepadButton::Select},
    {"dpad/up", GamepadButton::DpadUp},        {"dpad/down", GamepadButton::DpadDown},
    {"dpad/left", GamepadButton::DpadLeft},    {"dpad/right", GamepadButton::DpadRight},
};

// The match is exact, case included, unlike the names inside control paths.
InputActionType ParseKind(const std::string& kind) {
  if (kind == "Value") return InputActionType::Value;
  if (kind == "Button") return InputActionType::Button;
  if (kind == "PassThrough") return InputActionType::PassThrough;
  Fail("Unknown action kind '" + kind + "'");
}


}  // namespace

namespace input_detail {

// The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
// The casts are needed because std::tolower is undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Empty items are dropped, so ";a;;b" gives "a" and "b". The results are views into `text`, which
// must outlive them.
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

bool IsVector(ControlKind k) {
  return k == ControlKind::MouseDelta || k == ControlKind::LeftStick || k == ControlKind::RightStick;
}

// The list keeps the order of the text, and the order counts: each processor works on the result
// of the one before. Items are separated by semicolons because commas separate the parameters
// within one.
std::vector<Processor> ParseProcessors(std::string_view text) {
  std::vector<Processor> out;
  for (std::string_view item : Split(text, ';')) {
    const Call call = ParseCall(item);
    if (call.name == "StickDeadzone") {
      // The two numbers land in the processor's `a` and `b`: here the lower and upper bound, for
      // ScaleVector2 the x and y factors. "StickDeadzone(min=0.2)" gives 0.2 and the default
      // 0.925.
      out.push_back({Processor::Kind::StickDeadzone, Param(call, "min", 0.125f), Param(call, "max", 0.925f)});
    } else if (call.name == "ScaleVector2") {
      out.push_back({Processor::Kind::ScaleVector2, Param(call, "x", 1.0f), Param(call, "y", 1.0f)});
    } else {
      Fail("Unknown processor '" + std::string(item) + "'");
    }
  }
  return out;
}

// Device and control names are matched without regard to case. A known device with an unknown
// control falls through its branch to the failure at the end, the same as an unknown device.
Control ParseControl(std::string_view path) {
  // Declared to return a Control only so that `return fail()` compiles in this function; the call
  // throws.
  auto fail = [&]() -> Control { Fail("Unknown control path '" + std::string(path) + "'"); };
  const std::size_t close = path.find(">/");
  if (path.empty() || path.front() != '<' || close == std::string_view::npos) return fail();
  // In "<Mouse>/delta" the ">/" is at 6, so the device is the 5 characters from 1, "Mouse", and
  // the control starts at 8, "delta".
  const std::string_view device = path.substr(1, close - 1);
  const std::string_view control = path.substr(close + 2);
  Control c;
  if (SameText(device, "Keyboard")) {
    c.device = InputDevice::Keyboard;
    if (control.size() == 1 && std::isalnum(static_cast<unsigned char>(control[0]))) {
      const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(control[0])));
      // Relies on KeyCode numbering the digits and the letters consecutively: "7" becomes Alpha0 +
      // 7 and "W" becomes A + 22.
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
    // The position in this array is the button number later passed to Input::GetMouseButton(), so
    // the order must stay.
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


}  // namespace input_detail

// ---- The description ---------------------------------------------------------------------------

using nlohmann::json;

// Reads the description into the asset map by map, each binding appended to the asset's flat list
// as it is read, so that maps and actions hold a contiguous range of it.
struct InputActionAsset::Reader {
  InputActionAsset& asset;

  // Only the id is required: at() throws a JSON exception when it is missing, which Parse()
  // reports as a malformed description. The other fields default to empty text.
  static InputBinding BindingFrom(const json& j, const std::string& action) {
    InputBinding b;
    b.id = j.at("id").get<std::string>();
    b.name = j.value("name", std::string());
    b.path = j.value("path", std::string());
    b.processors = j.value("processors", std::string());
    b.groups = j.value("groups", std::string());
    b.action = action;
    return b;
  }

  // Actions keep a raw pointer to their map. It stays valid when the map is handed to the asset at
  // the end, as moving a unique_ptr does not move the object it owns.
  void ReadMap(const json& jm) {
    auto map = std::unique_ptr<InputActionMap>(new InputActionMap());
    map->name_ = jm.at("name").get<std::string>();
    map->id_ = jm.at("id").get<std::string>();
    map->asset_ = &asset;
    map->first_binding_ = asset.bindings_.size();
    for (const json& ja : jm.at("actions")) map->actions_.push_back(ReadAction(ja, *map));
    // Whatever the actions appended since `first_binding_` belongs to this map: with 4 bindings
    // before and 7 now, the map has 3, starting at index 4.
    map->binding_count_ = asset.bindings_.size() - map->first_binding_;
    asset.maps_.push_back(std::move(map));
  }

  std::unique_ptr<InputAction> ReadAction(const json& ja, InputActionMap& map) {
    auto action = std::unique_ptr<InputAction>(new InputAction());
    InputAction& a = *action;
    a.name_ = ja.at("name").get<std::string>();
    a.id_ = ja.at("id").get<std::string>();
    a.type_ = ParseKind(ja.at("kind").get<std::string>());
    a.control_type_ = ja.value("controlType", std::string());
    a.initial_state_check_ = ja.value("initialStateCheck", false);
    a.map_ = &map;
    a.first_binding_ = asset.bindings_.size();
    // ReadBinding() runs before its result is appended, so `bound_` is still empty while the first
    // binding is read; that is how the first is recognised.
    for (const json& jb : ja.value("bindings", json::array())) a.bound_.push_back(ReadBinding(jb, a));
    // Counts composite parts too, so it can exceed the size of `bound_`: a composite with four
    // parts adds one entry there and five bindings here.
    a.binding_count_ = asset.bindings_.size() - a.first_binding_;
    a.value_ = a.Rest();
    return action;
  }

  // The action's first binding decides whether it reads a vector.
  Bound ReadBinding(const json& jb, InputAction& a) {
    Bound bound;
    // Taken before anything is appended, so it is the index the head binding is about to get.
    bound.binding = asset.bindings_.size();
    InputBinding head = BindingFrom(jb, a.name_);
    if (jb.contains("composite")) {
      ReadComposite(jb, std::move(head), bound);
      if (a.bound_.empty()) a.vector_ = true;
    } else {
      bound.control = ParseControl(head.path);
      bound.processors = ParseProcessors(head.processors);
      if (a.bound_.empty()) a.vector_ = IsVector(bound.control.kind);
      asset.bindings_.push_back(std::move(head));
    }
    return bound;
  }

  // Appends the head and then its parts directly behind it, which keeps the action's range
  // contiguous. The head's path becomes the composite's own text, such as "2DVector(mode=1)".
  void ReadComposite(const json& jb, InputBinding head, Bound& bound) {
    head.path = jb.at("composite").get<std::string>();
    head.isComposite = true;
    const Call call = ParseCall(head.path);
    const float mode = Param(call, "mode", 0.0f);
    if (call.name != "2DVector" || (mode != 0.0f && mode != 1.0f)) Fail("Unknown composite '" + head.path + "'");
    bound.composite = true;
    // With mode 0, up and right together give about (0.71, 0.71); with mode 1 they give (1, 1).
    bound.normalize = mode == 0.0f;  // mode 1 keeps the diagonal's length
    bound.processors = ParseProcessors(head.processors);
    asset.bindings_.push_back(std::move(head));
    for (const json& jp : jb.at("parts")) {
      // The action name is read back from the stored binding because `head` was moved from above.
      InputBinding part = BindingFrom(jp, asset.bindings_[bound.binding].action);
      part.name = jp.at("part").get<std::string>();
      part.isPartOfComposite = true;
      // The index into this array is stored as the part's axis and used by InputAction::Sample()
      // to pick a side, so the two must keep the same order.
      const char* axes[] = {"up", "down", "left", "right"};
      const auto* axis =
          std::find_if(std::begin(axes), std::end(axes), [&](const char* n) { return part.name == n; });
      if (axis == std::end(axes)) Fail("Unknown composite part '" + part.name + "'");
      // The size is the index this part gets from the push_back below, and its path and processors
      // have to be parsed before it is moved away.
      bound.parts.push_back({asset.bindings_.size(), ParseControl(part.path), ParseProcessors(part.processors),
                             static_cast<int>(axis - std::begin(axes))});
      asset.bindings_.push_back(std::move(part));
    }
  }

  static InputControlScheme ReadScheme(const json& js) {
    InputControlScheme scheme;
    scheme.name = js.at("name").get<std::string>();
    // A scheme that names no group uses its own name as the group.
    scheme.bindingGroup = js.value("bindingGroup", scheme.name);
    for (const json& jd : js.value("devices", json::array()))
      scheme.deviceRequirements.push_back({jd.at("path").get<std::string>(), jd.value("optional", false)});
    return scheme;
  }
};

// Two separate try blocks tell text that is not JSON from JSON of the wrong shape, such as a
// missing "maps". What Fail() throws is not a JSON exception, so a precise message from the Reader
// passes through unchanged.
void InputActionAsset::Parse(std::string_view text) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    Fail(std::string("Input action description is not valid JSON: ") + e.what());
  }
  try {
    name_ = doc.value("name", std::string());
    Reader reader{*this};
    for (const json& jm : doc.at("maps")) reader.ReadMap(jm);
    for (const json& js : doc.value("controlSchemes", json::array())) schemes_.push_back(Reader::ReadScheme(js));
  } catch (const json::exception& e) {
    Fail(std::string("Malformed input action description: ") + e.what());
  }
}

}  // namespace platform
