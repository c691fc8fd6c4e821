#pragma once

#include <functional>

#include "platform/core/event.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/math/math.hpp"

// Measures how far the first finger has moved from an anchor point and broadcasts that offset
// (screen pixels, x right, y up) every frame, finger or not, while its object is active.
class BasicSwipe : public platform::Behaviour {
 public:
  // A subscriber receives the current offset; (0, 0) when no swipe is in progress.
  using SwipeAction = std::function<void(platform::Vec2 swipe)>;
  static platform::Event<platform::Vec2> OnSwipe;

  bool isSwiping = false;
  platform::Vec2 swipeDistance{0.0f};
  float cancelTouchDuration = 1.0f;  // movement time after which the anchor jumps to the finger

  void OnFrame() override;

 private:
  platform::Vec2 touchStartPos{0.0f};
  platform::Vec2 touchEndPos{0.0f};
  float touchDuration = 0.0f;  // game seconds of movement since the anchor was last set
};
