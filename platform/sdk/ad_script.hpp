#pragma once

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {
class World;
}

// What the two ad SDK stand-ins share: the ad formats, the outcomes a test (or the desktop
// game) scripts for loads and shows, and the record of what was asked.
namespace platform::sdk {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormatCount = 4;
std::string_view ToString(AdFormat format);

// How one load request ends, `delay` real seconds after it was made (0: in the next frame).
struct LoadOutcome {
  enum class Kind { Loaded, Failed, Empty, Never };
  Kind kind = Kind::Loaded;
  int code = 0;
  std::string message;
  float delay = 0.0f;

  static LoadOutcome Loaded(float delay = 0.0f) { return {Kind::Loaded, 0, {}, delay}; }
  static LoadOutcome Failed(int code = 204, std::string message = "No fill", float delay = 0.0f) {
    return {Kind::Failed, code, std::move(message), delay};
  }
  // Neither an ad nor an error (only the second network reports this way).
  static LoadOutcome Empty() { return {Kind::Empty, 0, {}, 0.0f}; }
  static LoadOutcome Never() { return {Kind::Never, 0, {}, 0.0f}; }
};

// How one show request of a ready ad ends: it opens (and stays until closed) or fails to open.
struct ShowOutcome {
  bool opens = true;
  int code = 0;
  std::string message;

  static ShowOutcome Opens() { return {}; }
  static ShowOutcome FailsToOpen(int code = 3, std::string message = "Ad failed to open") {
    return {false, code, std::move(message)};
  }
};

// Queued outcomes are used first, in order; then the format's default. Counts every request.
class AdScript {
 public:
  void QueueLoads(AdFormat format, std::initializer_list<LoadOutcome> outcomes);
  void SetDefaultLoad(AdFormat format, LoadOutcome outcome);
  void QueueShows(AdFormat format, std::initializer_list<ShowOutcome> outcomes);
  void SetDefaultShow(AdFormat format, ShowOutcome outcome);

  int loads(AdFormat format) const { return At(format).loads; }
  int shows(AdFormat format) const { return At(format).shows; }
  // The ad unit of the format's latest load request.
  const std::string& lastAdUnit(AdFormat format) const { return At(format).last_unit; }

  // Called by the stand-ins for each request.
  LoadOutcome NextLoad(AdFormat format, std::string_view ad_unit);
  ShowOutcome NextShow(AdFormat format);

 private:
  struct PerFormat {
    std::deque<LoadOutcome> loads_queued;
    LoadOutcome load_default;
    std::deque<ShowOutcome> shows_queued;
    ShowOutcome show_default;
    int loads = 0;
    int shows = 0;
    std::string last_unit;
  };
  PerFormat& At(AdFormat f) { return formats_[static_cast<int>(f)]; }
  const PerFormat& At(AdFormat f) const { return formats_[static_cast<int>(f)]; }

  std::array<PerFormat, kAdFormatCount> formats_;
};

// An SDK call that failed inside the SDK (the stand-ins raise it when told to).
class SdkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// Runs `action` on the frame loop `delay` real seconds from now, as an SDK's callback posted to
// the main thread would arrive.
void DeliverLater(World& world, float delay, std::function<void()> action);
}  // namespace detail

}  // namespace platform::sdk
