#include <gtest/gtest.h>

#include <vector>

#include "../support/fixtures.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Vec2;

// A BasicSwipe fed by scripted touches in quarter-second frames (exact in binary, so movement
// times land on the 1 s mark exactly), with every report recorded.
struct Swiper {
  static constexpr float kFrame = 0.25f;

  Swiper() {
    swipe = &world.CreateObject("Swipe").AddComponent<BasicSwipe>();
    BasicSwipe::OnSwipe.Add([this](Vec2 s) { reports.push_back(s); });
  }
  // Runs frames up to and including `frame`.
  void RunThrough(std::int64_t frame) {
    while (world.time().frameCount() < frame) world.Step(kFrame);
  }
  Vec2 Report(std::int64_t frame) const { return reports.at(static_cast<std::size_t>(frame - 1)); }
  // Finger down at (0, 0) in frame 1, then 10 px further right in each of frames 2..last.
  void MoveRightThrough(std::int64_t last) {
    input.At(1).TouchBegin(0, {0, 0});
    for (std::int64_t f = 2; f <= last; ++f) input.At(f).TouchMove(0, {10.0f * static_cast<float>(f - 1), 0});
  }

  platform::StaticsOwner run;  // goes last: OnSwipe still holds this swiper's handler
  LogCapture log;
  std::vector<Vec2> reports;
  platform::World world;
  platform::ScriptedInput& input = platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  BasicSwipe* swipe = nullptr;
};

TEST(SwipeTest, ReportsTheOffsetFromTheTouchDownEveryFrameAndZeroOnceLifted) {
  Swiper s;
  s.input.At(1).TouchBegin(0, {100, 100}).At(2).TouchMove(0, {150, 120}).At(3).TouchMove(0, {200, 160}).At(4).TouchEnd(0);
  s.RunThrough(2);
  EXPECT_TRUE(s.swipe->isSwiping);
  s.RunThrough(5);
  const std::vector<Vec2> expected{{0, 0}, {50, 20}, {100, 60}, {0, 0}, {0, 0}};  // frame 5: no finger at all
  EXPECT_EQ(s.reports, expected);
  EXPECT_FALSE(s.swipe->isSwiping);
  EXPECT_EQ(s.log.Count(LogLevel::Info, "Touch phase Begin"), 1);
  EXPECT_EQ(s.log.Count(LogLevel::Info, "Touch phase Moved"), 2);
  EXPECT_EQ(s.log.Count(LogLevel::Info, "Touch phase End"), 1);
}

// A cancelled touch must not leave its offset pushing the ball.
TEST(SwipeTest, LiftAndCancelBothClearTheOffsetInTheirOwnFrame) {
  for (bool cancel : {false, true}) {
    Swiper s;
    s.input.At(1).TouchBegin(0, {0, 0}).At(2).TouchMove(0, {0, 300}).At(3);
    cancel ? s.input.TouchCancel(0) : s.input.TouchEnd(0);
    s.RunThrough(4);
    EXPECT_EQ(s.Report(2), Vec2(0, 300));
    EXPECT_EQ(s.Report(3), Vec2(0, 0)) << (cancel ? "cancel" : "lift");
    EXPECT_EQ(s.Report(4), Vec2(0, 0));
    EXPECT_FALSE(s.swipe->isSwiping);
  }
}

TEST(SwipeTest, AfterMoreThanTheCancelDurationTheAnchorJumpsToTheFinger) {
  Swiper s;
  s.MoveRightThrough(8);
  s.RunThrough(8);
  // Frames 2..5 bring the movement time to exactly 1 s: not past it, so frame 6 still measures
  // from the touch-down. Frame 7 is past it: it measures from the old anchor once more, then the
  // anchor moves to x = 60, so frame 8 sees only its own 10 px.
  for (std::int64_t f = 2; f <= 7; ++f) EXPECT_EQ(s.Report(f), Vec2(10.0f * static_cast<float>(f - 1), 0)) << f;
  EXPECT_EQ(s.Report(8), Vec2(10, 0));
}

TEST(SwipeTest, ARestingFingerKeepsItsOffsetUnlessItsMovementTimeHasPassed) {
  struct Case {
    std::int64_t lastMove;  // the finger rests from the frame after
    Vec2 whileResting;
    int clearedLogs;
  };
  // Moves in 2..5 add up to exactly 1 s: the offset stays. Moves in 2..6 pass it: cleared from
  // the first resting frame, and only once.
  for (const Case& c : {Case{5, {40, 0}, 0}, Case{6, {0, 0}, 1}}) {
    Swiper s;
    s.MoveRightThrough(c.lastMove);
    s.RunThrough(c.lastMove + 4);
    for (std::int64_t f = c.lastMove + 1; f <= c.lastMove + 4; ++f)
      EXPECT_EQ(s.Report(f), c.whileResting) << "moved through " << c.lastMove << ", frame " << f;
    EXPECT_TRUE(s.swipe->isSwiping);
    EXPECT_EQ(s.log.Count(LogLevel::Info, "Touch phase stationary"), c.clearedLogs);
  }
}

TEST(SwipeTest, AnInactiveSwipeReportsNothing) {
  Swiper s;
  s.RunThrough(1);
  s.swipe->gameObject().SetActive(false);
  s.RunThrough(3);
  EXPECT_EQ(s.reports.size(), 1u);
}

}  // namespace
