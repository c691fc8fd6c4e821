#include "game/ui/screen_fader.hpp"

#include <utility>

#include "platform/tween/tween.hpp"
#include "platform/ui/graphic.hpp"

platform::Ref<ScreenFader> ScreenFader::Instance;

void ScreenFader::OnCreated() {
  if (!Instance) Instance = this;
}

// The screen starts uncovered whatever the scene left in the image's alpha.
void ScreenFader::OnFirstFrame() { _image->SetEnabled(false); }

void ScreenFader::FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction,
                            std::function<void()> onEnd) {
  platform::StartRoutine(*this, FadeInOutCoroutine(duration, inBwDelay, std::move(inBwAction), std::move(onEnd)));
}

platform::Routine ScreenFader::FadeInOutCoroutine(float duration, float inBwDelay, std::function<void()> inBwAction,
                                                  std::function<void()> onEnd) {
  // The routine holds the fader by Ref: a caller may host it elsewhere and outlive the fader.
  return CoverActUncover(platform::Ref<ScreenFader>(this), duration, inBwDelay, std::move(inBwAction),
                         std::move(onEnd));
}

platform::Routine ScreenFader::CoverActUncover(platform::Ref<ScreenFader> self, float duration, float inBwDelay,
                                               std::function<void()> inBwAction, std::function<void()> onEnd) {
  const float half = duration / 2.0f;
  self->DoFade(0.0f, 1.0f, half, nullptr, false);
  // Real time, counted from the start of the cover: a slowed game must not hold the level
  // change back, even if the cover is not yet opaque.
  co_await platform::WaitForSecondsRealtime(inBwDelay + half);
  if (inBwAction) inBwAction();
  self->DoFade(1.0f, 0.0f, half, std::move(onEnd), true);
}

void ScreenFader::FadeIn(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
  DoFade(0.0f, 1.0f, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::FadeOut(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
  DoFade(1.0f, 0.0f, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::DoFade(float from, float to, float duration, std::function<void()> onEnd,
                         bool disableFaderOnEnd) {
  platform::Ref<platform::Image> image = _image;
  image->SetEnabled(true);
  image->color.a = from;
  // Bound to the image: overlapping fades all drive the same cover, none cancels another.
  platform::tween::Float(
      *image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, to, duration)
      .OnComplete([image, onEnd = std::move(onEnd), disableFaderOnEnd] {
        if (disableFaderOnEnd) image->SetEnabled(false);
        if (onEnd) onEnd();
      });
}
