/*
 * Runs coroutines on a Host component and checks when they resume and what ends them. StartRoutine
 * runs a body at once to its first unfinished wait; after that, world.Step moves it on, and the
 * journal records what ran in which frame. A routine belongs to the host it was started on: when
 * that host is disabled, deactivated or destroyed, the coroutine frame is destroyed too, which
 * Sentinel makes countable. Bodies keep references to hosts and counters, so these must outlive
 * them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/scheduling.hpp"

namespace platform {
namespace {

class Host : public Behaviour {
 public:
  // Must be set before the first Note, which writes through it without a null check; Make does
  // this.
  std::vector<std::string>* journal = nullptr;
  // Off by default, so that physics steps add no entries to the journals of the other tests.
  bool note_physics = false;
  void OnPhysicsStep() override {
    if (note_physics) Note("physics");
  }
  void Note(const std::string& what) {
    journal->push_back(what + "@" + std::to_string(world().time().frameCount()));
  }
};

// Counts destructions, to show a stopped routine's frame (and its locals) is destroyed.
struct Sentinel {
  int* destroyed;
  ~Sentinel() { ++*destroyed; }
};

struct RoutineTest : ::testing::Test {
  std::vector<std::string> journal;
  World world;
  Host& host = Make("host");

  Host& Make(const char* name) {
    Host& h = world.CreateObject(name).AddComponent<Host>();
    h.journal = &journal;
    return h;
  }
  void Run(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }

  // label is taken by value because the coroutine frame outlives the call; a reference to the
  // caller's temporary string would dangle by the time it is noted. Entries go through the
  // fixture's host, whichever host runs the routine.
  Routine Ticker(std::string label, float period, int* destroyed = nullptr) {
    Sentinel s{destroyed != nullptr ? destroyed : &scratch};
    WaitForSeconds wait(period);  // one wait object, awaited again and again
    while (true) {
      co_await wait;
      host.Note(label);
    }
  }
  // Takes the count for tickers made without a counter, so ~Sentinel has something to increment.
  int scratch = 0;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesOnGameTime) {
  auto body = [](Host& h) -> Routine {
    h.Note("start");
    co_await WaitForSeconds(0.1f);
    h.Note("after 0.1");
    co_await NextFrame{};
    h.Note("next frame");
  };
  StartRoutine(host, body(host));
  EXPECT_EQ(journal, std::vector<std::string>{"start@0"});
  Run(8);
  EXPECT_EQ(journal, (std::vector<std::string>{"start@0", "after 0.1@5", "next frame@6"}));
}

TEST_F(RoutineTest, AReusedWaitCountsFromEachAwait) {
  // The 0.1 s starts again at each co_await, giving frames 5, 10 and 15. A deadline fixed when the
  // wait object was built would let the second await finish without waiting.
  StartRoutine(host, Ticker("tick", 0.1f));
  Run(16);
  EXPECT_EQ(journal, (std::vector<std::string>{"tick@5", "tick@10", "tick@15"}));
}

TEST_F(RoutineTest, RealTimeWaitsRunAtTimeScaleZeroAndGameTimeWaitsDoNot) {
  world.time().SetTimeScale(0.0f);
  auto real = [](Host& h) -> Routine {
    co_await WaitForSecondsRealtime(0.1f);
    h.Note("real");
  };
  auto game = [](Host& h) -> Routine {
    co_await WaitForSeconds(0.1f);
    h.Note("game");
  };
  // At scale 0 real time still advances by the dt of each Step, so 0.1 s is up in frame 5. The
  // game-time wait makes no progress for 50 frames and then needs five more, hence 55.
  StartRoutine(host, real(host));
  StartRoutine(host, game(host));
  Run(50);
  EXPECT_EQ(journal, std::vector<std::string>{"real@5"});
  world.time().SetTimeScale(1.0f);
  Run(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"real@5", "game@55"}));
}

TEST_F(RoutineTest, NextFrameMeansTheNextStepEvenWhenStartedInsideAFrame) {
  auto body = [](Host& h) -> Routine {
    h.Note("a");
    co_await NextFrame{};
    h.Note("b");
    co_await NextFrame{};
    h.Note("c");
  };
  auto starter = [&](Host& h) -> Routine {
    co_await WaitForSeconds(0.02f);  // resumes inside frame 1's pass
    // The new routine runs to its first wait here, inside frame 1's pass, which gives a@1. That
    // same pass must not resume it again, so b comes in frame 2.
    StartRoutine(h, body(h));
  };
  StartRoutine(host, starter(host));
  Run(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"a@1", "b@2", "c@3"}));
}

TEST_F(RoutineTest, NextPhysicsStepResumesAfterOnPhysicsStepOfEachStep) {
  auto body = [](Host& h) -> Routine {
    // Three awaits against four physics steps: the loop has ended by the last step, which
    // therefore has no routine entry after it.
    for (int i = 0; i < 3; ++i) {
      co_await NextPhysicsStep{};
      h.Note("routine");
    }
  };
  host.note_physics = true;
  StartRoutine(host, body(host));
  Run(2, 0.04f);  // two physics steps a frame
  EXPECT_EQ(journal, (std::vector<std::string>{"physics@1", "routine@1", "physics@1", "routine@1", "physics@2",
                                               "routine@2", "physics@2"}));
}

TEST_F(RoutineTest, WaitUntilAndExternalOperations) {
  bool open = false;
  Operation<int> op;
  auto body = [&](Host& h) -> Routine {
    co_await WaitUntil([] { return true; });  // already true: no frame passes
    h.Note("ready");
    co_await WaitUntil([&] { return open; });
    h.Note("open");
    const int result = co_await op;
    h.Note("result " + std::to_string(result));
    co_await op;  // already done
    h.Note("again");
  };
  StartRoutine(host, body(host));
  Run(3);
  // The condition is polled in the pass, so a change made after frame 3 is noticed in frame 4.
  open = true;
  Run(3);
  op.Complete(7);  // from an SDK stand-in, between frames
  // Complete does not resume the routine itself; the result arrives in the next pass, frame 7.
  // Awaiting the finished operation again costs no frame, so again@7 follows at once.
  EXPECT_EQ(journal.back(), "open@4");
  Run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"ready@0", "open@4", "result 7@7", "again@7"}));
}

TEST_F(RoutineTest, EndsWhenItsHostStopsBeingLiveOrIsDestroyed) {
  struct Case {
    const char* name;
    std::function<void(Host&)> end;
    std::function<void(Host&)> revive;  // coming back does not bring the routine back
    int ticks;                          // a deferred destroy still lets that frame's step run
  };
  const std::vector<Case> cases = {
      {"disabled", [](Host& h) { h.SetEnabled(false); }, [](Host& h) { h.SetEnabled(true); }, 2},
      {"deactivated", [](Host& h) { h.gameObject().SetActive(false); },
       [](Host& h) { h.gameObject().SetActive(true); }, 2},
      {"parent deactivated", [](Host& h) { h.transform().parent()->gameObject().SetActive(false); },
       [](Host& h) { h.transform().parent()->gameObject().SetActive(true); }, 2},
      {"destroyed", [](Host& h) { h.world().Destroy(h.gameObject()); }, nullptr, 3},
      {"component destroyed", [](Host& h) { h.world().DestroyImmediate(h); }, nullptr, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    SceneObject& parent = world.CreateObject("parent");
    // Made a child of parent because two of the case's functions reach that object through h's
    // transform.
    Host& h = world.CreateObject("h", &parent.transform()).AddComponent<Host>();
    h.journal = &journal;
    int destroyed = 0;
    auto ticker = [](Host& self, int* d) -> Routine {
      Sentinel s{d};
      while (true) {
        co_await NextFrame{};
        self.Note("tick");
      }
    };
    StartRoutine(h, ticker(h, &destroyed));
    Run(2);
    c.end(h);
    // Gives a deferred Destroy a frame to take effect. The routine still ticks in that frame,
    // which is why the destroyed case expects 3 ticks and the others 2.
    Run(1);
    EXPECT_EQ(destroyed, 1);
    // Empty for the two destroyed cases, where h no longer exists; calling an empty std::function
    // would throw.
    if (c.revive) c.revive(h);
    Run(3);
    EXPECT_EQ(journal.size(), static_cast<std::size_t>(c.ticks));
    EXPECT_EQ(world.Service<Scheduler>().fiberCount(), 0u);
    // Clears the scene for the next case, which shares this world and expects a fiber count of
    // zero at its end.
    world.DestroyImmediate(parent);
  }
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
  int destroyed = 0;
  RoutineHandle a = StartRoutine(host, Ticker("a", 0.02f, &destroyed));
  RoutineHandle b = StartRoutine(host, Ticker("b", 0.02f, &destroyed));
  // A default handle stands for no routine and equals nullptr, so a caller can tell a refused
  // start from a real one.
  EXPECT_NE(a, RoutineHandle{});
  EXPECT_NE(a, b);
  EXPECT_FALSE(RoutineHandle{} != nullptr);
  Run(1);
  // Stopped after frame 1, so b alone reaches frame 2; StopAllRoutines then ends b before frame 3.
  StopRoutine(host, a);
  EXPECT_FALSE(IsRoutineRunning(host, a));
  EXPECT_TRUE(IsRoutineRunning(host, b));
  Run(1);
  StopAllRoutines(host);
  Run(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a@1", "b@1", "b@2"}));
  EXPECT_EQ(destroyed, 2);
  StopRoutine(host, a);  // stale handles are ignored
}

TEST_F(RoutineTest, CreatedUnstartedAndStartedOnAnotherHost) {
  Host& other = Make("other");
  // Calling the coroutine function just creates it: the body does not run and its wait does not
  // begin. Started after frame 3, the 0.02 s wait ends in frame 4.
  Routine later = Ticker("t", 0.02f);
  Run(3);
  EXPECT_TRUE(journal.empty());
  RoutineHandle h = StartRoutine(other, std::move(later));
  // Starting takes over the coroutine, and the moved-from Routine is left empty.
  EXPECT_FALSE(later.valid());
  Run(1);
  other.SetEnabled(false);  // its host, not the object that made it
  Run(2);
  EXPECT_FALSE(IsRoutineRunning(host, h));
  EXPECT_EQ(journal, std::vector<std::string>{"t@4"});
}

TEST_F(RoutineTest, ARoutineThatDisablesItsHostStopsAtItsNextWait) {
  int destroyed = 0;
  auto body = [](Host& h, int* d) -> Routine {
    Sentinel s{d};
    h.Note("before");
    h.SetEnabled(false);
    h.Note("same step goes on");
    co_await NextFrame{};
    h.Note("never");
  };
  StartRoutine(host, body(host, &destroyed));
  // No Step has run yet. The body executes inside StartRoutine, is not cut short by the disabling,
  // and is destroyed at its co_await before StartRoutine returns.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"before@0", "same step goes on@0"}));
}

TEST_F(RoutineTest, FailuresAndRefusalsAreLoggedAndContained) {
  LogCapture log;
  auto failing = [](Host& h) -> Routine {
    co_await NextFrame{};
    h.Note("failing");
    throw std::runtime_error("routine broke");
  };
  StartRoutine(host, failing(host));
  StartRoutine(host, Ticker("ok", 0.02f));
  Run(2);
  EXPECT_EQ(log.Count(LogLevel::Error, "routine broke (in routine of host (Host))"), 1);
  // ok was started second but is noted first in frame 1: a timed wait that is due resumes ahead of
  // a NextFrame wait.
  EXPECT_EQ(journal, (std::vector<std::string>{"ok@1", "failing@1", "ok@2"}));
  EXPECT_EQ(world.Service<Scheduler>().fiberCount(), 1u);

  host.SetEnabled(false);
  // A refused start returns the empty handle as well as logging; an empty Routine, below, gives
  // the same handle.
  EXPECT_EQ(StartRoutine(host, Ticker("no", 0.02f)), RoutineHandle{});
  EXPECT_EQ(log.Count(LogLevel::Error, "disabled or inactive"), 1);
  EXPECT_EQ(StartRoutine(host, Routine{}), RoutineHandle{});
}

}  // namespace
}  // namespace platform
