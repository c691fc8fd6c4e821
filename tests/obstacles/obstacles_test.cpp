// The obstacles on their own, stepped through the world: the shuttling platform, the spin's
// carrying velocity, the stunner's threshold, the trap door's cycle and the cannon's rhythm.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "tests/obstacles/kit_fixture.hpp"

namespace Tinplate::test {
namespace {

using platform::math::Angle;
using platform::math::AngleAxis;
using platform::math::Distance;
using platform::math::Magnitude;

// ---- MovablePlatform ---------------------------------------------------------------------------

struct PlatformTest : KitWorld {
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B");
  SceneObject& deck = world.CreateObject("Platform");
  MovablePlatform& platform = deck.AddComponent<MovablePlatform>();

  PlatformTest() {
    b.transform().SetPosition({1, 0, 0});
    deck.AddComponent<platform::BoxCollider>().SetSize({1, 0.2f, 1});
    deck.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
    platform.pointA = a.transform();
    platform.pointB = b.transform();
  }
  Vec3 at() const { return deck.transform().position(); }
};

TEST_F(PlatformTest, PlacedAtPointAItPausesFirstThenHeadsForPointB) {
  // A deck 4 cm from A still counts as being there, so the pause comes first. It isn't snapped to
  // A either: it rests at 0.04.
  deck.transform().SetPosition({0.04f, 0, 0});
  RunTo(0.4f);
  EXPECT_EQ(at(), Vec3(0.04f, 0, 0));
  EXPECT_EQ(platform.GetVelocity(Vec3(9.0f)), Vec3(0.0f));
  // The pause ends at 0.5; 0.2 s at the default 1 m/s then carries the deck well past 0.1.
  RunTo(0.7f);
  EXPECT_GT(at().x, 0.1f);
  EXPECT_NEAR(Distance(platform.velocity(), {1, 0, 0}), 0.0f, 1e-5f);
}

// Reads the velocity the platform reports in each physics step.
struct VelocityLog final : platform::Behaviour {
  platform::Ref<MovablePlatform> platform;
  std::vector<Vec3> seen;
  void OnPhysicsStep() override { seen.push_back(platform->velocity()); }
};

TEST_F(PlatformTest, ItGoesAToBToAAtFullSpeedToTheLastShortStepAndRestsStill) {
  // 0.06 a step: after 16 steps 0.055 is left, more than the arrival distance, so the 17th step
  // is short.
  platform.speed = 3.0f;
  b.transform().SetPosition({1.015f, 0, 0});
  auto& log = world.CreateObject("Log").AddComponent<VelocityLog>();
  log.platform = platform;
  RunTo(0.5f);  // the first pause, at A
  log.seen.clear();
  RunTo(0.5f + 20 * kStep);
  EXPECT_NEAR(Distance(at(), b.transform().position()), 0.0f, 1e-4f);
  int moving = 0;
  for (const Vec3& v : log.seen) {
    if (v == Vec3(0.0f)) continue;
    ++moving;
    // The short last step has to report the full 3 m/s too, not the 0.055 / 0.02 = 2.75 that the
    // distance left would give.
    EXPECT_NEAR(Magnitude(v), 3.0f, 1e-5f);
  }
  EXPECT_GE(moving, 17);  // 16 full steps and the short one (the move after a pause is asked twice)
  EXPECT_EQ(platform.velocity(), Vec3(0.0f)) << "resting at B";
  // The deck reaches B near 0.84, rests 0.5 s and needs another 0.34 s back, so it is at A from
  // about 1.7 and pauses there until about 2.2.
  RunTo(2.0f);
  EXPECT_NEAR(Distance(at(), a.transform().position()), 0.0f, 1e-4f) << "back to A";
}

TEST_F(PlatformTest, DisabledItCarriesNoOneAndNeverMovesAgain) {
  RunTo(1.0f);
  ASSERT_NE(platform.velocity(), Vec3(0.0f));
  platform.SetEnabled(false);
  EXPECT_EQ(platform.GetVelocity(at()), Vec3(0.0f));
  const Vec3 stopped = at();
  // Enabling it again does not resume the ride: over the next second the deck must stay put and
  // report no velocity.
  platform.SetEnabled(true);
  RunTo(2.0f);
  EXPECT_NEAR(Distance(at(), stopped), 0.0f, 1e-5f);
  EXPECT_EQ(platform.velocity(), Vec3(0.0f));
}

// ---- Rotator -----------------------------------------------------------------------------------

struct SpinCase {
  float speed;
  Quat turn;
  Vec3 offset;  // of the point from the object's position
  Vec3 expected;
};

// The expected values are the offset crossed with the object's up, times the speed: (2, 0, 0) x
// (0, 1, 0) = (0, 0, 2), times 30 is 60 along z. The speed multiplies as it stands, with no
// conversion of units. An offset along up adds nothing. In the last case up is +x, and (0, 2, 0) x
// (1, 0, 0) = (0, 0, -2), times 1.5 is -3.
TEST_F(KitWorld, ARotatorCarriesAPointByTheCrossProductOfUpAndItsOffset) {
  const SpinCase cases[] = {
      {30.0f, platform::math::kIdentity, {2, 0, 0}, {0, 0, 60}},
      {30.0f, platform::math::kIdentity, {0, 0, 2}, {-60, 0, 0}},
      {30.0f, platform::math::kIdentity, {0, 3, 0}, {0, 0, 0}},                    // on the axis
      {1.5f, AngleAxis(-90.0f, platform::math::kForward), {0, 2, 0}, {0, 0, -3}},  // up is +x
  };
  for (const SpinCase& sc : cases) {
    SceneObject& disc = world.CreateObject("Disc");
    // Away from the origin, so that a velocity worked out from the point's world position instead
    // of its offset would show.
    disc.transform().SetPositionAndRotation({5, 1, -2}, sc.turn);
    Rotator& r = disc.AddComponent<Rotator>();
    r.rotationSpeed = sc.speed;
    const Vec3 v = r.GetVelocity(disc.transform().position() + sc.offset);
    EXPECT_NEAR(Distance(v, sc.expected), 0.0f, 1e-4f) << sc.offset.x << "," << sc.offset.y << "," << sc.offset.z;
  }
}

// ---- Stunner -----------------------------------------------------------------------------------

TEST_F(KitWorld, AStunnerStunsFromItsImpulseOnTheCollidersOwnCharacterOnly) {
  Character& c = MakeCharacter({0, 0, 0}, false);
  SceneObject& child = world.CreateObject("Child", &c.transform());
  auto& child_collider = child.AddComponent<platform::SphereCollider>();
  Stunner& stunner = world.CreateObject("Hammer").AddComponent<Stunner>();
  Frames(1);
  // The stunning case has to come last: no time passes in the loop, so its stun would still be
  // running for a case after it. Its impulse has the length sqrt(1200 * 1200 + 1600 * 1600) =
  // 2000, so the threshold itself stuns, while 1999.9 does not.
  struct Case {
    platform::Collider* collider;
    Vec3 impulse;
    bool stuns;
  } const cases[] = {
      {&child_collider, {0, 5000, 0}, false},             // the character is only on the parent
      {c.capsuleCollider.get(), {0, 1999.9f, 0}, false},  // just below
      {c.capsuleCollider.get(), {1200, 1600, 0}, true},   // exactly 2000
  };
  for (const Case& k : cases) {
    platform::Collision hit;
    hit.collider = k.collider;
    hit.gameObject = &k.collider->gameObject();
    hit.impulse = k.impulse;
    stunner.OnCollided(hit);
    EXPECT_EQ(c.IsStunned(), k.stuns);
  }
  EXPECT_NEAR(c.stunEndTime(), world.time().time() + 0.5f, 1e-5f);
}

// ---- TrapDoor ----------------------------------------------------------------------------------

// Stands on the door every frame, as a character would.
struct Rider final : platform::Behaviour {
  platform::Ref<TrapDoor> door;
  platform::Ref<Character> character;
  void OnFrame() override { door->OnCharacterTrigger(*character); }
};

struct TrapDoorTest : KitWorld {
  SceneObject& hinge = world.CreateObject("Trap Door");
  SceneObject& leaf = world.CreateObject("Leaf", &hinge.transform());
  TrapDoor& door = hinge.AddComponent<TrapDoor>();
  SceneObject& idle = world.CreateObject("Idle Character");
  Character& character = idle.AddComponent<Character>();

  TrapDoorTest() {
    // This Character has no animator, collider or body set, so its object is switched off before a
    // frame can run it. It serves just as the argument of OnCharacterTrigger.
    idle.SetActive(false);
    leaf.AddComponent<platform::BoxCollider>().SetSize({2, 0.1f, 2});
    leaf.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
    door.rotationRoot = leaf.transform();
    door.openDuration = 0.4f;
  }
  float Opened(Quat closed) const { return Angle(closed, leaf.transform().rotation()); }
};

TEST_F(TrapDoorTest, ARiderForTheWholeCycleSeesItHoldOpenCloseExactlyAndStartAgain) {
  auto& rider = world.CreateObject("Rider").AddComponent<Rider>();
  rider.door = door;
  rider.character = character;
  const Quat closed = leaf.transform().rotation();
  std::vector<float> angle;
  int idle_frames = 0;
  // 150 frames are 3 s. A cycle takes about 1.55 s (0.15 delay, 0.2 opening, 1.0 open, 0.2
  // closing), so the run covers one cycle and most of a second.
  for (int i = 0; i < 150; ++i) {
    world.Step(kStep);
    angle.push_back(Opened(closed));
    if (i > 0 && !door.cycleRunning()) ++idle_frames;
  }
  EXPECT_EQ(idle_frames, 0) << "a new cycle starts on the frame the door closes";
  // Frame 0 triggers; the delay ends in frame 8's scheduler pass, frame 9's step holds closed.
  for (int i = 0; i <= 9; ++i) EXPECT_LT(angle[i], 1e-3f) << i;
  // Half of the 0.4 s openDuration goes to opening: 30 degrees in 0.2 s is 3 degrees per 0.02 s
  // frame.
  EXPECT_NEAR(angle[10], 3.0f, 1e-2f);
  int first_open = -1, last_open = -1;
  for (int i = 0; i < 150; ++i) {
    // Comparing last_open with i - 1 keeps to one unbroken run. Without it the open frames of the
    // second cycle would be added, and the hold would look far longer than 1 s.
    if (std::abs(angle[i] - 30.0f) < 1e-2f && (last_open < 0 || last_open == i - 1)) {
      if (first_open < 0) first_open = i;
      last_open = i;
    }
    EXPECT_LE(angle[i], 30.0f + 1e-2f);
  }
  ASSERT_GE(first_open, 0);
  EXPECT_NEAR((last_open - first_open) * kStep, 1.0f, 0.05f) << "open for openedDuration";
  int closed_again = -1;
  for (int i = first_open; i < 150 && closed_again < 0; ++i)
    if (angle[i] < 1e-3f) closed_again = i;
  ASSERT_GE(closed_again, 0);
  bool opens_again = false;
  for (int i = closed_again; i < 150; ++i) opens_again = opens_again || angle[i] > 1.0f;
  EXPECT_TRUE(opens_again);
}

TEST_F(TrapDoorTest, AYawedLeafOpensAboutItsOwnX) {
  // A yaw of 90 degrees parts the leaf's own x from the hinge's. Turning about the leaf's x leaves
  // its right vector fixed and swings its forward by the full 30 degrees.
  leaf.transform().SetRotation(platform::math::FromYaw(90.0f));
  const Vec3 right = leaf.transform().right(), forward = leaf.transform().forward();
  door.OnCharacterTrigger(character);
  RunTo(0.15f + 0.02f + 0.2f + 0.1f);
  EXPECT_NEAR(Angle(leaf.transform().right(), right), 0.0f, 0.05f);
  EXPECT_NEAR(Angle(leaf.transform().forward(), forward), 30.0f, 0.05f);
}

TEST_F(TrapDoorTest, WithNoOpenDurationItSnapsOpenAndShutWithoutNaN) {
  door.openDuration = 0.0f;
  const Quat closed = leaf.transform().rotation();
  door.OnCharacterTrigger(character);
  bool seen_open = false;
  // 80 frames are 1.6 s, past the 0.15 s delay and the 1 s open time. The door is triggered once,
  // so it must end shut and idle.
  for (int i = 0; i < 80; ++i) {
    world.Step(kStep);
    const Quat q = leaf.transform().rotation();
    // Dividing by a duration of 0 could yield NaN. The ASSERT ends the test at that frame, before
    // the angle of a broken rotation is judged.
    ASSERT_FALSE(std::isnan(q.x) || std::isnan(q.w)) << i;
    const float a = Opened(closed);
    EXPECT_TRUE(a < 1e-3f || std::abs(a - 30.0f) < 1e-2f) << "no in-between at frame " << i;
    seen_open = seen_open || a > 29.0f;
  }
  EXPECT_TRUE(seen_open);
  EXPECT_LT(Opened(closed), 1e-3f);
  EXPECT_FALSE(door.cycleRunning());
}

TEST_F(TrapDoorTest, ADisabledDoorIgnoresTheCharacterWithoutAnError) {
  door.SetEnabled(false);
  platform::LogCapture log;
  door.OnCharacterTrigger(character);
  world.Step(kStep);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0);
  EXPECT_FALSE(door.cycleRunning());
}

TEST_F(TrapDoorTest, DisabledInTheMiddleOfACycleItStaysShutForGood) {
  door.OnCharacterTrigger(character);
  RunTo(0.25f);
  door.SetEnabled(false);
  door.SetEnabled(true);
  // The pose is taken after the toggle, partway through the opening, and compared with the pose at
  // 2 s. The test thus shows that the leaf stays where it was left, at whatever angle, and that
  // the new trigger starts nothing.
  const Quat now = leaf.transform().rotation();
  door.OnCharacterTrigger(character);
  RunTo(2.0f);
  EXPECT_LT(Angle(now, leaf.transform().rotation()), 1e-3f);
}

// ---- Cannon ------------------------------------------------------------------------------------

struct CannonTest : KitWorld {
  SceneObject& gun = world.CreateObject("Cannon");
  SceneObject& barrel = world.CreateObject("Barrel", &gun.transform());
  SceneObject& spare = world.CreateObject("Spare", &gun.transform());
  SceneObject& muzzle = world.CreateObject("Muzzle", &gun.transform());
  platform::Animator& animator = gun.AddComponent<platform::Animator>();
  Cannon* cannon = nullptr;
  struct Shot {
    platform::Ref<SceneObject> projectile;
    float at;
  };
  std::vector<Shot> shots;
  std::vector<platform::Ref<SceneObject>> known;
  float shootAt = -1.0f;

  CannonTest() {
    // The first wait is random; a fixed seed makes the timing repeatable.
    world.random().Seed(11);
    gun.AddComponent<platform::BoxCollider>();
    barrel.AddComponent<platform::BoxCollider>();
    spare.AddComponent<platform::BoxCollider>();
    spare.SetActive(false);  // not active when the cycle starts
    // The yaw turns the muzzle's forward to +x, away from the gun's own +z, so a launch along the
    // wrong object's direction would be noticed.
    muzzle.transform().SetLocalPosition({0, 1, 2});
    muzzle.transform().SetLocalRotation(platform::math::FromYaw(90.0f));
    animator.SetController(platform::AnimatorController::Make("Cannon", [](platform::AnimatorController& ac) {
      auto& base = ac.AddLayer("Base");
      base.states.push_back({.name = "Idle"});
      base.states.push_back({.name = "Shoot"});
    }));
    // The prefab has no Stunner, so one found on a projectile was added by the cannon. Watch
    // relies on it to find the projectiles.
    auto prefab = std::make_shared<platform::Template>("Ball", [](SceneObject& root) {
      root.AddComponent<platform::SphereCollider>();
      root.AddComponent<platform::Rigidbody>().SetUseGravity(false);
    });
    cannon = &gun.AddComponent<Cannon>();
    cannon->shootingPosition = muzzle.transform();
    cannon->projectilePrefab = prefab;
  }

  // Steps to `t`, noting each new projectile with its launch time and the first "Shoot".
  void Watch(float t) {
    while (world.time().time() < t - 1e-4f) {
      world.Step(kStep);
      // Times are read after the step, so they are good to one frame; the tolerance of kStep in
      // the rhythm checks allows for that.
      if (shootAt < 0.0f && animator.GetCurrentAnimatorStateInfo(0).IsName("Shoot")) shootAt = world.time().time();
      for (Stunner* s : world.FindObjectsOfType<Stunner>()) {
        bool seen = false;
        for (const auto& k : known) seen = seen || k.get() == &s->gameObject();
        if (seen) continue;
        known.emplace_back(s->gameObject());
        shots.push_back({s->gameObject(), world.time().time()});
      }
    }
  }
};

TEST_F(CannonTest, ItShootsAfterARandomFirstWaitThenOnARhythmReadOncePerCycle) {
  Watch(3.0f);
  ASSERT_GE(shootAt, 0.0f);
  EXPECT_LE(shootAt, 1.0f + kStep);
  ASSERT_GE(shots.size(), 2u);
  EXPECT_NEAR(shots[0].at - shootAt, 0.2f, kStep + 1e-4f);
  EXPECT_NEAR(shots[1].at - shots[0].at, 1.2f, kStep + 1e-4f);
  // Changed while a cycle is running that has read the old value already. So the next gap is still
  // 1.2 s: 1.0 plus the 0.2 between Shoot and the launch.
  cannon->betweenShootDelay = 2.8f;  // read at the next cycle
  const std::size_t before = shots.size();
  Watch(shots.back().at + 1.25f);
  ASSERT_EQ(shots.size(), before + 1);
  EXPECT_NEAR(shots.back().at - shots[before - 1].at, 1.2f, kStep + 1e-4f);

  cannon->SetEnabled(false);
  const std::size_t stopped = shots.size();
  const float off = world.time().time();
  // Longer than the new 3 s rhythm, so a cannon that kept shooting would be caught, yet short
  // enough that the last projectile has not reached its 10 s end.
  Watch(off + 4.0f);
  EXPECT_EQ(shots.size(), stopped) << "disabled, it does not shoot";
  EXPECT_TRUE(shots.back().projectile) << "projectiles fired live on";
  cannon->SetEnabled(true);
  Watch(world.time().time() + 8.0f);
  ASSERT_GE(shots.size(), stopped + 2);
  EXPECT_NEAR(shots[stopped + 1].at - shots[stopped].at, 3.0f, kStep + 1e-4f) << "the new cycle reads 2.8 + 0.2";
}

TEST_F(CannonTest, AProjectileIsLaunchedScaledWeightedStunningAndIgnoringOnlyTheCannon) {
  SceneObject& wall = Floor("Wall", {0, 0, 20}, {1, 1, 1});
  Watch(2.5f);
  ASSERT_GE(shots.size(), 2u);
  SceneObject& p = *shots.back().projectile;
  SceneObject& earlier = *shots.front().projectile;
  EXPECT_EQ(p.transform().localScale(), Vec3(3.0f));
  auto& body = *p.GetComponent<platform::Rigidbody>();
  EXPECT_EQ(body.mass(), 10000.0f);
  EXPECT_NEAR(Distance(body.velocity(), muzzle.transform().forward() * 3.0f), 0.0f, 1e-4f);
  const Stunner* stunner = p.GetComponent<Stunner>();
  ASSERT_NE(stunner, nullptr);
  EXPECT_EQ(stunner->stunDuration, 0.5f);
  EXPECT_EQ(stunner->minStunImpulse, 2000.0f);
  auto& mine = *p.GetComponent<platform::Collider>();
  using platform::Physics;
  EXPECT_TRUE(Physics::GetIgnoreCollision(mine, *gun.GetComponent<platform::Collider>()));
  EXPECT_TRUE(Physics::GetIgnoreCollision(mine, *barrel.GetComponent<platform::Collider>()));
  // The spare's object was inactive when the cycle began, so its collider is not among those to
  // ignore. Projectiles may still hit one another, as the check on the earlier one shows.
  EXPECT_FALSE(Physics::GetIgnoreCollision(mine, *spare.GetComponent<platform::Collider>()));
  EXPECT_FALSE(Physics::GetIgnoreCollision(mine, *wall.GetComponent<platform::Collider>()));
  EXPECT_FALSE(Physics::GetIgnoreCollision(mine, *earlier.GetComponent<platform::Collider>()));
}

TEST_F(CannonTest, AProjectileIsGoneTenSecondsAfterItsLaunch) {
  Watch(2.0f);
  ASSERT_FALSE(shots.empty());
  // A copy, since Watch adds to shots and a reference into the vector could be left dangling.
  const Shot first = shots.front();
  Watch(first.at + 9.9f);
  EXPECT_TRUE(first.projectile);
  Watch(first.at + 10.05f);
  EXPECT_FALSE(first.projectile);
}

TEST_F(CannonTest, AColliderDestroyedDuringTheCycleIsSkippedAndItsPairsForgotten) {
  Watch(2.0f);
  ASSERT_FALSE(shots.empty());
  auto& physics = world.Service<platform::PhysicsWorld>();
  const std::size_t pairs = physics.ignoredPairCount();
  // Two pairs per projectile: one with the gun's collider and one with the barrel's.
  EXPECT_EQ(pairs, 2 * shots.size());
  world.Destroy(barrel);
  // Gives the destruction two frames to take effect; each shot then loses its barrel pair. A
  // launch within these frames would upset the count, so the check leans on the timing that the
  // fixed seed gives.
  Watch(world.time().time() + 0.04f);
  EXPECT_EQ(physics.ignoredPairCount(), pairs - shots.size());
  const std::size_t before = shots.size();
  Watch(world.time().time() + 1.3f);
  ASSERT_GT(shots.size(), before);
  EXPECT_TRUE(platform::Physics::GetIgnoreCollision(*shots.back().projectile->GetComponent<platform::Collider>(),
                                                    *gun.GetComponent<platform::Collider>()));
  // Once the projectiles are gone, so are their pairs.
  Watch(world.time().time() + 12.0f);
  cannon->SetEnabled(false);
  // Longer than a projectile's 10 s life, so with the cannon off the last one is gone too and the
  // count can reach 0.
  Watch(world.time().time() + 10.1f);
  EXPECT_EQ(physics.ignoredPairCount(), 0u);
}

}  // namespace
}  // namespace Tinplate::test
