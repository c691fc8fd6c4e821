/*
 * Starts tasks with Forget and checks how nested tasks, WhenAll and external operations resume as
 * the world is stepped. A co_await hands a child's result to its parent, while an exception in a
 * child is logged and not passed on. These tasks have no host; they end by finishing, by failing
 * or with their World. A capturing lambda keeps its captures in the closure, not in the coroutine
 * frame, so each such closure is held in a local variable while its task runs.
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

struct TaskTest : ::testing::Test {
  std::vector<std::string> journal;
  World world;

  void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(world.time().frameCount())); }
  void Run(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }

  // The delays follow one another, so Count(3, 0.02f) takes three frames of 0.02 s.
  Task<int> Count(int n, float step) {
    for (int i = 0; i < n; ++i) co_await Delay(step);
    co_return n;
  }
  // Never produces a value; a parent that awaits it goes on with 0, the value-initialised int.
  Task<int> Broken(float after) {
    co_await Delay(after);
    throw std::runtime_error("task broke");
  }
  Task<> Sleep(std::string label, float seconds) {
    co_await Delay(seconds);
    Note(label);
  }
};

TEST_F(TaskTest, ForgetRunsToTheFirstWaitAndTheCallerGoesOn) {
  auto effect = [this]() -> Task<> {
    Note("begin");
    const int n = co_await Count(3, 0.02f);
    Note("counted " + std::to_string(n));
  };
  Forget(world, effect());
  Note("caller");
  Run(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"begin@0", "caller@0", "counted 3@3"}));
  EXPECT_EQ(world.Service<Scheduler>().fiberCount(), 0u);
}

TEST_F(TaskTest, AFailureEndsOnlyThatTaskAndItsParentGoesOn) {
  LogCapture log;
  auto parent = [this]() -> Task<> {
    const int got = co_await Broken(0.02f);
    Note("parent after failure, got " + std::to_string(got));
  };
  Forget(world, parent());
  Forget(world, Sleep("sibling", 0.04f));
  Forget(world, Broken(0.0f));  // nobody awaits this one
  Run(3);
  EXPECT_EQ(log.Count(LogLevel::Error, "task broke (in task)"), 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"parent after failure, got 0@1", "sibling@2"}));
}

TEST_F(TaskTest, WhenAllRunsItsTasksTogetherAndSurvivesAFailure) {
  LogCapture log;
  auto all = [this]() -> Task<> {
    std::vector<Task<>> set;
    set.push_back(Sleep("short", 0.1f));
    set.push_back(Sleep("long", 0.2f));
    co_await WhenAll(std::move(set));
    Note("all");
    // Starts in frame 10. Broken fails in frame 11 and is contained, so the lambda reaches its own
    // throw. The set still waits for a, due in frame 12, before mixed is noted.
    co_await WhenAll(Sleep("a", 0.04f), [](TaskTest& t) -> Task<> {
      co_await t.Broken(0.02f);
      throw std::runtime_error("second failure");
    }(*this));
    Note("mixed");
  };
  Forget(world, all());
  Run(15);
  // Together: the set ends with its longest member (0.2 s), not after the sum.
  EXPECT_EQ(journal, (std::vector<std::string>{"short@5", "long@10", "all@10", "a@12", "mixed@12"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "second failure"), 1);
}

TEST_F(TaskTest, AwaitsExternalOperations) {
  Operation<> ready;
  Operation<std::string> answer;
  auto task = [&]() -> Task<> {
    co_await ready;
    Note("ready");
    Note("answer " + co_await answer);
  };
  Forget(world, task());
  Run(2);
  // Completed after frame 2, so the task resumes in frame 3; answer, completed after frame 3, is
  // picked up in frame 4.
  ready.Complete();
  ready.Complete();  // only the first completion counts
  Run(1);
  answer.Complete("yes");
  answer.Complete("no");
  Run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"ready@3", "answer yes@4"}));
  EXPECT_EQ(answer.Result(), "yes");
}

TEST_F(TaskTest, PendingTasksAndRoutinesGoWithTheirWorld) {
  // LeakSanitizer checks that every frame is freed; the waits below never end.
  auto* w = new World;
  Operation<> never;
  auto forever = [&]() -> Task<> {
    co_await never;
  };
  Forget(*w, forever());
  Forget(*w, WhenAll(Sleep("x", 100.0f), forever()));
  w->Step(0.02f);
  // The lone forever, the WhenAll task and its two members make four.
  EXPECT_EQ(w->Service<Scheduler>().fiberCount(), 4u);
  // never outlives this world, so completing it afterwards must not reach a coroutine frame that
  // was destroyed here.
  delete w;
  never.Complete();  // nobody left to resume
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace platform
