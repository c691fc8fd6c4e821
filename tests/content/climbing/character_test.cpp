// The climbing character from its template, with the real figure, headless: walking and running
// by scripted keys, and the feet and pelvis placed on the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "climbing/animation_character_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "tests/content/climbing/figure_world.hpp"
#include "content/figure/clips.hpp"
#include "content/figure/skeleton.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace {

namespace math = platform::math;
namespace figure = content::figure;
using platform::KeyCode;
using platform::SceneObject;
using platform::Vec3;

using content::climbing::test::kDt;

struct Character : ::testing::Test, content::climbing::test::FigureWorld {
  // Builds the character on `ground` (boxes: centre, size), facing +z at `at`.
  void Build(std::initializer_list<std::pair<Vec3, Vec3>> ground, Vec3 at = Vec3(0.0f)) {
    platform::World::ConstructionScope scope(world);
    for (const auto& [centre, size] : ground) Box("ground", centre, size);
    SpawnCharacter(at);
  }
  void BuildFlat() { Build({{{0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}}}); }
  Vec3 Flat() const { return math::Flatten(character->transform().position()); }
  platform::Transform& Bone(figure::Bone b) const { return *animator->GetBoneTransform(figure::Human(b)); }
  // Height of the sole under an ankle above `surface`.
  float SoleAbove(figure::Bone foot, float surface) const {
    return Bone(foot).position().y - figure::kAnkleHeight - surface;
  }
};

TEST_F(Character, TheTemplateCarriesTheFigureTheBodyAndTheSevenComponentsOnIgnoreRaycast) {
  BuildFlat();
  Step(1);
  EXPECT_EQ(character->layer, platform::Layers::kIgnoreRaycast);
  EXPECT_EQ(mover->walkSpeed, figure::kWalkSpeed);
  EXPECT_EQ(mover->RunSpeed, figure::kRunSpeed);
  EXPECT_GT(mover->fallForce, 1.0f);
  EXPECT_EQ(mover->anim, animator);
  ASSERT_TRUE(hub->slidingCapsuleCollider);
  EXPECT_FALSE(hub->slidingCapsuleCollider->enabled());
  EXPECT_TRUE(hub->mainCamera);
  EXPECT_TRUE(hub->cameraController);
  EXPECT_NE(character->GetComponent<Climbing::AnimationCharacterController>()->switchCameras.get(), nullptr);
  // No probe of its own finds the character.
  platform::RaycastHit hit;
  EXPECT_FALSE(platform::Physics::Raycast(world, {0.0f, 1.0f, -2.0f}, {0.0f, 0.0f, 1.0f}, hit, 4.0f));
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(platform::LogLevel::Warning).empty());
}

TEST_F(Character, WHeldForThreeSecondsCoversTheWalkingDistanceTheEasingGives) {
  BuildFlat();
  Step(25);
  ASSERT_TRUE(hub->isGrounded);
  const Vec3 start = Flat();
  Press(KeyCode::W);
  Step(150);
  // The mover's easing, step by step, from the first step that has the input.
  float speed = 0.0f;
  float expected = 0.0f;
  for (int i = 0; i < 149; ++i) {
    speed += (figure::kWalkSpeed - speed) * 2.0f * kDt;
    expected += speed * kDt;
  }
  const float walked = math::Distance(Flat(), start);
  EXPECT_NEAR(walked, expected, 0.05f * expected);
  EXPECT_EQ(mover->currentState, Climbing::MovementState::Walking);
  EXPECT_NEAR(animator->GetFloat("Velocity"), mover->smoothSpeed, 0.05f);
  EXPECT_FALSE(animator->GetBool("Released"));
}

TEST_F(Character, ShiftWithWRunsAtTheRunningSpeed) {
  BuildFlat();
  Step(25);
  Press(KeyCode::W);
  Press(KeyCode::LeftShift);
  Step(50);
  EXPECT_EQ(mover->currentState, Climbing::MovementState::Running);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_NEAR(glm::length(math::Flatten(mover->GetVelocity())), figure::kRunSpeed, 0.1f * figure::kRunSpeed);
  script.At(world.time().frameCount() + 1).KeyUp(KeyCode::LeftShift);
  Step(2);
  EXPECT_EQ(mover->currentState, Climbing::MovementState::Walking);
}

// The body on a block 0.2 high whose edge runs just left of its middle: the right foot over the
// block, the left over the ground below.
TEST_F(Character, StandingAcrossAStepKeepsBothFeetOnTheirSurfaces) {
  Build({{{0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}}, {{1.48f, 0.1f, 0.0f}, {3.0f, 0.2f, 3.0f}}},
        {0.0f, 0.25f, 0.0f});
  Step(150);
  ASSERT_NEAR(character->transform().position().y, 0.2f, 0.02f);
  EXPECT_NEAR(SoleAbove(figure::Bone::RightFoot, 0.2f), 0.0f, 0.02f);
  EXPECT_NEAR(SoleAbove(figure::Bone::LeftFoot, 0.0f), 0.0f, 0.02f);
  EXPECT_LT(mover->pelvisHeight(), figure::kHipsHeight + 0.2f - 0.1f);  // lowered toward the lower foot
}

// After EnableFeetIK the first pass records the pelvis height without moving it; each pass after
// that closes a quarter of the way toward the lower foot's offset.
TEST_F(Character, ThePelvisStartsFromWhereTheAnimationPutsItAndEasesAQuarterPerPass) {
  Build({{{0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}}, {{1.48f, 0.1f, 0.0f}, {3.0f, 0.2f, 3.0f}}},
        {0.0f, 0.25f, 0.0f});
  Step(150);
  platform::Transform& hips = Bone(figure::Bone::Hips);
  const float settled = hips.position().y;
  mover->EnableFeetIK();
  EXPECT_EQ(mover->pelvisHeight(), 0.0f);
  Step(1);
  const float animated = mover->pelvisHeight();
  EXPECT_NEAR(hips.position().y, animated, 1e-5f);
  EXPECT_GT(animated, settled + 0.15f);  // the animation's height: not lowered this pass
  const float height = character->transform().position().y;
  const float offset = std::min(mover->leftFootGoal().y, mover->rightFootGoal().y) - height;
  EXPECT_NEAR(offset, -0.2f, 0.02f);
  Step(1);
  // The idle's own hip motion over a frame is far below the 5 cm the ease moves.
  EXPECT_NEAR(mover->pelvisHeight(), animated + 0.25f * offset, 0.004f);
}

// The left foot over a hole deeper than the rays reach, the right on the platform; the character
// turned, so the rotation level ground gives is not the identity.
TEST_F(Character, AFootOverAHoleKeepsItsAnimatedPoseAndAValidRotation) {
  Build({{{1.45f, -0.5f, 0.0f}, {3.0f, 1.0f, 3.0f}}}, {0.0f, 0.05f, 0.0f});
  character->transform().SetRotation(math::FromYaw(30.0f));
  Step(60);
  ASSERT_TRUE(hub->isGrounded);
  EXPECT_EQ(mover->leftFootGoal(), Vec3(0.0f));
  EXPECT_NE(mover->rightFootGoal(), Vec3(0.0f));
  const platform::Quat level = character->transform().rotation();
  EXPECT_GT(std::abs(math::Dot(mover->leftFootRotation(), level)), 0.9999f);
  const platform::Quat foot = Bone(figure::Bone::LeftFoot).rotation();
  EXPECT_TRUE(std::isfinite(foot.x) && std::isfinite(foot.y) && std::isfinite(foot.z) && std::isfinite(foot.w));
  EXPECT_NEAR(glm::length(glm::vec4(foot.x, foot.y, foot.z, foot.w)), 1.0f, 1e-4f);
  // Where the idle puts it: the pelvis is not moved while a goal is missing.
  EXPECT_NEAR(SoleAbove(figure::Bone::LeftFoot, character->transform().position().y), 0.0f, 0.01f);
}

struct TiltCase {
  const char* name;
  const char* weight;  // the animator float that weights the left foot's rotation
  bool tilted;
};
void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }
class FootTilt : public Character, public ::testing::WithParamInterface<TiltCase> {};

// On a 15 degree slope rising ahead: at weight 1 the left foot takes the ground's tilt (its toes
// up by the slope), at 0 it keeps the animation's level foot.
TEST_P(FootTilt, TheRotationWeightDecidesWhetherTheFootTakesTheGroundsTilt) {
  constexpr float kSlope = 15.0f;
  Build({});
  {
    SceneObject& slope = world.CreateObject("slope");
    slope.transform().SetRotation(math::Euler(-kSlope, 0.0f, 0.0f));
    slope.transform().SetPosition(math::Euler(-kSlope, 0.0f, 0.0f) * Vec3(0.0f, -0.5f, 0.0f));
    slope.AddComponent<platform::BoxCollider>().SetSize({10.0f, 1.0f, 10.0f});
  }
  character->transform().SetPosition({0.0f, 0.1f, 0.0f});
  mover->leftFootAnim = GetParam().weight;
  Step(40);
  const Vec3 toes = Bone(figure::Bone::LeftFoot).rotation() * Vec3(0.0f, 0.0f, 1.0f);
  const float pitch = glm::degrees(std::asin(toes.y));
  const Vec3 right = Bone(figure::Bone::RightFoot).rotation() * Vec3(0.0f, 0.0f, 1.0f);
  const float rightPitch = glm::degrees(std::asin(right.y));
  if (GetParam().tilted)
    EXPECT_NEAR(pitch - rightPitch, 0.0f, 2.0f);  // both feet on the tilt (the right's curve is 1)
  else
    EXPECT_NEAR(rightPitch - pitch, kSlope, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FootTilt,
                         ::testing::Values(TiltCase{"WeightOne", "AnimSpeed", true},
                                           TiltCase{"WeightZero", "Horizontal", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
