/*
 * Runs rigid bodies through fixed steps and checks motion against closed-form results or against
 * bounds where friction and contacts take part. Calls on a body, such as forces, velocities or
 * transform writes, take effect when the world is next stepped, after which the pose can be read
 * from both the body and its transform. The fixture's helpers make the usual objects: Ball comes
 * with a Rigidbody, while Box has none and acts as a static collider until one is added. Tests
 * with several variants build a separate World for each, so no state leaks between them.
 */
#include <cmath>

#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::physics_test {
namespace {

using PhysicsBody = PhysicsFixture;

TEST_F(PhysicsBody, ForceModesScaleByMassOrNot) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // velocity after one step from a push of 2 along x
  };
  // Impulse and Force divide by the mass, the other modes ignore it. Force and Acceleration are
  // also multiplied by the step time. A push of 2 on mass 4 thus gives 0.5 as an impulse but 0.5 *
  // kDt as a force.
  const Case cases[] = {
      {ForceMode::Impulse, 1, 2.0f},        {ForceMode::Impulse, 4, 0.5f},
      {ForceMode::VelocityChange, 4, 2.0f}, {ForceMode::Acceleration, 1, 2.0f * kDt},
      {ForceMode::Acceleration, 4, 2.0f * kDt}, {ForceMode::Force, 4, 2.0f / 4 * kDt},
  };
  for (const Case& c : cases) {
    World w;
    SceneObject& o = w.CreateObject("body");
    auto& rb = o.AddComponent<Rigidbody>();
    o.AddComponent<SphereCollider>();
    rb.SetMass(c.mass);
    rb.SetUseGravity(false);
    w.Step(kDt);  // in play
    rb.AddForce({2, 0, 0}, c.mode);
    w.Step(kDt);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
    // The position advances with the velocity already updated in this step, so a body starting at
    // rest moves by the full new velocity times kDt.
    EXPECT_NEAR(o.transform().position().x, c.expected * kDt, 1e-5f) << "pose written back";
  }
}

TEST_F(PhysicsBody, DragDampsVelocityByTheGameEngineLaw) {
  SceneObject& o = world.CreateObject("body");
  auto& rb = o.AddComponent<Rigidbody>();
  o.AddComponent<SphereCollider>();
  rb.SetUseGravity(false);
  rb.drag = 2.0f;
  rb.angularDrag = 1.0f;
  rb.SetVelocity({10, 0, 0});
  rb.SetAngularVelocity({0, 5, 0});
  const int n = 25;
  Steps(n);
  // Each step divides the velocity by 1 + drag * dt, which after n steps gives the power below; an
  // exponential decay would differ measurably.
  EXPECT_NEAR(rb.velocity().x, 10.0f / std::pow(1.0f + 2.0f * kDt, n), 1e-4f);
  EXPECT_NEAR(rb.angularVelocity().y, 5.0f / std::pow(1.0f + 1.0f * kDt, n), 1e-4f);
}

TEST_F(PhysicsBody, FallsUnderGlobalGravityUnlessOptedOutOrKinematic) {
  EXPECT_EQ(Physics::gravity(world), Vec3(0, -9.81f, 0));
  Physics::SetGravity(world, {0, -5, 0});
  auto& free = *Ball("free", {0, 10, 0}).GetComponent<Rigidbody>();
  auto& floating = *Ball("floating", {5, 10, 0}).GetComponent<Rigidbody>();
  auto& kinematic = *Ball("kinematic", {10, 10, 0}).GetComponent<Rigidbody>();
  floating.SetUseGravity(false);
  kinematic.SetIsKinematic(true);
  const int n = 50;
  Steps(n);
  // Semi-implicit Euler: v_k = k·g·dt, so y drops by g·dt²·n(n+1)/2.
  EXPECT_NEAR(free.position().y, 10.0f - 5.0f * kDt * kDt * n * (n + 1) / 2.0f, 1e-3f);
  EXPECT_NEAR(free.velocity().y, -5.0f * kDt * n, 1e-4f);
  // Exact equality is meant: a body without gravity must not drift by even a rounding error.
  EXPECT_EQ(floating.position().y, 10.0f);
  EXPECT_EQ(kinematic.position().y, 10.0f);
}

TEST_F(PhysicsBody, TorqueSpinsUpToTheAngularCapAndRollsOnAFloor) {
  Box("floor", {0, -0.5f, 0}, {200, 1, 200});
  SceneObject& ball = Ball("ball", {0, 0.5f, 0});
  auto& rb = *ball.GetComponent<Rigidbody>();
  rb.maxAngularVelocity = 25.0f;
  float peak = 0;
  for (int i = 0; i < 250; ++i) {
    // A torque lasts for one step, so it is applied anew in each.
    rb.AddTorque({50, 0, 0});
    world.Step(kDt);
    peak = std::max(peak, math::Magnitude(rb.angularVelocity()));
  }
  EXPECT_LE(peak, 25.0f + 1e-3f);
  // The lower bound shows that the spin really reached the cap, without which the upper bound
  // would prove little.
  EXPECT_GT(peak, 24.0f);
  // Spinning about +x rolls the ball along +z at about ω·r.
  EXPECT_GT(ball.transform().position().z, 5.0f);
  // Rolling without slip at 25 rad/s on a radius of 0.5 gives 12.5 m/s; the margin of 1 leaves
  // room for some slip.
  EXPECT_NEAR(rb.velocity().z, 25.0f * 0.5f, 1.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsBody, ConstraintsFreezeChosenAxes) {
  SceneObject& o = Ball("body", {0, 5, 0});
  auto& rb = *o.GetComponent<Rigidbody>();
  rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb.AddForce({3, 0, 0}, ForceMode::VelocityChange);
  rb.AddTorque({0, 0, 10}, ForceMode::Impulse);
  Steps(10);
  // Gravity is still on for this body, so a height of exactly 5 shows the frozen axis swallowing
  // it.
  EXPECT_EQ(o.transform().position().y, 5.0f);
  EXPECT_GT(o.transform().position().x, 0.5f);
  EXPECT_TRUE(math::Approximately(o.transform().rotation(), math::kIdentity));
}

// A box with its rotation frozen slides on the floor: the default friction slows it, a body
// with none keeps its speed (set before or after it joins the simulation).
TEST_F(PhysicsBody, ABodyWithoutFrictionSlidesOnAtItsSpeed) {
  Floor();
  float speeds[3] = {};
  for (int i = 0; i < 3; ++i) {
    // The sliders share one world and run one after another. Placed 3 apart and 1 wide, they never
    // touch, as they slide along z.
    SceneObject& o = Box("slider", {static_cast<float>(i) * 3.0f, 0.5f, 0}, {1, 1, 1});
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    if (i == 1) rb.SetFriction(0.0f);
    // These steps put the body into the simulation and let it rest on the floor, so the change for
    // the last slider reaches a live body.
    Steps(5);
    if (i == 2) rb.SetFriction(0.0f);
    rb.SetVelocity({0, 0, 2});
    Steps(10);
    speeds[i] = rb.velocity().z;
  }
  EXPECT_LT(speeds[0], 1.5f);
  EXPECT_NEAR(speeds[1], 2.0f, 1e-3f);
  EXPECT_NEAR(speeds[2], 2.0f, 1e-3f);
}

TEST_F(PhysicsBody, SleepingBodyStillTakesAForce) {
  Floor();
  SceneObject& ball = Ball("ball", {0, 0.5f, 0});
  auto& rb = *ball.GetComponent<Rigidbody>();
  // The loop is bounded so that a body that never sleeps fails the assertion below and does not
  // hang the test.
  for (int i = 0; i < 400 && !rb.IsSleeping(); ++i) world.Step(kDt);
  ASSERT_TRUE(rb.IsSleeping());
  // The force must both wake the body and act in the same step; waking it without applying the
  // push would leave the velocity near zero.
  rb.AddForce({0, 0, 200});
  world.Step(kDt);
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_GT(rb.velocity().z, 1.0f);
}

TEST_F(PhysicsBody, TransformWritesReachPhysicsBeforeTheNextStep) {
  SceneObject& ball = Ball("ball", {0, 0, 0});
  auto& rb = *ball.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetVelocity({1, 0, 0});
  world.Step(kDt);
  // A dynamic body's transform write is a teleport that keeps the velocity.
  ball.transform().SetPosition({0, 3, 0});
  world.Step(kDt);
  EXPECT_NEAR(rb.position().y, 3.0f, 1e-6f);
  // The write put x back to 0, so one step at 1 m/s leaves exactly one step's travel.
  EXPECT_NEAR(rb.position().x, kDt, 1e-5f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);

  // A static collider moved by code (here a child of a moved parent) is found where it went.
  SceneObject& holder = world.CreateObject("holder");
  SceneObject& wall = Box("wall", {0, 0, 0}, {1, 1, 1});
  wall.transform().SetParent(&holder.transform());
  world.Step(kDt);
  // The wall's own local position stays the same; just its parent moves, so physics has to notice
  // the change in world pose.
  holder.transform().SetPosition({20, 0, 0});
  world.Step(kDt);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {20, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), &wall);
  EXPECT_FALSE(Physics::Raycast(world, {0, -1.5f, -5}, {0, 0, 1}, 10.0f));
}

TEST_F(PhysicsBody, KinematicMovesCarryRestingBodies) {
  struct Case {
    const char* name;
    bool by_transform;
  };
  for (const Case c : {Case{"MovePosition", false}, Case{"transform write", true}}) {
    World w;
    SceneObject& platform = w.CreateObject("platform");
    auto& prb = platform.AddComponent<Rigidbody>();
    prb.SetIsKinematic(true);
    platform.AddComponent<BoxCollider>().SetSize({6, 1, 6});
    SceneObject& ball = w.CreateObject("box");
    ball.transform().SetPosition({0, 1.0f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<BoxCollider>();
    // The box starts at its resting height, half of each box making 1.0, and these steps let the
    // contact form before the platform moves.
    for (int i = 0; i < 30; ++i) w.Step(kDt);  // settle
    const float speed = 1.0f;
    for (int i = 1; i <= 50; ++i) {
      // Positions are computed from the step index and not accumulated, so the platform ends at
      // 1.0 without rounding drift.
      const Vec3 p{speed * kDt * static_cast<float>(i), 0, 0};
      if (c.by_transform) {
        platform.transform().SetPosition(p);
      } else {
        prb.MovePosition(p);
      }
      w.Step(kDt);
    }
    EXPECT_NEAR(platform.transform().position().x, 1.0f, 1e-5f) << c.name;
    // The box starts at rest and slips until friction brings it up to the platform's speed, so it
    // may lag behind. A platform that merely teleported would leave it near 0.
    EXPECT_GT(ball.transform().position().x, 0.6f) << c.name << ": friction carries the box";
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f) << c.name;
  }
}

TEST_F(PhysicsBody, ChildColliderIsPartOfTheBody) {
  SceneObject& body = world.CreateObject("body");
  body.transform().SetPosition({0, 5, 0});
  auto& rb = body.AddComponent<Rigidbody>();
  SceneObject& part = world.CreateObject("part", &body.transform());
  part.transform().SetLocalPosition({2, 0, 0});
  auto& sphere = part.AddComponent<SphereCollider>();
  Steps(10);
  EXPECT_EQ(sphere.attachedRigidbody(), &rb);
  EXPECT_LT(body.transform().position().y, 5.0f);  // it falls with the body
  RaycastHit hit;
  // The ray comes down at x = 2, where the child's sphere is and the body's own origin is not.
  ASSERT_TRUE(Physics::Raycast(world, {2, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.get(), &sphere);
  EXPECT_EQ(hit.rigidbody.get(), &rb);
  // A hit names the object that holds the body, even though the collider sits on the child.
  EXPECT_EQ(hit.gameObject(), &body);
  EXPECT_NEAR(hit.point.y, body.transform().position().y + 0.5f, 1e-4f);
}

TEST_F(PhysicsBody, SameInputsGiveTheSameRun) {
  auto run = [] {
    World w;
    SceneObject& floor = w.CreateObject("floor");
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 8; ++i) {
      SceneObject& o = w.CreateObject("ball");
      // The small sideways offsets stop the balls from stacking in a perfect column, so they knock
      // each other about and any difference in contact order would grow.
      o.transform().SetPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
      bodies.push_back(&o.AddComponent<Rigidbody>());
      o.AddComponent<SphereCollider>();
    }
    for (int i = 0; i < 120; ++i) w.Step(kDt);
    std::vector<float> out;
    for (Rigidbody* rb : bodies)
      for (float v : {rb->position().x, rb->position().y, rb->position().z}) out.push_back(v);
    return out;
  };
  // The floats are compared exactly: two fresh worlds in one process must agree to the last bit,
  // not just closely.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace platform::physics_test
