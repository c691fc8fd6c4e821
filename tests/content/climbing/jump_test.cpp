// Jump prediction with the character from its template and the real figure, through the physics
// world, on the yard's jump section (the deck's back rim at the origin, its front rim at z 3),
// driven by the character's own action list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "climbing/grab_points.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/jump_prediction_controller.hpp"
#include "climbing/ledge_vaults.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/vaulting_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "platform/core/resources.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tests/content/climbing/figure_world.hpp"

namespace {

namespace math = platform::math;
using platform::SceneObject;
using platform::Vec3;

constexpr float kNear = 0.05f;

struct Jumps : ::testing::Test, content::climbing::test::FigureWorld {
  Climbing::JumpPredictionController* jump = nullptr;
  Climbing::VaultingController* vaulting = nullptr;

  // The character on the deck at (x, z), facing +z.
  void Build(float x, float z) {
    {
      platform::World::ConstructionScope scope(world);
      Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
      content::climbing::BuildJumpSection(world, Vec3(0.0f));
      SpawnCharacter({x, content::climbing::kJumpDeckHeight, z});
      jump = character->GetComponent<Climbing::JumpPredictionController>();
      vaulting = character->GetComponent<Climbing::VaultingController>();
    }
    Step(20);  // settles on the deck
  }
  // Holds jump with the stick toward the world heading `degrees`, whatever the camera's yaw.
  void Aim(float degrees) {
    const float yaw = glm::radians(degrees - math::EulerAngles(hub->mainCamera->rotation()).y);
    input->movement = {std::sin(yaw), std::cos(yaw)};
    input->jump = true;
  }
  // Frames of `frame` seconds until a flight has started and ended, at most `limit`.
  void Fly(int limit = 100, float frame = content::climbing::test::kDt) {
    bool flew = false;
    for (int i = 0; i < limit && (!flew || jump->moving()); ++i) {
      world.Step(frame);
      if (jump->moving()) {
        flew = true;
        input->jump = false;
      }
    }
  }
  // The jump-prediction action runs: a flight or a wait on a pole top.
  bool Jumping() const {
    return hub->isVaulting && dynamic_cast<Climbing::VaultJumpPrediction*>(vaulting->CurAction()) != nullptr;
  }
  Vec3 PointOf(const char* pole) const {
    return world.Find(pole)->GetComponentInChildren<Climbing::Point>()->transform().position();
  }
  bool Finite() const {
    const Vec3 p = rb->position();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
  bool InState(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(Jumps, EdgeToPoleToPoleThenADropAtOnceFallsToTheGroundBelow) {
  Build(-2.5f, 2.7f);
  Aim(0.0f);
  Fly();
  ASSERT_FALSE(jump->moving());
  ASSERT_TRUE(Jumping());
  EXPECT_LT(glm::distance(rb->position(), PointOf("Pole A")), kNear);
  EXPECT_TRUE(rb->isKinematic());

  Step(6);  // the stand's tenth of a second
  Aim(0.0f);
  Fly();
  ASSERT_TRUE(Jumping());
  EXPECT_LT(glm::distance(rb->position(), PointOf("Pole B")), kNear);

  // Drop within the stand's first tenth, the stick at rest.
  input->movement = {0.0f, 0.0f};
  input->drop = true;
  Step(2);
  input->drop = false;
  EXPECT_FALSE(Jumping());
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(jump->curPoint);
  // Physics has the body now: it falls beside the pole to the yard, and the fall lands.
  bool fell = false;
  for (int i = 0; i < 60; ++i) {
    Step(1);
    ASSERT_TRUE(Finite());
    fell = fell || hub->onAir;
  }
  EXPECT_TRUE(fell);
  EXPECT_FALSE(hub->isJumping);
  EXPECT_FALSE(hub->dummy);
  EXPECT_LT(rb->position().y, 0.05f);
  const Vec3 off = rb->position() - PointOf("Pole B");
  EXPECT_GT(glm::length(Vec3(off.x, 0.0f, off.z)), 0.45f);  // clear of the pole: its radius and the capsule's
  EXPECT_FALSE(InState("Pole Stand"));
  EXPECT_FALSE(InState("Fall"));
}

// Arrival on a point lands the jump whatever the frames: with several physics steps in a frame
// the mover sees the flight airborne and never grounded before the arrival step.
struct Arrival {
  const char* name;
  float x;      // the deck spot to jump from: ahead of Pole A, or of the terrace's spots
  float frame;  // seconds per frame, physics steps 0.02
  bool pole;
};
void PrintTo(const Arrival& c, std::ostream* os) { *os << c.name; }
class JumpArrivals : public Jumps, public ::testing::WithParamInterface<Arrival> {};

TEST_P(JumpArrivals, EndStandingOnASpotOrCrouchedOnAPoleNeverInTheFall) {
  const Arrival& c = GetParam();
  Build(c.x, 2.7f);
  Aim(0.0f);
  Fly(100, c.frame);
  ASSERT_FALSE(jump->moving());
  ASSERT_TRUE(jump->curPoint);
  input->movement = {0.0f, 0.0f};
  for (int i = 0; i < static_cast<int>(1.0f / c.frame); ++i) {
    world.Step(c.frame);
    ASSERT_FALSE(InState("Fall")) << i;
  }
  EXPECT_FALSE(hub->onAir);
  EXPECT_FALSE(hub->isJumping);
  EXPECT_TRUE(InState(c.pole ? "Pole Stand" : "Locomotion"));
  // The hub has the body on a spot; on a pole the stand keeps it until a drop or the next jump.
  EXPECT_EQ(hub->dummy, c.pole);
  EXPECT_EQ(rb->isKinematic(), c.pole);
  EXPECT_EQ(Jumping(), c.pole);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpArrivals,
                         ::testing::Values(Arrival{"PoleOneStepFrames", -2.5f, 0.02f, true},
                                           Arrival{"PoleFourStepFrames", -2.5f, 0.08f, true},
                                           Arrival{"SpotOneStepFrames", 2.5f, 0.02f, false},
                                           Arrival{"SpotFourStepFrames", 2.5f, 0.08f, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Jumps, AJumpToAGroundSpotEndsOnItWithTheBodyHandedBack) {
  Build(2.5f, 2.7f);
  Aim(0.0f);
  Fly();
  ASSERT_TRUE(jump->curPoint);
  const Vec3 spot = jump->curPoint->transform().position();
  EXPECT_NEAR(spot.x, 1.7f, 1e-4f);  // of the two equally near spots, the first
  EXPECT_LT(glm::distance(rb->position(), spot), kNear);
  EXPECT_FALSE(rb->isKinematic());
  Step(30);
  EXPECT_FALSE(Jumping());
  EXPECT_TRUE(Finite());
  EXPECT_NEAR(rb->position().y, 0.3f, 0.05f);  // still on the terrace
}

TEST_F(Jumps, TheGroundJumpHandsBackOnTheArcAndPhysicsLandsIt) {
  Build(0.0f, 2.7f);
  Aim(0.0f);
  Step(1);
  ASSERT_TRUE(jump->moving());
  ASSERT_FALSE(jump->curPoint);
  input->jump = false;
  Vec3 sample{0.0f};
  for (int i = 0; i < 100 && jump->moving(); ++i) {
    sample = Climbing::JumpPredictionController::SampleParabola(jump->origin(), jump->target(), jump->maxHeight,
                                                                jump->progress());
    Step(1);
    ASSERT_TRUE(Finite());
  }
  EXPECT_LT(glm::distance(rb->position(), sample), kNear);
  EXPECT_FALSE(rb->isKinematic());
  for (int i = 0; i < 150 && hub->isJumping; ++i) {
    Step(1);
    ASSERT_TRUE(Finite());
  }
  EXPECT_FALSE(hub->isJumping);
  Step(30);
  EXPECT_LT(rb->position().y, 0.1f);
}

}  // namespace
