// The kit character's frame, driven with World::Step over static floors: stuns, the floor it
// stands on, the walk vector and its facing, the respawn, and the random restart.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "tests/obstacles/kit_fixture.hpp"

namespace Tinplate::test {
namespace {

using platform::math::AngleAxis;

using CharacterTest = KitWorld;

TEST_F(CharacterTest, StunsLengthenNeverShortenAndANegativeOneThrowsKeepingTheRunningStun) {
  Character& c = MakeCharacter({0, 5, 0}, false);
  RunTo(10.0f);
  c.Stun(0.5f);
  RunTo(10.1f);
  // Ending 0.2 s after 10.1 would mean 10.3, earlier than the running 10.5, so the end time has to
  // stay.
  c.Stun(0.2f);
  EXPECT_NEAR(c.stunEndTime(), 10.5f, 1e-3f);
  try {
    c.Stun(-1.0f);
    ADD_FAILURE() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Can't apply negative stun duration");
  }
  EXPECT_NEAR(c.stunEndTime(), 10.5f, 1e-3f);
  // The two checks sit one 0.02 s frame before and after 10.5, so rounding in the summed frame
  // times can't decide the result.
  RunTo(10.48f);
  EXPECT_TRUE(c.IsStunned());
  RunTo(10.52f);
  EXPECT_FALSE(c.IsStunned());
}

TEST_F(CharacterTest, AZeroStunWhileNotStunnedChangesNothingALaterFrameSees) {
  Floor("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Character& c = MakeCharacter({0, 0, 0}, false);
  Frames(3);
  // A zero stun would end at the current time. One frame later the clock is past that, so the
  // character must be unstunned and have a target velocity.
  c.Stun(0.0f);
  Frames(1);
  EXPECT_FALSE(c.IsStunned());
  EXPECT_TRUE(c.targetVelocity().has_value());
}

// A floor that is both kinds of floor, noting what the character asked of it.
struct RecordingFloor final : platform::Behaviour, IVelocityProvider, ICharacterFloorTrigger {
  Vec3 velocity{0.0f};
  // Owned by the test. Both callbacks use it unchecked, so it has to be set before the first frame
  // in which the character can find this floor.
  std::vector<std::string>* calls = nullptr;
  bool provides = true, triggers = true;
  Vec3 GetVelocity(Vec3) override {
    calls->push_back("velocity");
    return velocity;
  }
  void OnCharacterTrigger(Character&) override { calls->push_back("trigger"); }
};

struct FloorCase {
  const char* name;
  Vec3 floorVelocity;
  // Given to the body before the frame. A downward value carries into the target; an upward one is
  // cut to 0.
  float bodyVelocityY;
  bool stunned;
  float floorTop;   // the floor's top relative to the character's feet
  bool onAncestor;  // the floor component sits on the collider's parent
  bool expectTarget;
  Vec3 expectedTarget;
  std::vector<std::string> expectedCalls;
};

struct FloorTest : KitWorld, ::testing::WithParamInterface<FloorCase> {};

// One zero-length frame drives every case, so a floor that is found is asked once and the recorded
// calls can be compared whole. With no input set, the walk part is zero and the target is just the
// floor's velocity plus the body's vertical speed.
TEST_P(FloorTest, TheFloorIsAskedAndTheTargetVelocityFollows) {
  const FloorCase& fc = GetParam();
  std::vector<std::string> calls;
  SceneObject& holder = world.CreateObject("Holder");
  SceneObject& floor =
      Floor("Floor", {0, fc.floorTop - 0.5f, 0}, {10, 1, 10}, fc.onAncestor ? &holder.transform() : nullptr);
  auto& rec = (fc.onAncestor ? holder : floor).AddComponent<RecordingFloor>();
  rec.velocity = fc.floorVelocity;
  rec.calls = &calls;
  Character& c = MakeCharacter({0, 0, 0}, false);
  c.rigidbody->SetVelocity({0, fc.bodyVelocityY, 0});
  if (fc.stunned) c.Stun(1.0f);
  c.animator->SetFloat("Speed", 1.0f);
  world.Step(0.0f);  // a frame without a physics step: the body keeps the velocity set above
  ASSERT_EQ(c.targetVelocity().has_value(), fc.expectTarget);
  if (fc.expectTarget) {
    EXPECT_NEAR(platform::math::Distance(*c.targetVelocity(), fc.expectedTarget), 0.0f, 1e-5f);
  } else {
    // Easing needs time to pass, which the zero-length frame did not give. The 1 s stun outlasts
    // this frame, and with gravity off the airborne character stays out of reach, so the list of
    // calls must still be empty below.
    world.Step(0.1f);
    EXPECT_LT(c.animator->GetFloat("Speed"), 1.0f) << "eases toward 0";
  }
  EXPECT_EQ(calls, fc.expectedCalls);
}

const std::vector<std::string> kBoth{"velocity", "trigger"};

// In the first case x and z come from the floor (1 and 2) and y from the body (-3), giving {1, -3,
// 2}. Two cases bracket the probe's 0.25 m reach below the feet: a top at -0.24 is found, one at
// -0.26 is not.
INSTANTIATE_TEST_SUITE_P(
    Character, FloorTest,
    ::testing::Values(
        FloorCase{"StillOnAMovingPlatform", {1, 0, 2}, -3.0f, false, 0.0f, false, true, {1, -3, 2}, kBoth},
        FloorCase{"UpwardSpeedIsCut", {0, 0, 0}, 3.0f, false, 0.0f, false, true, {0, 0, 0}, kBoth},
        FloorCase{"ProviderOnAnAncestorCounts", {0.5f, 0, 0}, 0.0f, false, 0.0f, true, true, {0.5f, 0, 0}, kBoth},
        FloorCase{"StunnedAsksNoFloor", {1, 0, 0}, 0.0f, true, 0.0f, false, false, {}, {}},
        FloorCase{"ProbeReachesQuarterBelowTheCapsule", {0, 0, 0}, 0.0f, false, -0.24f, false, true, {}, kBoth},
        FloorCase{"AirborneAsksNoFloor", {1, 0, 0}, 0.0f, false, -0.26f, false, false, {}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CharacterTest, TheProbeStartsAtTheUnrotatedCentreOffset) {
  // Rolled on its side: a probe from the rotated offset would start at the feet's height and
  // reach 1.15 below the floor top; the unrotated one reaches 0.25 below the feet.
  Floor("Floor", {0, -0.3f - 0.5f, 0}, {10, 1, 10});
  Character& c = MakeCharacter({0, 0, 0}, false);
  // The 1.15 is the 0.9 m from the feet to the capsule's centre plus the 0.25 m reach. With the
  // top at -0.3 the unrotated probe stops 0.05 m short, so having no target tells the two apart.
  c.transform().SetRotation(AngleAxis(90.0f, platform::math::kForward));
  world.Step(0.0f);
  EXPECT_FALSE(c.targetVelocity().has_value());
}

struct WalkCase {
  const char* name;
  float pitch;  // the camera's, degrees down
  float h, v;
  float expectedSpeed;  // |W|
  bool turns;
};

struct WalkTest : KitWorld, ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, TheWalkVectorFollowsTheCameraAndTheFacingTurnsAboveTheThreshold) {
  const WalkCase& wc = GetParam();
  Floor("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Camera({0, 5, -5}, AngleAxis(wc.pitch, platform::math::kRight));
  Character& c = MakeCharacter({0, 0, 0}, false);
  // Facing -z puts the walk direction of each case at least 90 degrees away, so a turn is plain to
  // see, also where none may happen.
  c.transform().SetRotation(platform::math::FromYaw(180.0f));
  const Quat before = c.transform().rotation();
  script.Axis("Horizontal", wc.h).Axis("Vertical", wc.v);
  world.Step(0.0f);
  ASSERT_TRUE(c.targetVelocity().has_value());
  Vec3 walk = *c.targetVelocity();
  walk.y = 0.0f;
  EXPECT_NEAR(platform::math::Magnitude(walk), wc.expectedSpeed, 1e-4f);
  world.Step(kStep);
  const float turned = platform::math::Angle(before, c.transform().rotation());
  if (wc.turns) {
    EXPECT_GT(turned, 1.0f);
  } else {
    EXPECT_LT(turned, 1e-3f);
  }
}

// One axis at full gives 5 m/s. At a pitch of 60 degrees the level part of the camera's forward is
// cos 60 = 0.5, hence 2.5: it is not stretched back to full length. Both axes together give 5 *
// sqrt(2), about 7.07, as the sum is not clamped. An axis of 0.02 gives 0.1, which is the
// threshold itself and must not turn the character.
INSTANTIATE_TEST_SUITE_P(
    Character, WalkTest,
    ::testing::Values(WalkCase{"SidewaysUnderALevelCamera", 0.0f, 1.0f, 0.0f, 5.0f, true},
                      WalkCase{"ForwardIsSlowerUnderADownwardCamera", 60.0f, 0.0f, 1.0f, 2.5f, true},
                      WalkCase{"DiagonalReachesRootTwo", 0.0f, 1.0f, 1.0f, 5.0f * std::sqrt(2.0f), true},
                      WalkCase{"AtTheThresholdTheFacingStays", 0.0f, 0.02f, 0.0f, 0.1f, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CharacterTest, AZeroMovementSpeedGivesSpeedZeroNotNaN) {
  Floor("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Character& c = MakeCharacter({0, 0, 0}, false);
  c.movementSpeed = 0.0f;
  script.Axis("Vertical", 1.0f);
  Frames(5);
  // The fraction of a zero speed would be 0 / 0. NaN equals nothing, so this exact comparison
  // fails on it too.
  EXPECT_EQ(c.animator->GetFloat("Speed"), 0.0f);
}

TEST_F(CharacterTest, SpeedEasesTowardTheWalkFraction) {
  Floor("Floor", {0, -0.5f, 0}, {40, 1, 40});
  Character& c = MakeCharacter({0, 0, 0}, false);
  script.Axis("Horizontal", 0.5f);
  Frames(1);
  const float first = c.animator->GetFloat("Speed");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f);
  Frames(60);
  EXPECT_NEAR(c.animator->GetFloat("Speed"), 0.5f, 0.01f);
}

// Notes the rigid body's velocity in each physics step, after the character has set it.
struct VelocityProbe final : platform::Behaviour {
  platform::Ref<platform::Rigidbody> body;
  std::vector<Vec3> seen;
  void OnPhysicsStep() override { seen.push_back(body->velocity()); }
};

TEST_F(CharacterTest, EveryPhysicsStepOfAFrameGetsTheTargetVelocity) {
  Floor("Floor", {0, -0.5f, 0}, {40, 1, 40});
  Character& c = MakeCharacter({0, 0, 0}, false);
  auto& probe = world.CreateObject("Probe").AddComponent<VelocityProbe>();
  probe.body = c.rigidbody;
  script.Axis("Horizontal", 1.0f);
  world.Step(0.0f);
  probe.seen.clear();
  // One frame of 0.04 s holds two physics steps. Clearing the list beforehand drops what the
  // zero-length frame may have noted, so the count of 2 belongs to this frame.
  world.Step(2 * kStep);
  ASSERT_EQ(probe.seen.size(), 2u);
  for (const Vec3& v : probe.seen) EXPECT_NEAR(platform::math::Distance(v, *c.targetVelocity()), 0.0f, 1e-4f);
}

TEST_F(CharacterTest, ARespawnZoneReturnsAStunnedCharacterToItsStartStillStunned) {
  Floor("Floor", {0, -0.5f, 0}, {4, 1, 4});
  SceneObject& zone = world.CreateObject("Respawn");
  zone.transform().SetPosition({0, -10, 0});
  zone.AddComponent<platform::BoxCollider>().SetSize({50, 2, 50});
  zone.GetComponent<platform::BoxCollider>()->SetIsTrigger(true);
  zone.AddComponent<RespawnZone>();
  Character& c = MakeCharacter({0, 0, 0});
  c.transform().SetRotation(platform::math::FromYaw(30.0f));
  Frames(2);
  const Vec3 start = c.transform().position();
  c.transform().SetPosition({8, 0, 0});  // off the floor: it falls
  c.Stun(30.0f);
  bool respawned = false;
  for (int i = 0; i < 200 && !respawned; ++i) {
    world.Step(kStep);
    // Height alone would already pass at the start of the fall, when y is still near 0. The limit
    // on x rules that out, since the fall starts at x = 8.
    respawned = c.transform().position().y > -1.0f && c.transform().position().x < 1.0f && i > 5;
  }
  ASSERT_TRUE(respawned);
  EXPECT_NEAR(platform::math::Distance(c.transform().position(), start), 0.0f, 0.05f);
  EXPECT_NEAR(platform::math::Angle(c.transform().rotation(), platform::math::FromYaw(30.0f)), 0.0f, 0.01f);
  EXPECT_LT(platform::math::Magnitude(c.rigidbody->velocity()), 0.5f);
  // The 30 s stun outlasts the loop's 200 frames (4 s), so a stun missing here would have been
  // cleared by the respawn.
  EXPECT_TRUE(c.IsStunned());
}

TEST_F(CharacterTest, AnAnimationRandomizerReplaysTheSameStateAtARandomPoint) {
  std::vector<float> times;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    world.random().Seed(seed);
    SceneObject& deco = world.CreateObject("Deco");
    auto& animator = deco.AddComponent<platform::Animator>();
    animator.SetController(platform::AnimatorController::Make("Deco", [](platform::AnimatorController& ac) {
      auto& base = ac.AddLayer("Base");
      base.states.push_back({.name = "Sway"});
      base.states.push_back({.name = "Other"});
    }));
    deco.AddComponent<AnimationRandomizer>();
    // No time passes in this frame, so normalizedTime is the restart point itself.
    world.Step(0.0f);
    const platform::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Sway"));
    EXPECT_GE(info.normalizedTime, 0.0f);
    EXPECT_LE(info.normalizedTime, 1.0f);
    times.push_back(info.normalizedTime);
  }
  // Fails only when the three seeds give one and the same point; two equal ones are let through.
  EXPECT_FALSE(times[0] == times[1] && times[1] == times[2]);
}

TEST_F(CharacterTest, AnAnimationRandomizerBringsItsAnimator) {
  SceneObject& deco = world.CreateObject("Deco");
  deco.AddComponent<AnimationRandomizer>();
  EXPECT_NE(deco.GetComponent<platform::Animator>(), nullptr);
}

}  // namespace
}  // namespace Tinplate::test
