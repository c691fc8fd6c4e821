/*
 * Follows one finger through its touch phases and keeps the offset in swipeDistance, which goes
 * out to subscribers at the end of the frame. While the finger moves, a timer counts up and
 * eventually re-anchors the start point, so a long drag is measured afresh.
 */
#include "game/ball/basic_swipe.hpp"

#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

platform::Event<platform::Vec2> BasicSwipe::OnSwipe;

namespace {
const platform::StaticReset reset_swipe([] { BasicSwipe::OnSwipe.Clear(); });
}

void BasicSwipe::OnFrame() {
  const platform::Input& input = platform::Input::Of(*this);
  if (input.touchCount() > 0) {
    const platform::Touch touch = input.GetTouch(0);
    switch (touch.phase) {
      case platform::TouchPhase::Began:
        touchStartPos = touch.position;
        isSwiping = true;
        touchDuration = 0.0f;
        platform::Log::Info("Touch phase Begin");
        break;
      case platform::TouchPhase::Moved:
        touchEndPos = touch.position;
        // Measured from the old anchor; the jump only affects the frames after this one.
        swipeDistance = touch.position - touchStartPos;
        // At the default of 1 second, a finger dragged from x = 100 to 400 still reports 300 in
        // this frame; after the jump, moving on to 410 reports 10.
        if (touchDuration > cancelTouchDuration) {
          touchStartPos = touch.position;
          touchDuration = 0.0f;
        }
        touchDuration += world().time().deltaTime();
        platform::Log::Info("Touch phase Moved");
        break;
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Canceled:
        // A touch the system takes away must not leave the ball pushed by a stale offset.
        isSwiping = false;
        touchDuration = 0.0f;
        swipeDistance = platform::Vec2(0.0f);
        platform::Log::Info("Touch phase End");
        break;
      case platform::TouchPhase::Stationary:
        // The timer grows only in the Moved phase, so a finger that rests before the limit is
        // passed keeps its last offset.
        if (isSwiping && touchDuration > cancelTouchDuration) {
          touchDuration = 0.0f;
          swipeDistance = platform::Vec2(0.0f);
          platform::Log::Info("Touch phase stationary");
        }
        break;
    }
  }
  if (!OnSwipe.empty()) OnSwipe.Invoke(swipeDistance);
}
