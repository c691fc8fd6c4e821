// Jump prediction with the character from its template and the real figure, through the physics
// world, on the yard's jump section (the deck's back rim at the origin, its front rim at z 3),
// driven by the character's own action list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "climbing/grab_points.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/jump_prediction_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "platform/core/resources.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "climbing/ledge_vaults.hpp"
#include "climbing/vaulting_controller.hpp"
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
  // Frames until a flight has started and ended, at most `limit`.
  void Fly(int limit = 100) {
    bool flew = false;
    for (int i = 0; i < limit && (!flew || jump->moving()); ++i) {
      Step(1);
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
};

TEST_F(Jumps, EdgeToPoleToPoleThenTheDropHandsTheBodyToPhysics) {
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

  input->movement = {0.0f, 0.0f};
  input->drop = true;
  Step(2);
  input->drop = false;
  EXPECT_FALSE(Jumping());
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(jump->curPoint);
  // Physics has the body now; it rests on the pole top.
  Step(50);
  EXPECT_TRUE(Finite());
  EXPECT_LT(glm::distance(rb->position(), PointOf("Pole B")), kNear);
  EXPECT_FALSE(hub->isJumping);
}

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
