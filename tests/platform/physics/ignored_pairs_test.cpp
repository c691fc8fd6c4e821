// Ignored pairs live as long as both colliders: disabling one keeps them, destroying one drops
// them, so a stream of short-lived projectiles leaves nothing behind.
#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::physics_test {
namespace {

TEST(IgnoredPairs, ADestroyedColliderTakesItsPairsAlongADisabledOneKeepsThem) {
  World world;
  auto& wall = world.CreateObject("wall").AddComponent<BoxCollider>();
  auto& post = world.CreateObject("post").AddComponent<BoxCollider>();
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  for (int i = 0; i < 3; ++i) {
    SceneObject& shot = world.CreateObject("shot");
    auto& ball = shot.AddComponent<SphereCollider>();
    shot.AddComponent<Rigidbody>();
    Physics::IgnoreCollision(ball, wall);
    Physics::IgnoreCollision(ball, post);
    world.Destroy(shot, 0.05f);
  }
  Physics::IgnoreCollision(wall, post);
  EXPECT_EQ(physics.ignoredPairCount(), 7u);
  post.SetEnabled(false);
  world.Step(kDt);
  EXPECT_EQ(physics.ignoredPairCount(), 7u) << "disabled, not destroyed";
  post.SetEnabled(true);
  world.StepFor(0.1f);
  EXPECT_EQ(physics.ignoredPairCount(), 1u);
  EXPECT_TRUE(Physics::GetIgnoreCollision(wall, post));
}

}  // namespace
}  // namespace platform::physics_test
