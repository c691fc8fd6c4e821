// The character's whole action list with the real figure, started by scripted keys alone: the
// jumps down in the yard's drop section.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "climbing/ledge_vaults.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/vaulting_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tests/content/climbing/figure_world.hpp"

namespace {

using platform::KeyCode;
using platform::Vec3;

struct Actions : ::testing::Test, content::climbing::test::FigureWorld {
  Climbing::VaultingController* vaulting = nullptr;

  void Build(Vec3 at) {
    {
      platform::World::ConstructionScope scope(world);
      Box("ground", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
      content::climbing::BuildDropSection(world, Vec3(0.0f));
      SpawnCharacter(at);
      vaulting = character->GetComponent<Climbing::VaultingController>();
    }
    Step(25);  // settles
    ASSERT_TRUE(hub->isGrounded);
  }
  template <class Move>
  bool Runs() const {
    return hub->isVaulting && dynamic_cast<Move*>(vaulting->CurAction()) != nullptr;
  }
  // Steps until `done` holds, at most `limit` frames; false when it never did.
  template <class Done>
  bool StepUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  Vec3 At() const { return rb->position(); }
};

struct DropCase {
  const char* name;
  float x;       // the lane
  float height;  // of its deck
  bool byItself;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
class JumpsDown : public Actions, public ::testing::WithParamInterface<DropCase> {};

// From the foot of the stairs, W alone climbs to the deck and walks into its rim: the step is
// jumped down by itself, the tower only with C; both land on the yard ahead with the hub back.
TEST_P(JumpsDown, WUpTheStairsIntoTheRimThenTheJumpDownLandsOnTheYard) {
  const DropCase& c = GetParam();
  Build({c.x, 0.0f, -3.0f - 0.5f * (c.height / 0.25f) - 1.0f});
  Press(KeyCode::W);
  const bool started = StepUntil([&] { return Runs<Climbing::VaultDown>(); }, 500);
  if (!c.byItself) {
    ASSERT_FALSE(started);
    EXPECT_NEAR(At().y, c.height, 0.05f);  // stands at the rim
    EXPECT_GT(At().z, -0.6f);
    EXPECT_FALSE(hub->isJumping);
    Press(KeyCode::C);
    ASSERT_TRUE(StepUntil([&] { return Runs<Climbing::VaultDown>(); }, 3));
  }
  ASSERT_TRUE(Runs<Climbing::VaultDown>());
  EXPECT_NEAR(At().y, c.height, 0.05f);
  EXPECT_TRUE(hub->isJumping);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Jump Down Slow") ||
              animator->GetCurrentAnimatorStateInfo(0).IsName("Jump Down Slow"));
  Release(KeyCode::W);
  Release(KeyCode::C);
  ASSERT_TRUE(StepUntil([&] { return !hub->isVaulting; }, 200));
  EXPECT_FALSE(hub->isJumping);
  Step(50);
  EXPECT_NEAR(At().y, 0.0f, 0.05f);
  EXPECT_GT(At().z, 0.0f);
  EXPECT_FALSE(hub->dummy);
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpsDown,
    ::testing::Values(DropCase{"TheStepByItself", 3.0f, content::climbing::kDropStepHeight, true},
                      DropCase{"TheTowerOnlyWithDrop", -3.0f, content::climbing::kDropTowerHeight, false}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
