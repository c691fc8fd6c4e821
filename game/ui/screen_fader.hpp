#pragma once

#include <functional>

#include "platform/core/behaviour.hpp"
#include "platform/scheduling/routine.hpp"

namespace platform {
class Image;
}

// The full-screen cover that hides level changes: fades in, runs the caller's action while the
// screen is covered, fades out. Only the cover's alpha and enabled flag change; its colour is the
// scene's.
class ScreenFader : public platform::Behaviour {
 public:
  static platform::Ref<ScreenFader> Instance;

  platform::Ref<platform::Image> _image;  // the cover

  // Starts the cover-act-uncover routine on this fader and returns at once.
  void FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction, std::function<void()> onEnd);
  // The same routine, not started: the caller starts it (normally on this fader).
  platform::Routine FadeInOutCoroutine(float duration, float inBwDelay, std::function<void()> inBwAction,
                                       std::function<void()> onEnd);
  void FadeIn(float duration, std::function<void()> onEnd, bool disableFaderOnEnd);
  void FadeOut(float duration, std::function<void()> onEnd, bool disableFaderOnEnd);

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void DoFade(float from, float to, float duration, std::function<void()> onEnd, bool disableFaderOnEnd);
  static platform::Routine CoverActUncover(platform::Ref<ScreenFader> self, float duration, float inBwDelay,
                                           std::function<void()> inBwAction, std::function<void()> onEnd);
};
