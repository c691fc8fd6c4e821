#pragma once

namespace platform {

// The standard easing curves. Back overshoots by 1.70158 (1.70158 × 1.525 in the in-out form);
// elastic and bounce use the usual constants (periods 2π/3 and 2π/4.5; bounce 7.5625 / 2.75).
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

namespace tween {

// The eased value at normalised time t (0 at the start, 1 at the end). Every curve gives
// exactly 0 at t = 0 and 1 at t = 1; back and elastic leave [0, 1] in between.
float Evaluate(Ease ease, float t);

// The project's default ease, used by every tween that is given none. OutQuad unless set; it
// goes back to OutQuad whenever the process statics are reset (by the owner of the run).
void SetDefaultEase(Ease ease);
Ease DefaultEase();

}  // namespace tween
}  // namespace platform
