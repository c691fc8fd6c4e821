/*
 * Turns SDL events into the engine's input frames. Events add to a pending frame between polls,
 * and each poll hands that frame over and starts an empty one. Mouse positions are converted from
 * window units to pixels with y pointing up, and the primary button also acts as finger 0.
 * Gamepads are not gathered from button or axis events: their state is read at poll time and
 * passed on only when it has changed. Focus and quit events go straight to the world.
 */
#include "platform/sdl/sdl_input.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace platform {
namespace {

// The three ranges rely on both enums listing these keys consecutively: C is two past A on either
// side. Unmapped keys give None, which the caller drops.
KeyCode KeyFor(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // SDL places 0 after 9, so it falls outside the 1 to 9 range above.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

// SDL button number to ours: 0 primary, 1 secondary, 2 middle; -1 for the rest.
int ButtonFor(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// ReadPad walks this table, so a button without a row here is never reported as pressed.
constexpr std::pair<SDL_GameControllerButton, GamepadButton> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Select},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStickPress},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStickPress},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
};

float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // SDL's range is -32768..32767; both ends read as full travel.
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f, 1.0f);
}

// Exact comparison, so the smallest stick movement counts as a change and is sent.
bool Same(const GamepadState& a, const GamepadState& b) {
  return a.connected == b.connected && a.leftStick == b.leftStick && a.rightStick == b.rightStick &&
         a.leftTrigger == b.leftTrigger && a.rightTrigger == b.rightTrigger && a.buttons == b.buttons;
}

}  // namespace

SdlInput::SdlInput(World& world, SDL_Window* window) : world_(world), window_(window) {
  // The result is kept because the destructor may only quit a subsystem that was started here.
  controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllers_) {
    Log::Warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
    return;
  }
  // Pads plugged in before us: their device-added events may have been drained already.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) AddPad(i);
}

SdlInput::~SdlInput() {
  // Controllers are closed while their subsystem is still running.
  for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// These sizes matter only without a window; with one, CurrentScale asks SDL each time.
void SdlInput::SetViewSize(int width, int height, int pixel_width, int pixel_height) {
  view_width_ = width;
  view_height_ = height;
  pixel_width_ = pixel_width;
  pixel_height_ = pixel_height;
}

// Gives pixels per window unit, which differ on high-density displays: 800 units across 1600
// pixels gives 2. If a size is zero or negative the scale keeps its defaults, which avoids
// dividing by zero.
SdlInput::Scale SdlInput::CurrentScale() const {
  int w = view_width_, h = view_height_, pw = pixel_width_, ph = pixel_height_;
  if (window_ != nullptr) {
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  }
  Scale s;
  if (w > 0 && h > 0 && pw > 0 && ph > 0) {
    s.x = static_cast<float>(pw) / static_cast<float>(w);
    s.y = static_cast<float>(ph) / static_cast<float>(h);
  }
  s.pixel_height = static_cast<float>(std::max(ph, 0));
  return s;
}

Vec2 SdlInput::ToPixels(int x, int y) const {
  const Scale s = CurrentScale();
  // SDL counts y down from the top, while the result counts up from the bottom. With 800x600 units
  // on 1200 pixels of height, y 50 becomes 1200 - 100 = 1100.
  return {static_cast<float>(x) * s.x, s.pixel_height - static_cast<float>(y) * s.y};
}

void SdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      const Scale s = CurrentScale();
      pointer_ = ToPixels(event.motion.x, event.motion.y);
      // Within one frame the last position wins, while the relative motion below adds up over all
      // events.
      pending_.mousePosition = pointer_;
      pending_.mouseMotion += Vec2(static_cast<float>(event.motion.xrel) * s.x,
                                   -static_cast<float>(event.motion.yrel) * s.y);
      if (touching_) pending_.fingers.push_back({0, FingerAction::Move, pointer_});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key yields a single press.
      if (event.key.repeat != 0) break;
      const KeyCode key = KeyFor(event.key.keysym.scancode);
      if (key != KeyCode::None) pending_.keys.push_back({key, event.type == SDL_KEYDOWN});
      break;
    }
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // SDL passes a device index when a pad is added but an instance id when it is removed, hence
      // the different parameter types.
      AddPad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemovePad(event.cdevice.which);
      break;
    case SDL_QUIT:
      world_.Quit();
      quit_ = true;
      break;
    default:
      break;
  }
}

void SdlInput::HandleButton(const SDL_MouseButtonEvent& event, bool down) {
  // Extra buttons are ignored before they can touch the pointer or the held bits.
  const int button = ButtonFor(event.button);
  if (button < 0) return;
  pointer_ = ToPixels(event.x, event.y);
  pending_.mousePosition = pointer_;
  // One bit per button: with primary held (1), pressing secondary (bit 2) gives 3.
  const unsigned bit = 1u << button;
  if (((buttons_held_ & bit) != 0) == down) return;  // a release after focus loss already lifted it
  buttons_held_ = down ? (buttons_held_ | bit) : (buttons_held_ & ~bit);
  pending_.mouseButtons.push_back({button, down});
  if (button != 0) return;
  if (down) {
    // The finger stays down from here until release or CancelTouch, and motion in between becomes
    // Move.
    touching_ = true;
    pending_.fingers.push_back({0, FingerAction::Down, pointer_});
  } else if (touching_) {
    touching_ = false;
    pending_.fingers.push_back({0, FingerAction::Up, pointer_});
  }
}

// Ends the finger at its last known position and leaves the held buttons alone, so leaving the
// window does not release the mouse.
void SdlInput::CancelTouch() {
  if (!touching_) return;
  touching_ = false;
  pending_.fingers.push_back({0, FingerAction::Cancel, pointer_});
}

void SdlInput::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!world_.hasFocus()) world_.SetFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      CancelTouch();
      // The real release may go to another window, so each held button is released here. Clearing
      // the bits makes HandleButton ignore that release if it does arrive.
      for (int b = 0; b < Input::kMouseButtons; ++b)
        if ((buttons_held_ >> b) & 1u) pending_.mouseButtons.push_back({b, false});
      buttons_held_ = 0;
      if (world_.hasFocus()) world_.SetFocus(false);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      CancelTouch();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // One window: closing it is quitting (SDL_QUIT follows; World::Quit runs once).
      world_.Quit();
      quit_ = true;
      break;
    default:
      break;
  }
}

void SdlInput::AddPad(int device_index) {
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (controller == nullptr) {
    Log::Warning(std::string("Game controller could not be opened: ") + SDL_GetError());
    return;
  }
  // Device indexes shift as pads come and go, so a pad is remembered by its instance id, which
  // stays the same while it is connected.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // A pad present at startup can be seen twice, by the constructor's scan and by its added event.
  const bool known = std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (known) {
    SDL_GameControllerClose(controller);  // opening again only added a reference
    return;
  }
  pads_.push_back({id, controller});
}

void SdlInput::RemovePad(SDL_JoystickID id) {
  const auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  // Pads that were never opened, or are already gone, are ignored.
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
}

GamepadState SdlInput::ReadPad() const {
  GamepadState s;
  // Without a pad the default state is returned, so Poll sends one change after the last pad is
  // unplugged.
  if (pads_.empty()) return s;
  // Only the pad opened first is read. When it is removed, the next in the list takes over.
  SDL_GameController* pad = pads_.front().controller;
  s.connected = true;
  // SDL's sticks point down for positive y; ours point up.
  s.leftStick = {AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTY)};
  s.rightStick = {AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTX), -AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
  s.leftTrigger = std::max(0.0f, AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  s.rightTrigger = std::max(0.0f, AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  for (const auto& [sdl, ours] : kPadButtons) s.SetPressed(ours, SDL_GameControllerGetButton(pad, sdl) != 0);
  return s;
}

void SdlInput::Poll(std::int64_t /*frame*/, InputFrame& out) {
  // The caller's old contents land in the pending frame and are cleared at once, so nothing from
  // an earlier frame carries over.
  std::swap(out, pending_);
  pending_.Clear();
  const GamepadState pad = ReadPad();
  if (!Same(pad, sent_pad_)) {
    // Set only when the reading differs from the last one sent, which is remembered for the next
    // poll.
    out.gamepad = pad;
    sent_pad_ = pad;
  }
}

// SDL applies both to the window that has the mouse, so they need no window of ours: the
// desktop game sizes its input by hand and passes none.
void SdlInput::CursorChanged(CursorLockMode mode, bool visible) {
  // Relative mode holds the cursor in place while motion events keep carrying the deltas that feed
  // mouseMotion.
  SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
