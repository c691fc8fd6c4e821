#pragma once

#include <memory>
#include <string>

#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/input/actions.hpp"

namespace platform {

// Beside a FreeLookCamera: feeds the orbit's two axes from a 2D input action, x to the heading
// and y to the vertical axis (kept within 0..1).
//
// The frame-rate rule: a mouse delta is the distance the mouse moved in this frame, so it counts
// once, in the frame it arrives; a stick (or keys) holds a deflection, a rate, so it counts
// scaled by the frame time. Either way the same hand movement turns the orbit as far at 30 or at
// 144 frames per second. The two kinds have their own gains, as a pixel and a second of full
// deflection are not the same amount of turning.
class InputAxisProvider final : public Behaviour {
 public:
  // The asset holding the action, and the action by name, "Map/Action" or id. The provider
  // enables the action's map at its first frame.
  std::shared_ptr<InputActionAsset> actions;
  std::string action;
  // Per unit of a mouse delta (a pixel): degrees of heading, vertical-axis units.
  Vec2 deltaGain{0.15f, 0.002f};
  // Per unit of a held deflection, each second: degrees of heading, vertical-axis units.
  Vec2 rateGain{36.0f, 0.3f};
  // Locks and hides the cursor while this provider is live and the app has focus, so the mouse
  // turns the view instead of leaving the window.
  bool lockCursor = false;

  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFocusChanged(bool has_focus) override;
  void OnFrame() override;

 private:
  void Read(const InputAction::CallbackContext& context);
  void SetCursorLocked(bool locked);

  Ref<FreeLookCamera> freeLook_;
  Vec2 delta_{0.0f};  // the mouse's reading: this frame's delta, until it changes
  Vec2 held_{0.0f};   // the held controls' reading
  bool cursorLocked_ = false;
};

}  // namespace platform
