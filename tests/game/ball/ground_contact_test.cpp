/*
 * Builds a small physics and audio world for each case, sets up one ball, wheel or child component
 * in it, and reads back velocity, sound or pose. Where a single calculation is tested, the
 * component's method is called directly, so no simulation step alters its result before the check.
 * Where contact or timing matters, the world is stepped instead. Sound is judged by the state of
 * the source and by the events the audio output recorded.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <memory>
#include <string>

#include "../support/fixtures.hpp"
#include "game/ball/ball_ground_balancing.hpp"
#include "game/ball/ball_sounds.hpp"
#include "game/ball/decorations.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/physics.hpp"

namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr int kGround = 8;

// Flat ground on its own layer with its top at y = 0.
SceneObject& MakeGround(platform::World& world, Vec3 size = {200.0f, 1.0f, 200.0f}, Vec3 centre = {0, -0.5f, 0}) {
  SceneObject& ground = world.CreateObject("Road");
  ground.tag = "Ground";
  ground.layer = kGround;
  ground.transform().SetPosition(centre);
  ground.AddComponent<platform::BoxCollider>().SetSize(size);
  return ground;
}

// One direct call of the balancer: `height` is the ball's y over a road whose top is at 0. `name`
// becomes part of the test name, so it must be unique and free of spaces and punctuation.
struct BalanceCase {
  const char* name;
  float height;
  Vec3 velocity;
  Vec3 expected;
};

class GroundBalancingTest : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(GroundBalancingTest, TurnsTheVelocityBackAlongTheGroundWhenHighAndLeaving) {
  const BalanceCase& c = GetParam();
  platform::World world;
  MakeGround(world);
  SceneObject& ball = world.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, c.height, 0.0f});
  auto& body = ball.AddComponent<platform::Rigidbody>();
  body.SetUseGravity(false);
  auto& balancer = ball.AddComponent<BallGroundBalancing>();
  balancer.GroundMask = platform::LayerMask::Layer(kGround);
  balancer.rigidbody = body;
  // No world step runs before the call below, so the positions just set are handed to physics
  // here; otherwise it could still hold the objects where they were created.
  world.Service<platform::PhysicsWorld>().SyncTransforms();
  body.SetVelocity(c.velocity);

  balancer.BalanceBallToGround();

  const Vec3 v = body.velocity();
  EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
  EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
}

// In the first row the speed is sqrt(9 + 16) = 5 and its part along the flat ground is (3, 0, 0),
// which is stretched back to length 5. Straight up there is no such part to stretch, so speed 2
// ends as zero, while speed 1 is too slow for the balancer to act. The rows place that limit only
// somewhere between 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    GroundContact, GroundBalancingTest,
    ::testing::Values(BalanceCase{"HighAndRisingKeepsSpeedAlongTheGround", 1.0f, {3, 4, 0}, {5, 0, 0}},
                      BalanceCase{"NearTheGroundIsLeftAlone", 0.5f, {3, 4, 0}, {3, 4, 0}},
                      BalanceCase{"StraightUpFastStops", 1.0f, {0, 2, 0}, {0, 0, 0}},
                      BalanceCase{"StraightUpSlowIsLeftAlone", 1.0f, {0, 1, 0}, {0, 1, 0}},
                      BalanceCase{"FallingIsLeftAlone", 1.0f, {3, -4, 0}, {3, -4, 0}}),
    [](const ::testing::TestParamInfo<BalanceCase>& p) { return std::string(p.param.name); });

// Height and velocity are those of the first table row, where the result is (5, 0, 0). Here the
// road sits on layer 0, which the mask leaves out, and the velocity must stay as set.
TEST(GroundBalancingTest, IgnoresSurfacesOutsideItsMask) {
  platform::World world;
  MakeGround(world).layer = 0;
  SceneObject& ball = world.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, 1.0f, 0.0f});
  auto& body = ball.AddComponent<platform::Rigidbody>();
  auto& balancer = ball.AddComponent<BallGroundBalancing>();
  balancer.GroundMask = platform::LayerMask::Layer(kGround);
  balancer.rigidbody = body;
  body.SetVelocity({3, 4, 0});
  balancer.BalanceBallToGround();
  EXPECT_EQ(body.velocity(), Vec3(3, 4, 0));
}

// The ball's sound components on a plain body, with their own clips.
class BallSoundsTest : public ::testing::Test {
 protected:
  BallSoundsTest() {
    ball = &world.CreateObject("Ball");
    body = &ball->AddComponent<platform::Rigidbody>();
    body->SetUseGravity(false);
    source = &ball->AddComponent<platform::AudioSource>();
    sounds = &ball->AddComponent<BallSounds>();
    sounds->genericAudio = source;
    sounds->sideWallCollision = wall;
    sounds->checkPoint = checkpoint;
    sounds->coinCollectClip = coin;
  }

  // A contact with an object tagged `tag` and the given impulse length.
  void Touch(const char* tag, float impulse) {
    // A new object for each call makes two touches with the same tag two separate contacts. The
    // handler is called by hand, so nothing has to collide and the impulse is exact.
    SceneObject& o = world.CreateObject(tag);
    o.tag = tag;
    platform::Collision c;
    c.collider = &o.AddComponent<platform::BoxCollider>();
    c.gameObject = &o;
    c.transform = &o.transform();
    c.impulse = {0.0f, impulse, 0.0f};
    sounds->OnCollided(c);
  }

  int Events(platform::AudioEvent::Kind kind) {
    int n = 0;
    for (const auto& e : world.Service<platform::AudioService>().output()->events()) n += e.kind == kind ? 1 : 0;
    return n;
  }

  std::shared_ptr<platform::AudioClip> wall = platform::AudioClip::Make("wall", 1.0f);
  std::shared_ptr<platform::AudioClip> checkpoint = platform::AudioClip::Make("checkpoint", 1.0f);
  std::shared_ptr<platform::AudioClip> coin = platform::AudioClip::Make("coin", 0.3f);
  platform::World world;
  SceneObject* ball = nullptr;
  platform::Rigidbody* body = nullptr;
  platform::AudioSource* source = nullptr;
  BallSounds* sounds = nullptr;
};

struct PipeCase {
  const char* name;
  float impulse;
  bool plays;
  float volume;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from BallSoundsTest.
class PipeSoundTest : public BallSoundsTest, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipeSoundTest, WallVolumeGrowsFromTheMinimumForceToTwiceIt) {
  const PipeCase& c = GetParam();
  Touch("pipeSound", c.impulse);
  EXPECT_EQ(Events(platform::AudioEvent::Kind::Play), c.plays ? 1 : 0);
  if (c.plays) {
    EXPECT_EQ(source->clip(), wall);
    EXPECT_FLOAT_EQ(source->volume(), c.volume);
  }
}

// The rows fit volume = (impulse - 2) / 2, held at 1: an impulse of 3 gives 0.5, and 6 would give
// 2 but is cut to 1. At exactly 2 nothing plays, and the volume of that row is not checked.
INSTANTIATE_TEST_SUITE_P(GroundContact, PipeSoundTest,
                         ::testing::Values(PipeCase{"AtTheMinimumSilent", 2.0f, false, 0.0f},
                                           PipeCase{"HalfwayHalfVolume", 3.0f, true, 0.5f},
                                           PipeCase{"PastTwiceFullVolume", 6.0f, true, 1.0f}),
                         [](const ::testing::TestParamInfo<PipeCase>& p) { return std::string(p.param.name); });

// Both contacts have zero impulse, so neither sound needs a minimum force as the pipe does. No
// time passes between them, and the second Play event shows that the source was started again.
TEST_F(BallSoundsTest, ACheckPointContactRestartsTheSourceWithItsSoundAndBoxesPlayAtHalf) {
  Touch("BoxSound", 0.0f);
  EXPECT_EQ(source->clip(), wall);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  Touch("CheckPoint", 0.0f);
  EXPECT_EQ(source->clip(), checkpoint);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Events(platform::AudioEvent::Kind::Play), 2);
}

TEST_F(BallSoundsTest, ACoinIsAOneShotThatLeavesTheSourceAlone) {
  source->SetClip(wall);
  source->SetVolume(0.7f);
  SceneObject& c = world.CreateObject("Coin");
  c.tag = "Coin";
  sounds->OnTriggerEntered(c.AddComponent<platform::SphereCollider>());
  EXPECT_EQ(Events(platform::AudioEvent::Kind::OneShot), 1);
  EXPECT_EQ(source->clip(), wall);
  EXPECT_FLOAT_EQ(source->volume(), 0.7f);
}

struct RollingCase {
  const char* name;
  float minSpeed;
  float maxSpeed;
  float speed;
  float pitch;
  float volume;
};

class RollingPitchTest : public ::testing::TestWithParam<RollingCase> {};

TEST_P(RollingPitchTest, FollowsTheSpeed) {
  const RollingCase& c = GetParam();
  platform::World world;
  SceneObject& ball = world.CreateObject("Ball");
  auto& body = ball.AddComponent<platform::Rigidbody>();
  body.SetUseGravity(false);
  auto& source = ball.AddComponent<platform::AudioSource>();
  source.SetPitch(0.3f);
  source.SetVolume(0.2f);
  auto& detector = ball.AddComponent<GroundTypeDetetor>();
  detector.audioSource = source;
  detector.rb = body;
  detector.minSpeed = c.minSpeed;
  detector.maxSpeed = c.maxSpeed;
  world.Step(0.02f);  // started, at rest
  body.SetVelocity({c.speed, 0.0f, 0.0f});
  {
    // A division by zero would trap here instead of passing unseen as an infinity.
    const int before = fegetexcept();
    // feenableexcept is a glibc extension that turns these conditions into SIGFPE, which ends the
    // test program instead of failing one expectation. The traps cover OnFrame alone; the two
    // calls after it put the earlier mask back.
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    detector.OnFrame();
    fedisableexcept(FE_ALL_EXCEPT);
    feenableexcept(before);
  }
  EXPECT_NEAR(source.pitch(), c.pitch, 1e-4f);
  EXPECT_NEAR(source.volume(), c.volume, 1e-4f);
}

// The rows fit t = (speed - min) / (max - min), held at 1, with pitch = t and volume = t / 2:
// (5.05 - 0.1) / 9.9 = 0.5 gives 0.5 and 0.25. With both limits at 2 the same division would be 1
// / 0, so that case has to be settled without dividing.
INSTANTIATE_TEST_SUITE_P(
    GroundContact, RollingPitchTest,
    ::testing::Values(RollingCase{"HalfwayWithTheDefaults", 0.1f, 10.0f, 5.05f, 0.5f, 0.25f},
                      RollingCase{"PastTheTopClamps", 0.1f, 10.0f, 20.0f, 1.0f, 0.5f},
                      RollingCase{"AtRestKeepsTheLastValues", 0.1f, 10.0f, 0.05f, 0.3f, 0.2f},
                      RollingCase{"AnEmptySpanCountsAsReached", 2.0f, 2.0f, 3.0f, 1.0f, 0.5f}),
    [](const ::testing::TestParamInfo<RollingCase>& p) { return std::string(p.param.name); });

// The real ball rolls onto the ground of two levels in a row: the finish of the first silences
// it, and the next level's spawn brings the rolling sound back.
TEST(RollingSoundTest, PlaysAgainInTheNextLevel) {
  platform::World world;
  game_testing::LevelRig rig(world, 2);
  platform::AudioSource* source = nullptr;
  {
    platform::World::ConstructionScope scope(world);
    // The road runs from x = -100 to x = 300, one piece for the starts of both levels.
    MakeGround(world, {400.0f, 1.0f, 100.0f}, {100.0f, -0.5f, 0.0f});
    source = &rig.ball->AddComponent<platform::AudioSource>();
    source->SetLoop(true);
    auto& detector = rig.ball->AddComponent<GroundTypeDetetor>();
    detector.audioSource = source;
    detector.floorAudio = platform::AudioClip::Make("floor", 1.0f);
    detector.rb = rig.body;
  }
  world.StepFor(1.5f);
  ASSERT_TRUE(source->isPlaying());

  GameManager::Instance().OnGameFinish.Invoke();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->volume(), 0.0f);

  rig.spawner->SpawnLevel(1);
  world.StepFor(2.5f);  // the ball is put on the next start and drops onto the road
  EXPECT_TRUE(source->isActiveAndEnabled());
  EXPECT_TRUE(source->isPlaying());
}

// A course is a row of road pieces: the ball touches the next piece before it leaves the last,
// and the rolling sound plays on across every seam until the ball leaves the last ground.
TEST(RollingSoundTest, PlaysAcrossTheSeamsOfARowOfRoadPiecesAndStopsOffTheLastOne) {
  platform::World world;
  platform::AudioSource* source = nullptr;
  platform::Rigidbody* body = nullptr;
  {
    platform::World::ConstructionScope scope(world);
    // The pieces are centred at x = 0, 3, ... 15 and reach 1.5 to either side, so they meet at
    // 1.5, 4.5 and so on, and the road ends at 16.5.
    for (int i = 0; i < 6; ++i) MakeGround(world, {3.0f, 1.0f, 4.0f}, {3.0f * static_cast<float>(i), -0.5f, 0.0f});
    SceneObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0.0f, 0.5f, 0.0f});
    body = &ball.AddComponent<platform::Rigidbody>();
    ball.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    source = &ball.AddComponent<platform::AudioSource>();
    source->SetLoop(true);
    auto& detector = ball.AddComponent<GroundTypeDetetor>();
    detector.audioSource = source;
    detector.floorAudio = platform::AudioClip::Make("floor", 1.0f);
    detector.rb = body;
  }
  world.StepFor(0.2f);
  ASSERT_TRUE(source->isPlaying());
  body->SetVelocity({5.0f, 0.0f, 0.0f});
  int silent = 0;
  // Stops 1 short of the road's end. At 5 units per second a 0.02 s frame moves the ball about
  // 0.1, so the sound is checked several times around each seam.
  while (body->transform().position().x < 15.5f) {
    world.Step(0.02f);
    if (!source->isPlaying()) ++silent;
  }
  EXPECT_EQ(silent, 0) << "frames without the rolling sound on the road";
  world.StepFor(1.0f);  // off the end of the last piece
  EXPECT_LT(body->transform().position().y, -1.0f);
  EXPECT_FALSE(source->isPlaying());
}

TEST(WheelRotatorTest, ManualSpeedTurnsThirtySixHundredDegreesPerSecond) {
  platform::World world;
  SceneObject& wheel = world.CreateObject("Wheel");
  auto& rotator = wheel.AddComponent<WheelRotator>();
  rotator.forManualAnim = true;
  wheel.transform().SetRotation(platform::math::FromYaw(90.0f));
  world.Step(0.005f);
  // The test never sets the speed, so the 10 comes from the component: 10 turns, or 3600 degrees,
  // per second, and 3600 * 0.005 = 18.
  EXPECT_EQ(rotator.speed, 10.0f);
  // 18 degrees in 5 ms about the wheel's own X axis.
  const platform::Quat expected = platform::math::FromYaw(90.0f) * platform::math::AngleAxis(18.0f, platform::math::kRight);
  EXPECT_NEAR(platform::math::Angle(wheel.transform().rotation(), expected), 0.0f, 0.05f);
}

TEST(UnparentItTest, DetachesAtTheFirstFrameKeepingItsWorldPose) {
  platform::World world;
  SceneObject& parent = world.CreateObject("Parent");
  parent.transform().SetPosition({5, 0, 0});
  SceneObject& child = world.CreateObject("Child", &parent.transform());
  child.transform().SetLocalPosition({1, 2, 3});
  child.AddComponent<UnparentIt>();
  world.Step(0.02f);
  EXPECT_EQ(child.transform().parent(), nullptr);
  // The parent is neither turned nor scaled, so the world position is the plain sum (5, 0, 0) +
  // (1, 2, 3). Keeping only the local values would leave the child at (1, 2, 3).
  EXPECT_EQ(child.transform().position(), Vec3(6, 2, 3));
}

}  // namespace
