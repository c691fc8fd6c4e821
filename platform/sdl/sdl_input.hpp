#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/input/input_backend.hpp"

namespace platform {

class World;

// Desktop input from SDL events, for Input::SetBackend. The loop hands every event to
// HandleEvent before it steps the world; Input polls what gathered at its sampling point.
//
// - The primary mouse button stands in for touch 0: press begins it, motion while pressed moves
//   it, release ends it. Losing focus, or the pointer leaving the window, while pressed cancels
//   it. Losing focus also lifts the held mouse buttons, as their release goes to another window.
// - Positions are drawable pixels, origin bottom-left, y up: window coordinates are scaled by
//   drawable size / window size, so a high-DPI window reads in its real pixels.
// - Keys go by scancode (where the key sits), so W/A/S/D steer on any layout.
// - The first connected game controller is the gamepad; controllers come and go at any time.
// - Focus changes run the world's focus run points; a quit request (the window closed) runs its
//   quit run points, so progress is saved, and raises quitRequested() for the loop.
class SdlInput final : public InputBackend {
 public:
  // `window` may be null (tests); the sizes then come from SetViewSize.
  SdlInput(World& world, SDL_Window* window);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void HandleEvent(const SDL_Event& event);
  bool quitRequested() const { return quit_; }

  // The window's size in window coordinates and in pixels; used while there is no window.
  void SetViewSize(int width, int height, int pixel_width, int pixel_height);

  void Poll(std::int64_t frame, InputFrame& out) override;
  bool mousePresent() const override { return true; }
  void CursorChanged(CursorLockMode mode, bool visible) override;

 private:
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
  };
  struct Scale {
    float x = 1.0f;
    float y = 1.0f;
    float pixel_height = 0.0f;
  };

  Scale CurrentScale() const;
  Vec2 ToPixels(int x, int y) const;
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleButton(const SDL_MouseButtonEvent& event, bool down);
  // Takes touch 0 away without a release.
  void CancelTouch();
  void AddPad(int device_index);
  void RemovePad(SDL_JoystickID id);
  GamepadState ReadPad() const;

  World& world_;
  SDL_Window* window_;
  int view_width_ = 0, view_height_ = 0, pixel_width_ = 0, pixel_height_ = 0;
  InputFrame pending_;
  bool touching_ = false;
  Vec2 pointer_{0.0f};
  unsigned buttons_held_ = 0;  // bit i = mouse button i
  bool controllers_ = false;   // the controller subsystem is up
  std::vector<Pad> pads_;      // connection order
  GamepadState sent_pad_;
  bool quit_ = false;
};

}  // namespace platform
