/*
 * Steps a world in 0.01 s frames and checks the exact frame at which a fader's cover turns opaque,
 * its callbacks run and it clears again. FaderTest marks a clock after the first frame; RunTo then
 * steps the world and records the cover after each frame, and CoveredAt and ClearedAt search that
 * record. Callbacks made by Clock::Note record their own run times against the same mark, so both
 * kinds of evidence can be compared. The Autohide tests at the end reuse the clock with a stepping
 * loop of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/ui/autohide.hpp"
#include "game/ui/screen_fader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::Color;
using platform::LogCapture;
using platform::LogLevel;

// The expected times below are whole multiples of this step, so each one falls on a frame.
constexpr float kDt = 0.01f;
constexpr double kTol = 1e-3;  // well under a frame: the checks pin the exact frame
// The alpha is neither 0 nor 1, so an untouched cover (0.7) can be told from one that a fade has
// covered or cleared.
constexpr Color kSceneColor{0.1f, 0.2f, 0.3f, 0.7f};

// Real seconds since a mark, and what the frames in between looked like.
class Clock {
 public:
  explicit Clock(platform::World& w) : world_(w) {}
  // Unscaled time keeps the measure in real seconds under any time scale. With game time, the
  // paused Autohide case would never leave its stepping loop.
  void Mark() { start_ = world_.time().unscaledTimeAsDouble(); }
  double Now() const { return world_.time().unscaledTimeAsDouble() - start_; }
  // A callback that notes when it runs.
  std::function<void()> Note(std::vector<double>& times) const {
    // Captures the clock and the vector by reference, so both must outlive the routine that holds
    // the callback. Now() is read when the callback runs, so a later Mark() also moves the zero of
    // callbacks made earlier.
    return [this, &times] { times.push_back(Now()); };
  }

 private:
  platform::World& world_;
  double start_ = 0.0;
};

// A fader over a scene-coloured cover, past its first frame.
class FaderTest : public ::testing::Test {
 protected:
  struct Sample {
    double t;
    float alpha;
    bool enabled;
  };

  void SetUp() override {
    {
      platform::World::ConstructionScope scope(world);
      root = &world.CreateObject("Fader");
      cover = &world.CreateObject("Cover", &root->transform()).AddComponent<platform::Image>();
      cover->color = kSceneColor;
      fader = &root->AddComponent<ScreenFader>();
      fader->_image = cover;
    }
    // The image is assigned before this first frame runs, and the mark comes after it, so start-up
    // does not count in the measured times.
    world.Step(kDt);
    clock.Mark();
  }

  // Steps until `seconds` after the mark, sampling the cover after every frame.
  void RunTo(double seconds) {
    // The margin absorbs rounding in the summed frame times: at 0.2999999 of a wanted 0.3 the loop
    // stops instead of running one frame too many.
    while (clock.Now() + 1e-6 < seconds) {
      world.Step(kDt);
      // The cover may be destroyed in mid-run. Stepping then goes on, but no more samples are
      // taken.
      if (cover) trace.push_back({clock.Now(), cover->color.a, cover->enabled()});
    }
  }
  // The first sampled moment at which `pred` held; -1 when it never did.
  double FirstWhen(const std::function<bool(const Sample&)>& pred) const {
    // The state at the mark itself is not in the trace, since sampling starts after the first
    // step. The -1 lies outside the tolerance of any expected time, so a missing event fails its
    // check.
    for (const Sample& s : trace)
      if (pred(s)) return s.t;
    return -1.0;
  }
  double CoveredAt() const {
    return FirstWhen([](const Sample& s) { return s.alpha >= 1.0f; });
  }
  double ClearedAt() const {
    // Works for a fade because starting one enables the cover before the next frame. Samples from
    // an idle cover would match at once, so a test that idles first must clear the trace.
    return FirstWhen([](const Sample& s) { return !s.enabled; });
  }
  void ExpectClearWithSceneColour() const {
    EXPECT_FALSE(cover->enabled());
    EXPECT_EQ(cover->color, (Color{kSceneColor.r, kSceneColor.g, kSceneColor.b, 0.0f}));
  }

  // Must stay ahead of the clock, whose initializer takes a reference to it.
  platform::World world;
  Clock clock{world};
  platform::SceneObject* root = nullptr;
  platform::Ref<platform::Image> cover;
  ScreenFader* fader = nullptr;
  std::vector<Sample> trace;
};

TEST_F(FaderTest, StartsUncoveredWithItsColourAndOnlyTheFirstFaderRegisters) {
  EXPECT_FALSE(cover->enabled());
  EXPECT_EQ(cover->color, kSceneColor);
  EXPECT_EQ(ScreenFader::Instance.get(), fader);

  platform::SceneObject& other = world.CreateObject("SecondFader");
  // Shares the first fader's cover and arrives while Instance is taken; the registration must not
  // move to it.
  ScreenFader& second = other.AddComponent<ScreenFader>();
  second._image = cover;
  world.Step(kDt);
  EXPECT_EQ(ScreenFader::Instance.get(), fader);
  EXPECT_TRUE(platform::Ref<ScreenFader>(second));  // left alone, not destroyed
}

// The expected times follow from the inputs: covered = duration / 2, action = covered + inBwDelay,
// cleared = action + duration / 2. For 1.0 and 0.3 that gives 0.5, 0.8 and 1.3.
struct TimingCase {
  float duration, inBwDelay;
  double covered, action, cleared;
};

std::string Name(const TimingCase& c) {
  return "Duration" + std::to_string(std::lround(c.duration * 1000)) + "msDelay" +
         std::to_string(std::lround(c.inBwDelay * 1000)) + "ms";
}
void PrintTo(const TimingCase& c, std::ostream* os) { *os << Name(c); }

class FadeInOutTiming : public FaderTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(FadeInOutTiming, CoversActsAndUncoversOnTime) {
  const TimingCase c = GetParam();
  std::vector<double> acted, ended;
  ScreenFader::Instance->FadeInOut(c.duration, c.inBwDelay, clock.Note(acted), clock.Note(ended));
  // No frame has run yet: the call itself must enable the cover and take its alpha from 0.7 to 0.
  EXPECT_TRUE(cover->enabled());
  EXPECT_EQ(cover->color.a, 0.0f);
  // Runs past the end so that a callback fired twice would add a second entry and fail
  // ElementsAre.
  RunTo(c.cleared + 0.2);

  EXPECT_NEAR(CoveredAt(), c.covered, kTol);
  EXPECT_THAT(acted, ElementsAre(DoubleNear(c.action, kTol)));
  EXPECT_NEAR(ClearedAt(), c.cleared, kTol);
  EXPECT_THAT(ended, ElementsAre(DoubleNear(c.cleared, kTol)));
  // Fully covered from the end of the cover until the action.
  for (const Sample& s : trace) {
    // The tolerance leaves out the two boundary frames, where the alpha may be just arriving at 1
    // or just leaving it.
    if (s.t > c.covered + kTol && s.t < c.action - kTol) {
      EXPECT_EQ(s.alpha, 1.0f) << "at " << s.t;
    }
  }
  ExpectClearWithSceneColour();
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeInOutTiming,
                         ::testing::Values(TimingCase{1.0f, 0.3f, 0.5, 0.8, 1.3},
                                           TimingCase{0.5f, 0.25f, 0.25, 0.5, 0.75}),
                         [](const auto& p) { return Name(p.param); });

TEST_F(FaderTest, TheInBetweenActionKeepsToRealTimeWhenTheGameRunsSlow) {
  // Half speed stretches the cover's 0.5 game seconds to 1 real second. At the action, 0.8 real
  // seconds in, only 0.4 game seconds have passed, so the alpha is still short of 1.
  world.time().SetTimeScale(0.5f);
  std::vector<double> acted, ended;
  float alpha_at_action = -1.0f;
  ScreenFader::Instance->FadeInOut(
      1.0f, 0.3f,
      [&] {
        acted.push_back(clock.Now());
        alpha_at_action = cover->color.a;
      },
      clock.Note(ended));
  RunTo(2.0);

  EXPECT_THAT(acted, ElementsAre(DoubleNear(0.8, kTol)));
  EXPECT_LT(alpha_at_action, 1.0f);  // the game-time cover had not finished
  EXPECT_GT(alpha_at_action, 0.5f);
  // The uncover is a game-time tween: 0.5 game s = 1 real s.
  EXPECT_THAT(ended, ElementsAre(DoubleNear(1.8, kTol)));
  EXPECT_NEAR(ClearedAt(), 1.8, kTol);
  ExpectClearWithSceneColour();
}

TEST_F(FaderTest, NullActionsAreAccepted) {
  LogCapture log;
  ScreenFader::Instance->FadeInOut(1.0f, 0.3f, nullptr, nullptr);
  // Overlaps the running fade with a shorter one that has no callback either; the clearing time
  // stays at 1.3.
  fader->FadeIn(0.2f, nullptr, false);
  RunTo(1.5);
  EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
  EXPECT_NEAR(ClearedAt(), 1.3, kTol);
  ExpectClearWithSceneColour();
}

struct SingleFadeCase {
  const char* name;
  bool fadeIn;
  bool disableFaderOnEnd;
  friend void PrintTo(const SingleFadeCase& c, std::ostream* os) { *os << c.name; }
};

class SingleFade : public FaderTest, public ::testing::WithParamInterface<SingleFadeCase> {};

TEST_P(SingleFade, FadesFromItsStartAndDisablesOnlyWhenAskedBeforeOnEnd) {
  const SingleFadeCase c = GetParam();
  const float from = c.fadeIn ? 0.0f : 1.0f;
  const float to = c.fadeIn ? 1.0f : 0.0f;
  // Differs from both possible start values, so the check after the call shows that the fade sets
  // its own start.
  cover->color.a = 0.5f;  // whatever the cover showed before
  std::vector<double> ended;
  bool enabled_at_end = false;
  auto on_end = [&] {
    ended.push_back(clock.Now());
    // Read inside the callback to pin the order: when disabling is asked for, it has happened
    // before on_end runs.
    enabled_at_end = cover->enabled();
  };
  if (c.fadeIn)
    fader->FadeIn(0.4f, on_end, c.disableFaderOnEnd);
  else
    fader->FadeOut(0.4f, on_end, c.disableFaderOnEnd);
  EXPECT_TRUE(cover->enabled());
  EXPECT_EQ(cover->color.a, from);

  RunTo(0.3);
  // At 0.3 of 0.4 s the fade is under way; min and max let one pair of checks serve both
  // directions.
  EXPECT_GT(cover->color.a, std::min(from, to));
  EXPECT_LT(cover->color.a, std::max(from, to));
  // Counts from the same mark, so this adds 0.3 s, not 0.6.
  RunTo(0.6);
  EXPECT_THAT(ended, ElementsAre(DoubleNear(0.4, kTol)));
  EXPECT_EQ(enabled_at_end, !c.disableFaderOnEnd);
  EXPECT_EQ(cover->enabled(), !c.disableFaderOnEnd);
  EXPECT_EQ(cover->color, (Color{kSceneColor.r, kSceneColor.g, kSceneColor.b, to}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleFade,
                         ::testing::Values(SingleFadeCase{"InKeepsEnabled", true, false},
                                           SingleFadeCase{"InDisables", true, true},
                                           SingleFadeCase{"OutKeepsEnabled", false, false},
                                           SingleFadeCase{"OutDisables", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FaderTest, OverlappingCallsEachRunAllTheirSteps) {
  std::vector<double> acted1, ended1, acted2, ended2;
  fader->FadeInOut(1.0f, 0.3f, clock.Note(acted1), clock.Note(ended1));
  RunTo(0.3);
  fader->FadeInOut(1.0f, 0.3f, clock.Note(acted2), clock.Note(ended2));
  RunTo(2.0);

  EXPECT_THAT(acted1, ElementsAre(DoubleNear(0.8, kTol)));
  EXPECT_THAT(ended1, ElementsAre(DoubleNear(1.3, kTol)));
  EXPECT_THAT(acted2, ElementsAre(DoubleNear(1.1, kTol)));
  EXPECT_THAT(ended2, ElementsAre(DoubleNear(1.6, kTol)));
  ExpectClearWithSceneColour();
}

TEST_F(FaderTest, TheRoutineWaitsForItsCallerToStartIt) {
  std::vector<double> acted, ended;
  platform::Routine routine = fader->FadeInOutCoroutine(1.0f, 0.3f, clock.Note(acted), clock.Note(ended));
  RunTo(1.0);
  EXPECT_FALSE(cover->enabled());
  EXPECT_THAT(acted, IsEmpty());

  clock.Mark();
  // Drops the idle second's samples, in which the cover was disabled; ClearedAt would otherwise
  // return one of them.
  trace.clear();
  platform::StartRoutine(*fader, std::move(routine));
  RunTo(1.5);
  EXPECT_THAT(acted, ElementsAre(DoubleNear(0.8, kTol)));
  EXPECT_THAT(ended, ElementsAre(DoubleNear(1.3, kTol)));
  EXPECT_NEAR(ClearedAt(), 1.3, kTol);
}

// Gives a routine an owner on an object that stays when the fader's is destroyed.
struct Host : platform::Behaviour {};

TEST_F(FaderTest, ARoutineHostedElsewhereOutlivingTheFaderFailsItsStepSafely) {
  Host& host = world.CreateObject("Host").AddComponent<Host>();
  std::vector<double> acted;
  platform::StartRoutine(host, fader->FadeInOutCoroutine(1.0f, 0.3f, clock.Note(acted), nullptr));
  RunTo(0.3);
  world.Destroy(*root);  // the cover goes with it
  // Opened after the destruction, so it holds only what the remaining steps log. The action is
  // still due at 0.8 without the cover, and an error must be reported.
  LogCapture log;
  RunTo(1.5);
  EXPECT_THAT(acted, ElementsAre(DoubleNear(0.8, kTol)));
  EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
}

struct AutohideCase {
  const char* name;
  float timeScale;
  friend void PrintTo(const AutohideCase& c, std::ostream* os) { *os << c.name; }
};

class AutohideTest : public ::testing::TestWithParam<AutohideCase> {
 protected:
  // Steps until `seconds` after the mark, noting each frame in which the panel hid itself.
  void RunTo(double seconds) {
    while (clock.Now() + 1e-6 < seconds) {
      const bool shown = panel->activeSelf();
      world.Step(kDt);
      // Compares the state just before and after one step, so a SetActive(false) made by the test
      // between steps is not counted.
      if (shown && !panel->activeSelf()) hides.push_back(clock.Now());
    }
  }

  platform::World world;
  Clock clock{world};
  platform::SceneObject* panel = nullptr;
  std::vector<double> hides;
};

// Showings start at 0, 3 and 10. The first is cut short at 2 and leaves no entry; the others hide
// at 3 + 5 = 8 and 10 + 5 = 15, with the game paused as well.
TEST_P(AutohideTest, HidesAFullTRealSecondsAfterEachShowing) {
  world.time().SetTimeScale(GetParam().timeScale);
  panel = &world.CreateObject("Toast");
  EXPECT_EQ(panel->AddComponent<Autohide>().t, 5.0f);
  clock.Mark();
  RunTo(2.0);
  panel->SetActive(false);  // hidden early by someone else
  RunTo(3.0);
  panel->SetActive(true);
  RunTo(10.0);  // a wait left over from the first showing would hide it at 5 s
  panel->SetActive(true);
  RunTo(16.0);
  EXPECT_THAT(hides, ElementsAre(DoubleNear(8.0, kTol), DoubleNear(15.0, kTol)));
}

INSTANTIATE_TEST_SUITE_P(Cases, AutohideTest,
                         ::testing::Values(AutohideCase{"NormalTime", 1.0f}, AutohideCase{"Paused", 0.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
