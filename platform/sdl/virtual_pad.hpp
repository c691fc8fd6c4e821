#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Plugs in an SDL virtual joystick with the standard game-controller layout (every axis and
// button of SDL_GameControllerAxis / SDL_GameControllerButton, mapped in order); returns its
// device index, or -1 (SDL_GetError says why). The joystick subsystem must be up.
int AttachVirtualController(const char* name);

// A game controller that exists only in software, driven by a pad script: lines of
//   SECONDS CONTROL=VALUE [CONTROL=VALUE ...]
// in game time, times not decreasing; '#' starts a comment. Controls are SDL's names: the axes
// leftx, lefty, rightx, righty (-1 to 1; y is down, so pushing up is lefty=-1) and lefttrigger,
// righttrigger (0 to 1), the buttons a, b, x, y, back, guide, start, leftstick, rightstick,
// leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright (0 or 1). A control keeps its value
// until a later line changes it.
class VirtualPad {
 public:
  struct Change {
    double time = 0.0;
    bool axis = false;
    int index = 0;  // SDL_GameControllerAxis or SDL_GameControllerButton
    float value = 0.0f;
  };

  // The script's changes; on a fault, the message names the line and `out` is left empty.
  static std::optional<std::string> Parse(std::string_view script, std::vector<Change>& out);

  explicit VirtualPad(std::vector<Change> changes) : changes_(std::move(changes)) {}
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Attaches the controller (SdlInput picks it up as a pad); false when SDL refuses.
  bool Attach();
  // Sets every control whose change is due by `time` and lets SDL see the new state.
  void Apply(double time);

 private:
  std::vector<Change> changes_;
  std::size_t next_ = 0;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace platform
