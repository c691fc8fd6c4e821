/*
 * Books elapsed time to stages by moving a single mark: BeginFrame sets it, and each EndStage
 * charges the time since the mark and moves it on, so stages closed in turn leave no gap between
 * them. Service times come in separately under the same stage index, and total() sums the stages
 * alone, so they do not count towards it.
 */
#include "platform/core/frame_profile.hpp"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {
// Indexed by Stage, so the order must match the enum in the header.
constexpr std::array<std::string_view, FrameProfile::kStageCount> kStageNames = {
    "first frames", "physics steps", "input", "frame", "after frame",
    "animators",    "late frame",    "render", "destruction", "end of frame",
};

double Millis(FrameProfile::Nanos d) { return static_cast<double>(d.count()) / 1e6; }
}  // namespace

std::string_view FrameProfile::StageName(Stage stage) { return kStageNames[Index(stage)]; }

FrameProfile::Nanos FrameProfile::total() const {
  Nanos sum{0};
  for (const Times& t : stages_) sum += t.total;
  return sum;
}

void FrameProfile::Add(Times& t, Nanos d) {
  // The first booking in a new frame restarts `last`, and later ones add to it. Bookings of 2 ms
  // and 3 ms in one frame give last = 5 ms, and `max` is compared with that sum, not with the
  // single pieces.
  if (t.frame != frames_) {
    t.frame = frames_;
    t.last = Nanos{0};
  }
  t.last += d;
  t.total += d;
  t.max = std::max(t.max, t.last);
}

void FrameProfile::BeginFrame() {
  ++frames_;
  mark_ = Now();
}

void FrameProfile::EndStage(Stage s) {
  const Nanos now = Now();
  Add(stages_[Index(s)], now - mark_);
  mark_ = now;
}

std::size_t FrameProfile::AddService(std::string name) {
  services_.push_back({std::move(name), {}});
  return services_.size() - 1;
}

void FrameProfile::Reset() {
  stages_ = {};
  // Clearing the times puts `frame` back to -1, which keeps a service's row out of Table until it
  // is booked again. The entries stay, so indices from AddService remain valid.
  for (ServiceTimes& s : services_) s.stages = {};
  frames_ = 0;
}

std::string FrameProfile::Table() const {
  const Nanos all = total();
  // At least 1, so a table made before the first frame does not divide by zero.
  const double frames = static_cast<double>(std::max<std::int64_t>(frames_, 1));
  std::string out;
  char line[160];
  auto row = [&](std::string label, const Times& t) {
    const double share =
        all.count() > 0 ? 100.0 * static_cast<double>(t.total.count()) / static_cast<double>(all.count()) : 0.0;
    std::snprintf(line, sizeof line, "%-24s %10.3f %10.4f %10.3f %6.1f%%\n", label.c_str(), Millis(t.total),
                  Millis(t.total) / frames, Millis(t.max), share);
    out += line;
  };
  std::snprintf(line, sizeof line, "frame profile: %lld frames, %.3f ms in all, %.4f ms a frame\n",
                static_cast<long long>(frames_), Millis(all), Millis(all) / frames);
  out += line;
  std::snprintf(line, sizeof line, "%-24s %10s %10s %10s %7s\n", "stage", "total ms", "ms/frame", "worst ms", "share");
  out += line;
  for (std::size_t i = 0; i < kStageCount; ++i) {
    row(std::string(kStageNames[i]), stages_[i]);
    for (const ServiceTimes& s : services_)
      if (s.stages[i].frame >= 0) row("  " + s.name, s.stages[i]);
  }
  return out;
}

}  // namespace platform
