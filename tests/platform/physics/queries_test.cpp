/*
 * Checks ray, line, sphere-cast and sphere-overlap queries against small scenes whose answers can
 * be worked out by hand. The tests place colliders at known spots, mostly along z, query them
 * through Physics and compare the object, distance, point or normal with the geometry. No test
 * steps the world, so results rest on the colliders as they were created and placed. The fixture
 * gives each test its own world, and the test whose rows need different shapes at the same spot
 * builds a separate scene per row.
 */
#include "platform/core/layers.hpp"
#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::physics_test {
namespace {

using PhysicsQueries = PhysicsFixture;

TEST_F(PhysicsQueries, RaycastReportsTheNearestHitAndAMissLeavesTheEmptyRecord) {
  SceneObject& wall = Box("wall", {0, 0, 5}, {2, 2, 2});
  wall.transform().SetRotation(math::Euler(0, 30, 0));
  Box("behind", {0, 0, 10}, {2, 2, 2});
  // Seen before any step: colliders are in play from the moment they are enabled.
  RaycastHit hit;
  // The direction is 7 long on purpose: distance is checked below as world length from the origin,
  // so a result counted in multiples of the direction would fail.
  ASSERT_TRUE(Physics::Raycast(world, {0, 0.5f, 0}, {0, 0, 7}, hit));
  EXPECT_EQ(hit.gameObject(), &wall);
  EXPECT_EQ(hit.collider.get(), wall.GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
  // The face normal is exact, even on a turned box.
  const Vec3 face = wall.transform().TransformDirection({0, 0, -1});
  EXPECT_NEAR(hit.normal.x, face.x, 1e-6f);
  EXPECT_NEAR(hit.normal.z, face.z, 1e-6f);
  EXPECT_NEAR(hit.distance, glm::length(hit.point - Vec3(0, 0.5f, 0)), 1e-5f);
  // The box is 2 deep, so its face lies 1 from the centre along the normal, however the box is
  // turned.
  EXPECT_NEAR(glm::dot(hit.point - wall.transform().position(), face), 1.0f, 1e-5f) << "on the face";

  // The turned face meets the ray at about z = 5 - 1 / cos 30° = 3.85, beyond the limit of 3. The
  // same record is passed again, so a miss has to clear what the first hit left in it.
  EXPECT_FALSE(Physics::Raycast(world, {0, 0.5f, 0}, {0, 0, 1}, hit, 3.0f)) << "too short";
  EXPECT_EQ(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.point, Vec3(0.0f));
  EXPECT_EQ(hit.normal, Vec3(0.0f));
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.gameObject(), nullptr);
}

TEST_F(PhysicsQueries, ARayStartingInsideAColliderPassesOutOfIt) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> shape;
  };
  // Each shape encloses the origin and ends before z = 5, where the target's near face stands; the
  // capsule reaches furthest, to z = 2.
  const Case cases[] = {
      {"box", [](SceneObject& o) { o.AddComponent<BoxCollider>().SetSize({3, 3, 3}); }},
      {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().SetRadius(1.5f); }},
      {"capsule along z",
       [](SceneObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.SetRadius(1.0f);
         c.SetHeight(4.0f);
         c.SetDirection(2);
       }},
  };
  for (const Case& c : cases) {
    // A fresh scene per case keeps the shell of an earlier row out of the ray's way.
    Scene s;
    SceneObject& shell = s.world.CreateObject("shell");
    c.shape(shell);
    s.Box("target", {0, 0, 6}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(s.world, {0, 0, 0}, {0, 0, 1}, hit)) << c.name;
    EXPECT_EQ(hit.gameObject()->name, "target") << c.name;
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f) << c.name;
    // From outside, the same shape is hit.
    ASSERT_TRUE(Physics::Raycast(s.world, {0, 0, -10}, {0, 0, 1}, hit)) << c.name;
    EXPECT_EQ(hit.gameObject(), &shell) << c.name;
  }
}

TEST_F(PhysicsQueries, MasksAndTriggerSwitches) {
  // Masks below find this layer by name while the player box is given the number 8, so both must
  // mean the same layer.
  Layers::Define(8, "Player");
  SceneObject& ignored = Box("ignored", {0, 0, 2}, {1, 1, 1});
  ignored.layer = Layers::kIgnoreRaycast;
  SceneObject& zone = Box("zone", {0, 0, 4}, {1, 1, 1}, true);
  SceneObject& player = Box("player", {0, 0, 6}, {1, 1, 1});
  player.layer = 8;
  Box("wall", {0, 0, 8}, {1, 1, 1});
  struct Case {
    const char* name;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    bool global;
    const char* expected;
  };
  // Each row expects the nearest box that its filters leave, from ignored at 2, zone at 4, player
  // at 6 and wall at 8. Removing Player alone would still leave the ignored box in front, hence
  // the intersection with the default mask.
  const Case cases[] = {
      {"default mask skips Ignore Raycast, triggers hit", LayerMask::DefaultRaycast(), QueryTriggerInteraction::UseGlobal,
       true, "zone"},
      {"every layer", LayerMask::Everything(), QueryTriggerInteraction::UseGlobal, true, "ignored"},
      {"triggers ignored by the query", LayerMask::DefaultRaycast(), QueryTriggerInteraction::Ignore, true, "player"},
      {"triggers off globally", LayerMask::DefaultRaycast(), QueryTriggerInteraction::UseGlobal, false, "player"},
      {"trigger forced on", LayerMask::DefaultRaycast(), QueryTriggerInteraction::Collide, false, "zone"},
      {"all but Player, no triggers", LayerMask::AllExcept("Player") & LayerMask::DefaultRaycast(),
       QueryTriggerInteraction::Ignore, true, "wall"},
      {"only Player", LayerMask::GetMask({"Player"}), QueryTriggerInteraction::UseGlobal, true, "player"},
  };
  for (const Case& c : cases) {
    // Set for every row because the world is shared; only rows with UseGlobal depend on it.
    physics().queriesHitTriggers = c.global;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, kInfiniteDistance, c.mask, c.triggers)) << c.name;
    EXPECT_EQ(hit.gameObject()->name, c.expected) << c.name;
    EXPECT_EQ(hit.collider->isTrigger(), &hit.collider->gameObject() == &zone) << c.name;
  }
}

TEST_F(PhysicsQueries, RaycastAllIsSortedAndLinecastStopsAtItsEnd) {
  // Created out of order, so sorting by distance can't be mistaken for creation order.
  Box("far", {0, 0, 9}, {1, 1, 1});
  Box("near", {0, 0, 3}, {1, 1, 1});
  Box("mid", {0, 0, 6}, {1, 1, 1}, true);
  const auto hits = Physics::RaycastAll(world, {0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject()->name, "near");
  EXPECT_EQ(hits[1].gameObject()->name, "mid");
  EXPECT_EQ(hits[2].gameObject()->name, "far");
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-5f);

  RaycastHit hit;
  // The near box begins at z = 2.5, half a unit past the end of this line.
  EXPECT_FALSE(Physics::Linecast(world, {0, 0, 0}, {0, 0, 2}, hit));
  ASSERT_TRUE(Physics::Linecast(world, {0, 0, 4}, {0, 0, 8}, hit));
  EXPECT_EQ(hit.gameObject()->name, "mid");
  EXPECT_TRUE(hit.collider->isTrigger());
  EXPECT_EQ(hit.normal, Vec3(0, 0, -1));
}

TEST_F(PhysicsQueries, SphereCastFindsTheFirstSurfaceTheSphereTouches) {
  Box("wall", {0, 0, 5}, {2, 2, 2});
  Box("start", {0, 0, 0}, {0.4f, 0.4f, 0.4f});  // overlapped at the start: passed through
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(world, {0, 0.3f, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "wall");
  // Distance is how far the sphere's centre travels: the wall's face is at z = 4 and the radius is
  // 0.5, giving 3.5, while the hit point lies on the face itself.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(Physics::SphereCast(world, {0, 0.3f, 0}, 0.5f, {0, 0, 1}, hit, 3.0f));
  EXPECT_FALSE(Physics::SphereCast(world, {0, 3, 0}, 0.5f, {0, 0, 1}, hit)) << "passes above";
}

TEST_F(PhysicsQueries, OverlapSphereListsTouchingCollidersInCreationOrder) {
  // The box's closest face is at x = 0.9, inside the radius of 1 although its centre is outside.
  // The ball likewise reaches in to z = 0.7.
  Box("c", {1.4f, 0, 0}, {1, 1, 1});
  SceneObject& a = Ball("a", {0, 0, 1.2f});
  Box("out", {3, 0, 0}, {1, 1, 1});
  Box("b", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
  a.GetComponent<Rigidbody>()->SetUseGravity(false);
  auto names = [&](QueryTriggerInteraction q) {
    std::vector<std::string> out;
    for (Collider* c : Physics::OverlapSphere(world, {0, 0, 0}, 1.0f, LayerMask::Everything(), q))
      out.push_back(c->gameObject().name);
    return out;
  };
  // The box b sits at the sphere's centre yet comes last, which rules out ordering by distance.
  EXPECT_EQ(names(QueryTriggerInteraction::UseGlobal), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(names(QueryTriggerInteraction::Ignore), (std::vector<std::string>{"c", "a"}));
}

}  // namespace
}  // namespace platform::physics_test
