// The climbing course's automatic run, headless: it takes the character from the start to the
// goal with either scheme's hands alone, its trace repeats byte for byte for one seed, and its
// checks stop the run where the course does not let a move happen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/boot.hpp"
#include "app/climbing_pilot.hpp"
#include "content/climbing/climbing.hpp"
#include "platform/core/log.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"

namespace {

using app::ClimbingPilot;
using platform::Vec3;
constexpr float kDt = 0.02f;

struct CourseRun {
  bool finished = false;
  std::string failure;
  std::string trace;
  std::size_t stops = 0;
  double seconds = 0.0;
  bool keys = false, pad = false;  // which devices the game saw
};

// The course booted as the game boots it (so its timeline is the runners'), in a data folder of
// its own; `change` alters it before the first frame.
CourseRun Play(ClimbingPilot::Options options, const std::function<void(platform::World&)>& change = {}) {
  platform::LogCapture log;
  platform::TempDataDir data;
  platform::World world;
  const app::BootedRun boot =
      app::Boot(world, {.scene = content::climbing::kScene, .log = {.file = false, .console = false}});
  EXPECT_TRUE(boot.ok()) << boot.error;
  if (change) change(world);
  ClimbingPilot pilot(*boot.scripted, options);
  platform::Input& input = platform::Input::Of(world);
  CourseRun run;
  while (!pilot.done() && world.time().timeAsDouble() < options.timeLimit + 1.0) {
    pilot.BeforeFrame(world);
    world.Step(kDt);
    run.keys = run.keys || input.anyKey();
    run.pad = run.pad || input.gamepad().connected;
  }
  run.finished = pilot.finished();
  run.failure = pilot.failure();
  run.trace = pilot.trace();
  run.stops = pilot.stopsDone();
  run.seconds = world.time().timeAsDouble();
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
  return run;
}

TEST(ClimbingPilot, FinishesTheCourseWithEitherSchemeAlone) {
  const auto stops = content::climbing::CourseStops();
  for (const auto hands : {ClimbingPilot::Hands::Keyboard, ClimbingPilot::Hands::Gamepad}) {
    const bool keyboard = hands == ClimbingPilot::Hands::Keyboard;
    SCOPED_TRACE(keyboard ? "keyboard" : "gamepad");
    const CourseRun run = Play({.hands = hands});
    EXPECT_TRUE(run.finished) << run.failure << "\n" << run.trace;
    EXPECT_EQ(run.stops, stops.size());
    EXPECT_LT(run.seconds, ClimbingPilot::Options{}.timeLimit);
    EXPECT_EQ(run.keys, keyboard);
    EXPECT_EQ(run.pad, !keyboard);
    // Every move's state, in the course's order: the obstacles, the jumps down (the tower's with its
    // fall and landing), the ledges' grabs, hops, climb-ups, drop into a hang and let-go, the jumps to the
    // terrace's spot and the ground, along the poles to the far deck.
    std::size_t at = 0;
    for (const char* state :
         {"Vaulting", "Vaulting", "Deep Jump", "Deep Jump", "Running Slide", "Running Slide", "Reach", "Reach High",
          "Jump Down Slow", "Jump Down Slow", "Fall", "Land", "Idle To Braced Hang", "Braced Hang Hop Up",
          "Braced Hang Hop Down", "Braced Hang Hop Right", "Braced Hang Hop Left", "Braced Hang To Crouch",
          "Drop To Bracedhang", "Let Go", "Idle To Braced Hang", "Braced Hang To Crouch", "Jump Down Slow",
          "Idle To Freehang",
          "Freehang Climb", "Jump Down Slow", "Predicted Jump", "Predicted Jump", "Predicted Jump",
          "Pole Stand", "Predicted Jump", "Pole Stand", "Predicted Jump", "Pole Stand", "Predicted Jump"}) {
      at = run.trace.find(std::string("state ") + state + "\n", at);
      ASSERT_NE(at, std::string::npos) << state;
      ++at;
    }
  }
}

TEST(ClimbingPilot, OneSeedGivesOneTraceAndAnotherSeedAnother) {
  const CourseRun a = Play({.seed = 7});
  const CourseRun b = Play({.seed = 7});
  const CourseRun c = Play({.seed = 8});
  ASSERT_TRUE(a.finished) << a.failure;
  EXPECT_EQ(a.trace, b.trace);
  EXPECT_NE(a.trace, c.trace);
  EXPECT_TRUE(c.finished) << c.failure;
}

// The run stops at the first stop where the course goes wrong, and says why.
TEST(ClimbingPilot, AMoveThatCannotHappenStopsTheRunAtItsStop) {
  struct Case {
    const char* name;
    std::function<void(platform::World&)> change;
    const char* failure;
  };
  const Case cases[] = {
      {"no vault box", [](platform::World& w) { w.Find("Vault Box")->SetActive(false); },
       "stop 6 'vault the first box': no Vaulting after the button"},
      {"a wall across the first stretch",
       [](platform::World& w) {
         platform::SceneObject& wall = w.CreateObject("Blocking Wall");
         wall.transform().SetPosition(content::climbing::kCourseStart + Vec3(0.0f, 1.5f, 3.0f));
         wall.AddComponent<platform::BoxCollider>().SetSize({8.0f, 3.0f, 0.4f});
       },
       "stop 1 'walk over the kerbs': stuck for 5 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CourseRun run = Play({.timeLimit = 60.0}, c.change);
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.failure, c.failure);
  }
}

}  // namespace
