#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/world.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"

// What the ad SDK stand-ins put on screen in place of real ads: a full-screen "Test ad" panel
// with a close button and a banner strip at the bottom of the screen. They are plain UI objects
// on a canvas above every other, so they exist headless as well and a renderer draws them like
// any other screen.
namespace platform::sdk {

class TestAdScreen final : public Behaviour {
 public:
  static constexpr float kRewardedCountdown = 5.0f;  // real seconds before a rewarded ad can close
  static constexpr int kSortingOrder = 1000;
  static constexpr float kBannerHeight = 150.0f;  // inside the facade's 170 px safe area

  // The world's screen, built hidden and persistent on first use.
  static TestAdScreen& Of(World& world);

  // Shows a full-screen test ad; false (and nothing changes) while another one is up. With a
  // countdown, the close button waits that many real seconds and then `on_countdown_done` runs.
  // `on_close` runs when the ad closes.
  bool ShowFullScreen(std::string title, float countdown, std::function<void()> on_countdown_done,
                      std::function<void()> on_close);
  bool fullScreenShowing() const;
  // The player closes the ad: what the close button does, and what tests call to close early.
  void Close();

  // The strip shows while any owner shows a banner; `label` names the latest.
  void ShowBanner(std::string_view owner, std::string label);
  void HideBanner(std::string_view owner);
  bool bannerShowing() const;

  Ref<SceneObject> panel;
  Ref<Text> titleText;
  Ref<Text> countdownText;
  Ref<Button> closeButton;
  Ref<SceneObject> bannerStrip;
  Ref<Text> bannerText;

 private:
  Routine Countdown(float seconds);

  std::function<void()> on_close_;
  std::function<void()> on_countdown_done_;
  RoutineHandle countdown_;
  std::set<std::string, std::less<>> banner_owners_;
};

}  // namespace platform::sdk
