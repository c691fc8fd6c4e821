// The kit through the physics world: the character carried by a platform's moves, and hit by a
// cannon's projectile.
#include <memory>

#include "tests/obstacles/kit_fixture.hpp"

namespace Tinplate::test {
namespace {

using platform::math::Distance;

using ThroughPhysics = KitWorld;

// The rider starts on the deck's top face, half of its 0.2 thickness above the centre. The deck is
// 2 units wide and travels 4, so a character it failed to carry would lose its footing and fall,
// and the drift would show that even though the deck ends where it began.
TEST_F(ThroughPhysics, ARiderStaysOnAPlatformForAWholeAToBToACycle) {
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B");
  b.transform().SetPosition({4, 0, 0});
  SceneObject& deck = Floor("Platform", {0, 0, 0}, {2, 0.2f, 2});
  deck.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
  auto& platform = deck.AddComponent<MovablePlatform>();
  platform.pointA = a.transform();
  platform.pointB = b.transform();
  Character& c = MakeCharacter({0.3f, 0.1f, 0.2f});
  RunTo(0.4f);
  // The offset is taken after 0.4 s, so the character's first settling on the deck does not count
  // as drift.
  const Vec3 offset = c.transform().position() - deck.transform().position();
  RunTo(0.5f + 4.0f + 0.5f + 4.0f + 0.2f);
  ASSERT_NEAR(Distance(deck.transform().position(), a.transform().position()), 0.0f, 0.051f) << "the cycle is done";
  const Vec3 drift = c.transform().position() - deck.transform().position() - offset;
  EXPECT_LT(platform::math::Magnitude(drift), 0.05f);
}

// The stun is timed from the first step that shows it, so the expected end may be off by one step.
TEST_F(ThroughPhysics, ACannonballStunsTheCharacterForHalfASecond) {
  // A fixed seed makes draws from the world's random source repeat from run to run.
  world.random().Seed(3);
  Floor("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Character& c = MakeCharacter({0, 0, 0});
  SceneObject& gun = world.CreateObject("Cannon");
  gun.transform().SetPosition({0, 1.2f, -4});
  SceneObject& muzzle = world.CreateObject("Muzzle", &gun.transform());
  auto& cannon = gun.AddComponent<Cannon>();
  cannon.shootingPosition = muzzle.transform();
  // Longer than the whole test, which waits at most 4 s for a hit, so that no second ball renews
  // the stun.
  cannon.betweenShootDelay = 30.0f;
  cannon.projectilePrefab = std::make_shared<platform::Template>("Ball", [](SceneObject& root) {
    root.AddComponent<platform::SphereCollider>();
    root.AddComponent<platform::Rigidbody>().SetUseGravity(false);
  });
  // Stays negative if nothing hits within 4 s; the assertion after the loop then ends the test
  // before the time is used.
  float hit_at = -1.0f;
  while (hit_at < 0.0f && world.time().time() < 4.0f) {
    world.Step(kStep);
    if (c.IsStunned()) hit_at = world.time().time();
  }
  ASSERT_GE(hit_at, 0.0f) << "the ball hits hard enough";
  EXPECT_NEAR(c.stunEndTime() - hit_at, 0.5f, kStep + 1e-4f);
  // 0.44 and 0.56 leave 0.06 s on either side of the half second, more than the step rounding.
  RunTo(hit_at + 0.44f);
  EXPECT_TRUE(c.IsStunned());
  EXPECT_FALSE(c.targetVelocity().has_value()) << "stunned, the physics alone moves it";
  RunTo(hit_at + 0.56f);
  EXPECT_FALSE(c.IsStunned());
}

}  // namespace
}  // namespace Tinplate::test
