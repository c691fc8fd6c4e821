/*
 * Turns a timed text script into input on a software game controller. Parse checks the whole
 * script and yields its changes in time order. A VirtualPad built from them plugs the controller
 * in with Attach, and repeated Apply calls with rising times write the due changes to the
 * joystick. Apply does nothing until Attach has opened the device, and the destructor unplugs it.
 */
#include "platform/sdl/virtual_pad.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace platform {

int AttachVirtualController(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Joystick axis and button numbers equal SDL's controller enum values, so Apply can hand
  // Change::index straight to the joystick calls.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;  // every control mapped, in order
  // One bit per axis: SDL's six axes give (1 << 6) - 1 = 0x3F.
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

namespace {

// Strips '\r' too, so a script with CRLF line ends parses the same. The result points into the
// caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Messages are built by append: GCC 12 at -O3 takes "literal" + string for an overlapping copy.
std::string Quoted(std::string_view word) {
  std::string out(1, '\'');
  out.append(word).push_back('\'');
  return out;
}

// The whole word must be one finite number: "0.5x", "inf", a leading '+' and an empty word all
// give nullopt.
std::optional<double> Number(std::string_view s) {
  double v = 0.0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// One "CONTROL=VALUE"; an error message on a fault.
std::optional<std::string> Control(std::string_view word, VirtualPad::Change& change) {
  const std::size_t eq = word.find('=');
  if (eq == std::string_view::npos) return Quoted(word).append(" is not CONTROL=VALUE");
  // Copied because SDL needs a null-terminated name, and the view ends in the middle of the
  // script.
  const std::string name(word.substr(0, eq));
  const std::optional<double> value = Number(word.substr(eq + 1));
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (axis != SDL_CONTROLLER_AXIS_INVALID) {
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // The missing value is tested first, so it is not dereferenced. leftx=-0.2 passes;
    // lefttrigger=-0.2 is refused.
    if (!value || *value > 1.0 || *value < (trigger ? 0.0 : -1.0))
      return Quoted(word).append(": ").append(name).append(trigger ? " takes 0 to 1" : " takes -1 to 1");
    change.axis = true;
    change.index = axis;
  } else if (button != SDL_CONTROLLER_BUTTON_INVALID) {
    if (!value || (*value != 0.0 && *value != 1.0)) return Quoted(word).append(": ").append(name).append(" takes 0 or 1");
    change.axis = false;
    change.index = button;
  } else {
    return Quoted(name).append(" is not a controller axis or button");
  }
  // Both branches that reach this point have refused a missing value.
  change.value = static_cast<float>(*value);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> VirtualPad::Parse(std::string_view script, std::vector<Change>& out) {
  out.clear();
  std::vector<Change> changes;
  double last = 0.0;
  int line_number = 0;
  while (!script.empty()) {
    ++line_number;
    const std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    // The comment is cut before trimming, so a line holding only a comment counts as blank. It
    // still advanced line_number, which keeps messages in step with the text.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    std::string where("line ");
    where.append(std::to_string(line_number)).append(": ");
    const std::size_t space = line.find_first_of(" \t");
    const std::optional<double> time = Number(line.substr(0, space));
    if (!time || *time < 0.0) return where.append(Quoted(line.substr(0, space))).append(" is not seconds");
    // Equal times are allowed. Apply relies on this order, as it stops at the first change not yet
    // due.
    if (*time < last) return where.append("times go back");
    last = *time;
    if (space == std::string_view::npos) return where.append("no control");
    std::string_view rest = Trim(line.substr(space));
    while (!rest.empty()) {
      const std::size_t gap = rest.find_first_of(" \t");
      Change change;
      change.time = *time;
      if (auto error = Control(rest.substr(0, gap), change)) return where.append(*error);
      changes.push_back(change);
      rest = gap == std::string_view::npos ? std::string_view() : Trim(rest.substr(gap));
    }
  }
  // Handed over only once every line has passed; the error returns above leave `out` cleared.
  out = std::move(changes);
  return std::nullopt;
}

VirtualPad::~VirtualPad() {
  // Each step has its own test, since Attach can plug the device in and then fail to open it.
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

bool VirtualPad::Attach() {
  device_ = AttachVirtualController("Virtual Pad");
  if (device_ < 0) return false;
  joystick_ = SDL_JoystickOpen(device_);
  return joystick_ != nullptr;
}

void VirtualPad::Apply(double time) {
  if (joystick_ == nullptr) return;
  bool changed = false;
  // next_ only moves forward, so each change is applied once. The tolerance absorbs rounding in
  // summed time: ten steps of 0.1 give 0.9999999999999999, which still triggers a change at 1.0.
  for (; next_ < changes_.size() && changes_[next_].time <= time + 1e-9; ++next_) {
    const Change& c = changes_[next_];
    if (c.axis) {
      const bool trigger = c.index == SDL_CONTROLLER_AXIS_TRIGGERLEFT || c.index == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      // Triggers are raw axes over the whole range: -32768 released, 32767 pulled.
      const double raw = trigger ? -32768.0 + c.value * 65535.0 : c.value * 32767.0;
      // leftx=-1 gives -32767; lefttrigger=0.5 gives -0.5, which lround takes to -1.
      SDL_JoystickSetVirtualAxis(joystick_, c.index, static_cast<Sint16>(std::lround(raw)));
    } else {
      SDL_JoystickSetVirtualButton(joystick_, c.index, c.value != 0.0f ? SDL_PRESSED : SDL_RELEASED);
    }
    changed = true;
  }
  // One update after the loop publishes the batch together; if a control changed twice in it, the
  // later value stands.
  if (changed) SDL_JoystickUpdate();
}

}  // namespace platform
