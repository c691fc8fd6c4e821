/*
 * Steps a World with chosen frame lengths and checks in which frame calls made by name, and posted
 * actions, are run. Tests queue work through Invoke, InvokeRepeating or Post, step the world, then
 * compare a journal or a list of frame numbers, so order and timing are checked together. An
 * expected frame is the delay divided by the scaled frame length, rounded up: 0.1 s at 0.02 s a
 * frame is frame 5. Frame numbers keep rising within a test, even after its journal is cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/scheduler.hpp"

namespace platform {
namespace {

// Records "Name@frame" for every method the scheduler calls on it.
class Caller : public Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  // Called after Ping has been noted, so a hook that reads the journal already finds the current
  // run in it.
  std::function<void(Caller&)> on_ping;

  void Ping() {
    Note("Ping");
    if (on_ping) on_ping(*this);
  }
  void Pong() { Note("Pong"); }
  void Boom() { throw std::runtime_error("boom"); }

  const MethodTable* Methods() const override {
    // Maps the names given to Invoke to methods; a name absent from it is refused with an error.
    // Being static, one table serves all Caller objects.
    static const MethodTable table{
        {"Ping", Bind(&Caller::Ping)}, {"Pong", Bind(&Caller::Pong)}, {"Boom", Bind(&Caller::Boom)}};
    return &table;
  }

 private:
  void Note(const char* what) {
    if (journal != nullptr) journal->push_back(std::string(what) + "@" + std::to_string(world().time().frameCount()));
  }
};

struct DelayedCallTest : ::testing::Test {
  std::vector<std::string> journal;  // outlives the world
  World world;
  // Members are initialised in declaration order, and Make uses both journal and world, so caller
  // must stay below them.
  Caller& caller = Make("caller");

  Caller& Make(const char* name) {
    Caller& c = world.CreateObject(name).AddComponent<Caller>();
    c.journal = &journal;
    return c;
  }
  void Run(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
};

// dt is the unscaled length passed to Step, while delay is measured in game time, after time_scale
// is applied. The first Step is frame 1.
struct DueCase {
  float dt;
  float time_scale;
  float delay;
  int expected_frame;
};

// GoogleTest allows no dots in test names and needs them unique, so the floats are rounded to
// whole numbers: 1/60 s becomes Dt17ms, distinct from the 0.016 s row's Dt16ms.
std::string Name(const DueCase& c) {
  return "Dt" + std::to_string(std::lround(c.dt * 1000)) + "msScale" + std::to_string(std::lround(c.time_scale * 100)) +
         "Delay" + std::to_string(std::lround(c.delay * 1000)) + "ms";
}
void PrintTo(const DueCase& c, std::ostream* os) { *os << Name(c); }

class DelayedCallTiming : public ::testing::TestWithParam<DueCase> {};

TEST_P(DelayedCallTiming, RunsInTheFirstFrameWhoseGameTimeReachesTheDelay) {
  const DueCase c = GetParam();
  std::vector<std::string> journal;
  World world;
  world.time().SetTimeScale(c.time_scale);
  Caller& caller = world.CreateObject("caller").AddComponent<Caller>();
  caller.journal = &journal;
  Invoke(caller, "Ping", c.delay);
  // The five extra frames would expose a call that came late or ran more than once.
  for (int i = 0; i < c.expected_frame + 5; ++i) world.Step(c.dt);
  EXPECT_EQ(journal, std::vector<std::string>{"Ping@" + std::to_string(c.expected_frame)});
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DelayedCallTiming,
    ::testing::Values(DueCase{0.02f, 1.0f, 1.0f, 50},         // fifty inexact 0.02 steps make 1 s
                      DueCase{1.0f / 60.0f, 1.0f, 2.0f, 120},  // 60 fps
                      DueCase{0.016f, 1.0f, 0.1f, 7},          // 6.25 frames: the 7th
                      DueCase{0.02f, 2.0f, 0.5f, 13},          // fast motion: 0.04 s per frame
                      DueCase{0.1f, 0.5f, 1.0f, 20},           // slow motion
                      DueCase{0.02f, 1.0f, 0.0f, 1}),          // no delay: the next frame's pass
    [](const auto& p) { return Name(p.param); });

TEST_F(DelayedCallTest, TimeScaleZeroFreezesPendingCalls) {
  Invoke(caller, "Ping", 0.1f);
  Run(2);
  // Two of the five frames needed have passed. The 100 frozen ones add no game time, so the call
  // falls due after three more: 2 + 100 + 3 = 105.
  world.time().SetTimeScale(0.0f);
  Run(100);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(IsInvoking(caller, "Ping"));
  world.time().SetTimeScale(1.0f);
  Run(3);
  EXPECT_EQ(journal, std::vector<std::string>{"Ping@105"});
}

TEST_F(DelayedCallTest, RunsWhileInactiveOrDisabledButDiesWithItsObject) {
  Caller& other = Make("other");
  // 0.05 s is 2.5 frames, so both calls fall due in frame 3.
  Invoke(caller, "Ping", 0.05f);
  Invoke(other, "Pong", 0.05f);
  caller.gameObject().SetActive(false);
  other.SetEnabled(false);
  Run(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"Ping@3", "Pong@3"}));

  journal.clear();
  // Three frames have passed, so this Ping would be due in frame 8 and is lost with its object.
  // Pong has no delay and still gets its run in frame 4.
  Invoke(caller, "Ping", 0.1f);
  InvokeRepeating(other, "Pong", 0.0f, 0.02f);
  world.Destroy(caller.gameObject());
  world.Destroy(other);  // the component alone
  Run(10);
  // Destruction happens at the end of the frame, after that frame's pass.
  EXPECT_EQ(journal, std::vector<std::string>{"Pong@4"});
  EXPECT_EQ(world.Service<Scheduler>().pendingCallCount(), 0u);
}

TEST_F(DelayedCallTest, SeveralCallsOfOneNameAllRunInDueOrder) {
  // Queued latest first, so the expected order cannot come from call order: 0.02, 0.04 and 0.06 s
  // give frames 1, 2 and 3.
  Invoke(caller, "Pong", 0.06f);
  Invoke(caller, "Ping", 0.04f);
  Invoke(caller, "Ping", 0.04f);  // a later call of the same name does not replace the first
  Invoke(caller, "Ping", 0.02f);
  Run(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"Ping@1", "Ping@2", "Ping@2", "Pong@3"}));
}

TEST_F(DelayedCallTest, CancelByNameAndCancelAll) {
  Caller& other = Make("other");
  Invoke(caller, "Ping", 0.1f);
  Invoke(caller, "Ping", 0.2f);
  Invoke(caller, "Pong", 0.1f);
  Invoke(other, "Ping", 0.1f);
  // Drops both pending Pings of this caller, whatever their delays, and leaves its Pong alone.
  CancelInvoke(caller, "Ping");
  EXPECT_FALSE(IsInvoking(caller, "Ping"));
  EXPECT_TRUE(IsInvoking(caller, "Pong"));
  EXPECT_TRUE(IsInvoking(caller));
  Run(20);
  EXPECT_EQ(journal, (std::vector<std::string>{"Pong@5", "Ping@5"}));  // the other's Ping survives

  journal.clear();
  Invoke(caller, "Ping", 0.1f);
  InvokeRepeating(caller, "Pong", 0.1f, 0.1f);
  CancelInvoke(caller);
  EXPECT_FALSE(IsInvoking(caller));
  Run(20);
  EXPECT_TRUE(journal.empty());
}

TEST_F(DelayedCallTest, RepeatedCallRunsAfterItsDelayThenAtItsInterval) {
  InvokeRepeating(caller, "Ping", 0.1f, 0.2f);  // frames 5, 15, 25, ...
  caller.on_ping = [this](Caller& c) {
    EXPECT_TRUE(IsInvoking(c, "Ping"));  // pending while it runs
    // The third run is already in the journal here, so the call cancels itself in frame 25, and
    // the rest of Run(60) must add no fourth entry.
    if (journal.size() == 3) CancelInvoke(c, "Ping");
  };
  Run(60);
  EXPECT_EQ(journal, (std::vector<std::string>{"Ping@5", "Ping@15", "Ping@25"}));
  EXPECT_FALSE(IsInvoking(caller, "Ping"));
}

TEST_F(DelayedCallTest, RepeatedCallRunsAtMostOncePerFrame) {
  InvokeRepeating(caller, "Ping", 0.0f, 0.02f);
  Run(1, 0.1f);  // one long frame: one run, not five
  Run(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Ping@1", "Ping@2", "Ping@3"}));
}

TEST_F(DelayedCallTest, CallMadeDuringAPassWaitsForTheNextFrame) {
  caller.on_ping = [](Caller& c) { Invoke(c, "Pong", 0.0f); };
  // Ping runs in frame 1 and queues Pong with no delay. If the same pass picked it up, a method
  // that invoked itself this way could keep the pass from ending.
  Invoke(caller, "Ping", 0.0f);
  Run(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"Ping@1", "Pong@2"}));
}

TEST_F(DelayedCallTest, UnknownNamesAndFailuresAreLoggedAndContained) {
  LogCapture log;
  Invoke(caller, "Nope", 0.1f);
  // A zero interval is refused outright, so nothing is left pending from either of these two
  // calls.
  InvokeRepeating(caller, "Ping", 0.1f, 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Error, "'Nope'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "interval must be positive"), 1);
  EXPECT_FALSE(IsInvoking(caller));

  // Queued ahead of Ping for the same frame, so an exception that escaped the pass would cost the
  // Ping@1 entry.
  Invoke(caller, "Boom", 0.02f);
  Invoke(caller, "Ping", 0.02f);
  Run(2);
  EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
  EXPECT_EQ(journal, std::vector<std::string>{"Ping@1"});
}

TEST_F(DelayedCallTest, PostedActionsRunInTheNextFrameAndEmptyOnesAreSkipped) {
  Scheduler& scheduler = world.Service<Scheduler>();
  std::vector<std::int64_t> ran;
  scheduler.Post([&] { ran.push_back(world.time().frameCount()); });
  scheduler.Post(nullptr);
  // This post is made during frame 1 and must wait for frame 2, whereas the first one, posted
  // before any Step, runs in frame 1.
  caller.on_ping = [&](Caller&) { scheduler.Post([&] { ran.push_back(world.time().frameCount()); }); };
  Invoke(caller, "Ping", 0.02f);  // posts from inside frame 1's pass
  Run(4);
  EXPECT_EQ(ran, (std::vector<std::int64_t>{1, 2}));
}

}  // namespace
}  // namespace platform
