/*
 * Drives the world from outside and checks what objects, scenes, services and clocks do in
 * response. The tests that need a World build their own and advance it by hand with Step, so a
 * frame happens only on request and its length is exact. Results are seen from the inside:
 * components and services count or journal their calls, and the test then compares counts and
 * order. Scenes, resources and load hooks are registered through static calls rather than on a
 * world, so a fresh world can use them by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "recorder.hpp"

namespace platform {
namespace {

using testing::Recorder;

class Settings : public Asset {
 public:
  int value = 3;
};

TEST(ResourcesTest, TypedLoadIsEmptyWhenMissingOrOfAnotherType) {
  Resources::Add("test/settings", std::make_shared<Settings>());
  Resources::AddTemplate("test/crate", [](SceneObject&) {});
  EXPECT_NE(Resources::Load<Settings>("test/settings"), nullptr);
  // The path is taken, but by a template: a lookup by the wrong type gives null, not a miscast
  // pointer.
  EXPECT_EQ(Resources::Load<Settings>("test/crate"), nullptr);
  EXPECT_EQ(Resources::Load<Template>("test/settings"), nullptr);
  EXPECT_EQ(Resources::Load<Template>("test/none"), nullptr);
  // The template is named after the last part of its path, so "test/crate" gives "crate".
  EXPECT_EQ(Resources::Load<Template>("test/crate")->name, "crate");
}

TEST(TemplateTest, InstantiatePlacesTheCopyAndStartsItWithItsValues) {
  std::vector<std::string> journal;  // outlives the world: teardown still records
  World world;
  // The function builds a new copy under the given root on each Instantiate, writing to the
  // journal it holds by reference.
  Template crate("crate", [&](SceneObject& root) {
    root.transform().SetPosition({1, 2, 3});
    SceneObject& lid = root.world().CreateObject("lid", &root.transform());
    lid.transform().SetLocalPosition({0, 1, 0});
    Recorder& r = lid.AddComponent<Recorder>();
    // Both fields are set after AddComponent has returned, yet the checks below expect OnCreated
    // to see them. Instantiate therefore has to hold back the creation calls until this function
    // is done.
    r.journal = &journal;
    r.value = 42;
  });

  SceneObject& a = world.Instantiate(crate);
  EXPECT_EQ(a.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(a.GetComponentInChildren<Recorder>()->value_seen_at_creation, 42);
  EXPECT_EQ(journal, (std::vector<std::string>{"lid:OnCreated", "lid:OnEnabled"}));

  // A position passed in wins over the one the build function set: (5, 0, 0), not (1, 2, 3).
  SceneObject& b = world.Instantiate(crate, Vec3{5, 0, 0}, math::Euler(0, 90, 0));
  EXPECT_EQ(b.transform().position(), Vec3(5, 0, 0));

  SceneObject& holder = world.CreateObject("holder");
  holder.transform().SetPosition({10, 0, 0});
  // Under a parent, the position from the build function counts as local: x is 10 from the holder
  // plus 1, so 11 in the world.
  SceneObject& c = world.Instantiate(crate, holder.transform());
  EXPECT_EQ(c.transform().parent(), &holder.transform());
  EXPECT_EQ(c.transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(c.transform().position(), Vec3(11, 2, 3));
}

class ScenesTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, while each test gets a world of its own.
  static void SetUpTestSuite() {
    Scenes::Register("test-a", [](World& w) { w.CreateObject("from-a"); });
    Scenes::Register("test-b", [](World& w) { w.CreateObject("from-b"); });
  }
  World world;
};

TEST_F(ScenesTest, LoadReplacesEverythingButPersistentRoots) {
  world.LoadScene("test-a");
  SceneObject& keeper = world.CreateObject("keeper");
  SceneObject& keeper_child = world.CreateObject("child", &keeper.transform());
  keeper_child.MarkPersistent();  // marks the root
  // The Ref turns false when its object is destroyed, which a plain pointer could not show. The
  // assert makes sure it was true before the load.
  Ref<SceneObject> from_a(world.Find("from-a"));
  ASSERT_TRUE(from_a);

  world.LoadScene("test-b");  // between frames: at once
  EXPECT_FALSE(from_a);
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_NE(world.Find("child"), nullptr);
  EXPECT_NE(world.Find("from-b"), nullptr);
  EXPECT_EQ(world.activeSceneName(), "test-b");
}

TEST_F(ScenesTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  world.LoadScene("test-a");
  Recorder& r = world.CreateObject("loader").AddComponent<Recorder>();
  bool seen_b_during_frame = false;
  // The callback belongs to an object of the scene being replaced. Loading at once would destroy
  // that object while its own callback runs, so the request has to wait, and the search right
  // after it must not find "from-b".
  r.on_frame = [&](Recorder& self) {
    self.world().LoadScene("test-b");
    seen_b_during_frame = self.world().Find("from-b") != nullptr;
  };
  world.Step(0.02f);
  EXPECT_FALSE(seen_b_during_frame);
  EXPECT_NE(world.Find("from-b"), nullptr);
  // The loader was not marked persistent, so it went with the first scene and r must not be used
  // after the step.
  EXPECT_EQ(world.Find("loader"), nullptr);
  // One load made between frames and one put off to the end of the frame.
  EXPECT_EQ(world.sceneLoadCount(), 2);
}

TEST_F(ScenesTest, AnUnknownSceneLogsAnErrorAndChangesNothing) {
  LogCapture log;
  world.LoadScene("test-a");
  world.LoadScene("no-such-scene");
  EXPECT_EQ(world.activeSceneName(), "test-a");
  EXPECT_EQ(log.Count(LogLevel::Error, "no-such-scene"), 1);
}

TEST(LoadHooksTest, HooksRunBeforeTheFirstSceneAndFailuresAreContained) {
  // Static storage lets the hooks name it without a capture, so it stays valid however long the
  // registrations last.
  static std::vector<std::string> order;
  order.clear();
  LoadHooks::Register([](World&) { order.push_back("hook"); });
  LoadHooks::Register([](World&) { throw std::runtime_error("hook failed"); });
  LogCapture log;
  World world;
  EXPECT_FALSE(world.RunLoadHooks());  // the owner of the run learns of the failure
  EXPECT_EQ(order, (std::vector<std::string>{"hook"}));
  // The exception does not leave RunLoadHooks; its text ends up in the error log.
  EXPECT_EQ(log.Count(LogLevel::Error, "hook failed"), 1);
}

// The owner of the run resets the statics; a world's teardown leaves them to the worlds still
// living.
TEST(StaticsTest, TheRunResetsRegisteredStaticsAndAWorldTeardownDoesNot) {
  static int counter = 0;
  static StaticReset reset([] { counter = 0; });
  {
    // Declared before the other world, so it is destroyed after it, and the reset comes when no
    // world of this block is left.
    StaticsOwner run;
    counter = 5;
    World other;
    { World world; }
    // The inner world is gone by now while the other still lives, so the value must be untouched.
    EXPECT_EQ(counter, 5);
  }
  EXPECT_EQ(counter, 0);
}

// Physics steps owed per frame by the game-time accumulator.
struct StepCase {
  // Real seconds handed to Step, before the time scale is applied.
  float dt;
  float time_scale;
  std::vector<int> steps;  // per frame
};

// Names the generated tests, where GoogleTest takes only letters, digits and underscores, hence
// whole milliseconds and percent: 0.05 and 1.0 give "dt50ms_scale100". Two rows with the same name
// would clash.
std::string Name(const StepCase& c) {
  return "dt" + std::to_string(static_cast<int>(c.dt * 1000)) + "ms_scale" +
         std::to_string(static_cast<int>(c.time_scale * 100));
}
// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << Name(c); }

class PhysicsStepCount : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsStepCount, FollowsTheGameTimeAccumulator) {
  const StepCase& c = GetParam();
  World world;
  int steps = 0;
  struct Counter : Behaviour {
    // A local struct cannot reach the test's local variables, so the count goes through a pointer,
    // which must be set before the first physics step.
    int* n = nullptr;
    float seen_dt = 0;
    void OnPhysicsStep() override {
      ++*n;
      seen_dt = world().time().deltaTime();
    }
  };
  Counter& counter = world.CreateObject("c").AddComponent<Counter>();
  counter.n = &steps;
  world.time().SetTimeScale(c.time_scale);
  // A frame of no length leaves the accumulator at zero, so the table starts from a known state.
  world.Step(0.0f);  // first frame
  for (int expected : c.steps) {
    steps = 0;
    world.Step(c.dt);
    EXPECT_EQ(steps, expected) << "dt " << c.dt << " scale " << c.time_scale;
  }
  // Holds the count of the last frame. At time scale 0 no step ever ran, so there is no step time
  // to check.
  if (steps > 0) {
    EXPECT_FLOAT_EQ(counter.seen_dt, 0.02f);  // the fixed step inside a step
  }
}

// The rows follow from a fixed step of 20 ms. Frames of 50 ms pay for two steps and leave 10 ms,
// so the next has 60 ms and pays for three. Half scale turns 20 ms into 10 ms, hence a step every
// other frame. A frame of 1 s would owe 50 steps but runs 10.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsStepCount,
                         ::testing::Values(StepCase{0.02f, 1.0f, {1, 1, 1, 1}}, StepCase{0.01f, 1.0f, {0, 1, 0, 1}},
                                           StepCase{0.05f, 1.0f, {2, 3, 2, 3}}, StepCase{0.02f, 0.0f, {0, 0, 0}},
                                           StepCase{0.02f, 0.5f, {0, 1, 0, 1}},
                                           StepCase{1.0f, 1.0f, {10, 10}}),  // capped per frame
                         [](const auto& p) { return Name(p.param); });

TEST(TimeTest, GameTimeScalesAndRealTimeDoesNot) {
  World world;
  world.time().SetTimeScale(0.0f);
  world.Step(0.5f);
  EXPECT_EQ(world.time().deltaTime(), 0.0f);
  EXPECT_EQ(world.time().time(), 0.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledTime(), 0.5f);
  world.time().SetTimeScale(2.0f);
  world.Step(0.5f);
  // The frozen frame added nothing and this one added 0.5 s times 2; real time also stands at 1 s,
  // from two halves.
  EXPECT_FLOAT_EQ(world.time().time(), 1.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.5f);
  EXPECT_EQ(world.time().frameCount(), 2);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A service that another service creates from inside a frame hook.
struct Late : WorldService {
  explicit Late(World& w) : WorldService(w) {}
  // Higher than the order of Early, so Late would still be ahead in the walk that creates it if it
  // joined at once.
  int order() const override { return 5; }
  int after_frame = 0;
  void AfterFrame() override { ++after_frame; }
};
struct Early : WorldService {
  explicit Early(World& w) : WorldService(w) {}
  int order() const override { return 1; }
  int after_frame = 0;
  void AfterFrame() override {
    ++after_frame;
    // Creates the service in the first frame and gets the same one back in the second.
    world().Service<Late>();
  }
};

TEST(ServiceTest, AServiceMadeInsideAHookJoinsAfterTheWalk) {
  World world;
  Early& early = world.Service<Early>();
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(early.after_frame, 2);
  EXPECT_EQ(world.Service<Late>().after_frame, 1);  // from the frame after it was made
}

// Writes what it sees around the physics steps: "before", "step", "after <steps owed time>".
struct StepWatch : WorldService {
  explicit StepWatch(World& w) : WorldService(w) {}
  std::vector<std::string> log;
  void BeforePhysicsSteps() override { log.emplace_back("before"); }
  void FixedStep(float) override { log.emplace_back("step"); }
  void AfterPhysicsSteps() override {
    // Rounded to whole milliseconds so that float residue does not show in the text.
    log.push_back("after " + std::to_string(std::lround(world().time().fixedAccumulator() * 1000)));
  }
};

TEST(ServiceTest, HooksAroundThePhysicsStepsRunBeforeTheFirstAndAfterTheLast) {
  World world;
  StepWatch& watch = world.Service<StepWatch>();
  world.Step(0.012f);  // owes no step
  world.Step(0.030f);  // two steps
  world.Step(0.018f);  // one, nothing left over
  // The leftovers add up: 12 ms owes nothing, 12 + 30 = 42 pays for two steps and leaves 2, and 2
  // + 18 = 20 pays for one. The first frame has no "before", as that hook runs only when a step is
  // due, while the one after runs regardless.
  const std::vector<std::string> expected{"after 12", "before", "step", "step", "after 2",
                                          "before", "step", "after 0"};
  EXPECT_EQ(watch.log, expected);
}

// Only the hook after the steps: skipping services whose physics-step hook is the base one must
// not skip this one.
struct AfterStepsOnly : WorldService {
  explicit AfterStepsOnly(World& w) : WorldService(w) {}
  int calls = 0;
  void AfterPhysicsSteps() override { ++calls; }
};

TEST(ServiceTest, AServiceWithOnlyTheHookAfterTheStepsStillGetsIt) {
  World world;
  AfterStepsOnly& after = world.Service<AfterStepsOnly>();
  // Each frame is exactly one physics step long, and the hook is expected once per frame.
  for (int i = 0; i < 3; ++i) world.Step(0.02f);
  EXPECT_EQ(after.calls, 3);
}

}  // namespace
}  // namespace platform
