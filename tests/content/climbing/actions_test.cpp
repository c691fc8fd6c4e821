// The character's whole action list with the real figure, started by scripted keys alone: the
// climb on the ledge section, the predicted jumps across the jump section's poles and the jumps
// down in the drop section.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "climbing/climb_controller.hpp"
#include "climbing/grab_points.hpp"
#include "climbing/ledge_vaults.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/vaulting_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/climbing/grab_graph.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tests/content/climbing/figure_world.hpp"

namespace {

using platform::KeyCode;
using platform::Vec3;

// Clear of the drop section, which spans x −5 to 5 and z −7 to 0, and of each other.
constexpr Vec3 kJumpSection{0.0f, 0.0f, 10.0f};
// The ledges' faces at z 8, as in the yard, where rounding decides whether a probe that lands on
// a wall's face plane hits it.
constexpr Vec3 kLedgeSection{-15.0f, 0.0f, 6.0f};

struct Actions : ::testing::Test, content::climbing::test::FigureWorld {
  Climbing::VaultingController* vaulting = nullptr;
  Climbing::ClimbController* climb = nullptr;

  void Build(Vec3 at) {
    {
      platform::World::ConstructionScope scope(world);
      Box("ground", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
      content::climbing::BuildDropSection(world, Vec3(0.0f));
      content::climbing::BuildJumpSection(world, kJumpSection);
      content::climbing::BuildLedgeSection(world, kLedgeSection);
      SpawnCharacter(at);
      vaulting = character->GetComponent<Climbing::VaultingController>();
      climb = character->GetComponent<Climbing::ClimbController>();
    }
    content::BuildGrabGraphs(world);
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
  Vec3 PoleTop(const char* pole) const {
    return world.Find(pole)->GetComponentInChildren<Climbing::Point>()->transform().position();
  }
};

// Under the ledge section's inner ledge: space grabs it, D shimmies right, W with space climbs
// onto the wall's top; S back to its edge with C drops to a hang again, and C alone lets go.
TEST_F(Actions, TheLedgeByKeysGrabShimmyClimbUpDropToAHangAndLetGo) {
  Build(kLedgeSection + Vec3(-1.0f, 0.0f, 1.2f));
  const auto hanging = [&] { return Runs<Climbing::VaultClimbLedge>() && climb->onLedge; };
  Press(KeyCode::Space);
  ASSERT_TRUE(StepUntil(hanging, 150));
  Release(KeyCode::Space);
  EXPECT_EQ(climb->curLedge.get(), world.Find("Ledge Inner"));
  Step(20);

  const float x = At().x;
  Press(KeyCode::D);
  Step(40);
  Release(KeyCode::D);
  Step(20);
  EXPECT_GT(At().x, x + 0.2f);
  EXPECT_TRUE(hanging());

  Press(KeyCode::W);
  Press(KeyCode::Space);
  Step(2);
  Release(KeyCode::W);
  Release(KeyCode::Space);
  ASSERT_TRUE(StepUntil([&] { return !hub->isVaulting && !hub->dummy; }, 300));
  Step(30);
  EXPECT_NEAR(At().y, content::climbing::kLedgeSectionLow, 0.05f);
  EXPECT_TRUE(hub->isGrounded);

  Press(KeyCode::S);  // back toward the edge behind
  ASSERT_TRUE(StepUntil([&] { return mover->limitMovement; }, 150));
  Press(KeyCode::C);
  ASSERT_TRUE(StepUntil(hanging, 150));
  Release(KeyCode::S);
  Release(KeyCode::C);
  EXPECT_EQ(climb->curLedge.get(), world.Find("Ledge Inner"));
  Step(20);

  Press(KeyCode::C);
  Step(2);
  Release(KeyCode::C);
  ASSERT_TRUE(StepUntil([&] { return !hub->isVaulting && !hub->dummy; }, 300));
  Step(60);
  EXPECT_NEAR(At().y, 0.0f, 0.05f);
  // This hang's feet reach the ground probe: the let-go is no jump, and ends walking.
  EXPECT_FALSE(hub->isJumping);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

// From the jump deck's rim, W with space flies to the first pole top and, after the stand's
// wait, on to the next; C drops off it and hands the body back to physics.
TEST_F(Actions, SpaceWithWJumpsFromTheRimToAPoleAndOnToTheNextAndCDropsOff) {
  Build(kJumpSection + Vec3(-2.5f, content::climbing::kJumpDeckHeight, 2.7f));
  Press(KeyCode::W);
  Press(KeyCode::Space);
  ASSERT_TRUE(StepUntil([&] { return Runs<Climbing::VaultJumpPrediction>(); }, 30));
  Release(KeyCode::Space);
  ASSERT_TRUE(StepUntil([&] { return glm::distance(At(), PoleTop("Pole A")) < 0.05f; }, 60));
  Step(10);
  EXPECT_TRUE(Runs<Climbing::VaultJumpPrediction>());  // standing on the pole
  EXPECT_LT(glm::distance(At(), PoleTop("Pole A")), 0.05f);

  Press(KeyCode::Space);
  ASSERT_TRUE(StepUntil([&] { return glm::distance(At(), PoleTop("Pole B")) < 0.05f; }, 60));
  Release(KeyCode::Space);
  Release(KeyCode::W);
  Step(10);
  EXPECT_TRUE(Runs<Climbing::VaultJumpPrediction>());
  EXPECT_TRUE(rb->isKinematic());

  Press(KeyCode::C);
  ASSERT_TRUE(StepUntil([&] { return !hub->isVaulting; }, 5));
  Release(KeyCode::C);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(hub->dummy);
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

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
  Build({c.x, 0.0f, -7.0f});  // before the foot of the stairs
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
  // The jump down plays without root motion: physics has the body all the way down.
  bool played = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (animator->GetCurrentAnimatorStateInfo(0).IsName("Jump Down Slow")) {
          played = true;
          EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Root"));
        }
        EXPECT_FALSE(rb->isKinematic());
        return !hub->isVaulting;
      },
      200));
  EXPECT_TRUE(played);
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
