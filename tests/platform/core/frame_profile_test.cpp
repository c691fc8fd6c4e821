#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/world.hpp"

namespace platform {
namespace {

using Stage = FrameProfile::Stage;
using std::chrono::nanoseconds;

// The fake clock: each run point and hook below spends its own, distinct number of units, so a
// stage booked to the wrong slot shows up as a wrong number.
constexpr nanoseconds kUnit = std::chrono::microseconds(100);
nanoseconds g_now{0};
void Spend(int units) { g_now += units * kUnit; }
long long Units(nanoseconds d) { return d / kUnit; }

struct Spender : Behaviour {
  Ref<SceneObject> doomed;
  void OnFirstFrame() override { Spend(1); }
  void OnPhysicsStep() override { Spend(2); }
  void OnFrame() override {
    Spend(4);
    if (doomed) world().Destroy(*doomed);
  }
  void OnLateFrame() override { Spend(7); }
};
struct Dying : Behaviour {
  void OnDestroyed() override { Spend(9); }
};
struct SpendingService : WorldService {
  using WorldService::WorldService;
  void FixedStep(float) override { Spend(20); }
  void SampleInput() override { Spend(3); }
  void AfterFrame() override { Spend(5); }
  void Animate() override { Spend(6); }
  void Render() override { Spend(8); }
  void EndOfFrame() override { Spend(10); }
};
struct QuietService : WorldService {
  using WorldService::WorldService;
  void AfterFrame() override {}
};

class FrameProfileTest : public ::testing::Test {
 protected:
  FrameProfileTest() {
    g_now = nanoseconds(0);
    world.profile().SetClock([] { return g_now; });
    world.Service<SpendingService>();
    SceneObject& o = world.CreateObject("spender");
    spender = &o.AddComponent<Spender>();
  }
  std::vector<long long> Last() const {
    std::vector<long long> out;
    for (std::size_t i = 0; i < FrameProfile::kStageCount; ++i)
      out.push_back(Units(world.profile().stage(static_cast<Stage>(i)).last));
    return out;
  }

  World world;
  Spender* spender = nullptr;
};

TEST_F(FrameProfileTest, EachStageIsBookedToItsSlotInFrameOrder) {
  SceneObject& doomed = world.CreateObject("doomed");
  doomed.AddComponent<Dying>();
  spender->doomed = doomed;
  world.Step(0.02f);
  // first frames, physics steps (behaviour + service), input, frame, after frame, animators,
  // late frame, render, destruction, end of frame
  EXPECT_EQ(Last(), (std::vector<long long>{1, 22, 3, 4, 5, 6, 7, 8, 9, 10}));
  const std::vector<std::string_view> names{"first frames", "physics steps", "input",  "frame",       "after frame",
                                            "animators",    "late frame",    "render", "destruction", "end of frame"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(FrameProfile::StageName(static_cast<Stage>(i)), names[i]);

  // Two physics steps in the next frame; no first frame and nothing left to destroy.
  world.Step(0.04f);
  EXPECT_EQ(Last(), (std::vector<long long>{0, 44, 3, 4, 5, 6, 7, 8, 0, 10}));
  const FrameProfile::Times& physics = world.profile().stage(Stage::kPhysicsSteps);
  EXPECT_EQ(Units(physics.total), 66);
  EXPECT_EQ(Units(physics.max), 44);
  EXPECT_EQ(world.profile().frames(), 2);
  EXPECT_EQ(Units(world.profile().total()), 75 + 87);
}

TEST_F(FrameProfileTest, ServiceHooksAreBookedPerServiceAndPrintedUnderTheirStage) {
  world.Service<QuietService>();
  world.Step(0.02f);
  const FrameProfile& profile = world.profile();
  ASSERT_EQ(profile.services().size(), 2u);
  const FrameProfile::ServiceTimes& service = profile.services()[0];
  EXPECT_EQ(service.name, "SpendingService");
  EXPECT_EQ(Units(service.stages[static_cast<std::size_t>(Stage::kPhysicsSteps)].total), 20);
  EXPECT_EQ(Units(service.stages[static_cast<std::size_t>(Stage::kRender)].total), 8);
  EXPECT_EQ(service.stages[static_cast<std::size_t>(Stage::kFrame)].total.count(), 0);
  // A service is listed only under the hooks it has.
  const FrameProfile::ServiceTimes& quiet = profile.services()[1];
  EXPECT_EQ(quiet.stages[static_cast<std::size_t>(Stage::kAfterFrame)].frame, 1);
  EXPECT_EQ(quiet.stages[static_cast<std::size_t>(Stage::kRender)].frame, -1);

  const std::string table = profile.Table();
  EXPECT_NE(table.find("frame profile: 1 frames"), std::string::npos) << table;
  std::size_t at = 0;
  for (std::size_t i = 0; i < FrameProfile::kStageCount; ++i) {
    const std::size_t found = table.find(std::string(FrameProfile::StageName(static_cast<Stage>(i))), at);
    ASSERT_NE(found, std::string::npos) << table;
    at = found;
  }
  // The service's render time follows the render line; the quiet service shows only under the
  // after frame.
  EXPECT_EQ(table.find("QuietService"), table.rfind("QuietService")) << table;
  EXPECT_LT(table.find("after frame"), table.find("QuietService")) << table;
  EXPECT_NE(table.find("render                        0.800     0.8000      0.800   12.1%\n"
                       "  SpendingService             0.800     0.8000      0.800   12.1%\n"
                       "destruction"),
            std::string::npos)
      << table;

  world.profile().Reset();
  EXPECT_EQ(world.profile().frames(), 0);
  EXPECT_EQ(world.profile().total().count(), 0);
  EXPECT_EQ(world.profile().services()[0].stages[static_cast<std::size_t>(Stage::kRender)].total.count(), 0);
}

}  // namespace
}  // namespace platform
