/*
 * Checks which trigger and collision callbacks are sent, in what order and with what data. Listen
 * attaches a ContactLog that writes lines into a shared log, with the listening object first and
 * the other one last, as in "zone enter ball". A test builds a scene, steps it, and compares the
 * whole log where order matters or counts one line where it does not. Callbacks come from stepping
 * the world, but switching a collider off sends its exits as well, so the log can grow between
 * steps.
 */
#include "platform/core/log.hpp"
#include "tests/platform/physics/physics_fixture.hpp"

namespace platform::physics_test {
namespace {

using PhysicsEvents = PhysicsFixture;

TEST_F(PhysicsEvents, BallDroppedThroughATriggerEntersAndExitsOnce) {
  SceneObject& zone = Box("zone", {0, 0, 0}, {4, 1, 4}, true);
  SceneObject& ball = Ball("ball", {0, 3, 0}, 0.25f);
  Listen(zone);
  Listen(ball);
  // This second listener writes to the same log, so if it were called, the ball's lines would
  // appear twice and break the comparison.
  auto& deaf = ball.AddComponent<ContactLog>();  // disabled behaviours hear nothing
  deaf.log = &log;
  deaf.SetEnabled(false);
  Steps(100);
  // The fall below the zone proves that the ball passed through and that the exits are not just
  // due to a bounce.
  EXPECT_LT(ball.transform().position().y, -2.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"}));
}

TEST_F(PhysicsEvents, PairingRules) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    const char* entry;
    int count;
  };
  auto kinematic = [](Scene& f, const char* name, Vec3 from, bool trigger) -> SceneObject& {
    SceneObject& o = f.Box(name, from, {1, 1, 1}, trigger);
    o.AddComponent<Rigidbody>().SetIsKinematic(true);
    return o;
  };
  // The table maps which pairs report. A trigger pair needs a Rigidbody on at least one side,
  // kinematic or not; a collision needs one that is not kinematic. The ignore list overrides both.
  // Rows with a count of 0 place the shapes so that they do overlap or would meet, which makes the
  // silence meaningful.
  const Case cases[] = {
      {"a trigger sees a kinematic body",
       [&](Scene& f) {
         f.Listen(f.Box("zone", {0, 0, 0}, {2, 2, 2}, true));
         auto& rb = *kinematic(f, "mover", {5, 0, 0}, false).GetComponent<Rigidbody>();
         // The mover first spends two steps well outside the zone, so the entry is caused by
         // MovePosition and not by its starting place.
         f.Steps(2);
         rb.MovePosition({0, 0, 0});
       },
       "zone enter mover", 1},
      {"a trigger on a body meets a static trigger",
       [&](Scene& f) {
         f.Listen(f.Box("zone", {0, 0, 0}, {2, 2, 2}, true));
         kinematic(f, "mover", {5, 0, 0}, true).transform().SetPosition({0, 0, 0});
       },
       "zone enter mover", 1},
      {"two static triggers never meet",
       [&](Scene& f) {
         f.Listen(f.Box("zone", {0, 0, 0}, {2, 2, 2}, true));
         f.Box("other", {0.5f, 0, 0}, {2, 2, 2}, true);
       },
       "zone enter other", 0},
      {"a static trigger ignores a static box",
       [&](Scene& f) {
         f.Listen(f.Box("zone", {0, 0, 0}, {2, 2, 2}, true));
         f.Box("other", {0.5f, 0, 0}, {2, 2, 2});
       },
       "zone enter other", 0},
      {"a ball lands on a kinematic box",
       [&](Scene& f) {
         f.Listen(kinematic(f, "pad", {0, 0, 0}, false));
         f.Ball("ball", {0, 2, 0});
       },
       "pad hit ball", 1},
      {"a kinematic box on a static floor raises no collision",
       [&](Scene& f) {
         f.Listen(f.Floor());
         // The pad is 1 high and centred at 0.4, so it reaches 0.1 into the floor: the contact
         // exists, yet no callback may come of it.
         kinematic(f, "pad", {0, 0.4f, 0}, false);
       },
       "floor hit pad", 0},
      {"an ignored pair neither collides nor meets",
       [&](Scene& f) {
         SceneObject& floor = f.Floor();
         f.Listen(floor);
         SceneObject& ball = f.Ball("ball", {0, 2, 0});
         Physics::IgnoreCollision(*floor.GetComponent<Collider>(), *ball.GetComponent<Collider>());
       },
       "floor hit ball", 0},
      {"an ignored trigger pair never meets",
       [&](Scene& f) {
         SceneObject& zone = f.Box("zone", {0, 0, 0}, {4, 1, 4}, true);
         f.Listen(zone);
         SceneObject& ball = f.Ball("ball", {0, 2, 0}, 0.25f);
         Physics::IgnoreCollision(*zone.GetComponent<Collider>(), *ball.GetComponent<Collider>());
       },
       "zone enter ball", 0},
  };
  for (const Case& c : cases) {
    // Each row gets its own scene, since a shared log or leftover objects would spoil the counts.
    Scene f;
    c.build(f);
    f.Steps(50);
    EXPECT_EQ(f.Count(c.entry), c.count) << c.name;
  }
}

TEST_F(PhysicsEvents, IgnoringAPairInContactEndsItAndUnignoringRestoresIt) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball("ball", {0, 0.5f, 0});
  Listen(ball);
  Steps(5);
  Collider& a = *floor.GetComponent<Collider>();
  Collider& b = *ball.GetComponent<Collider>();
  Physics::IgnoreCollision(a, b);
  // The pair is unordered: ignored as (a, b), it must also be found as (b, a).
  EXPECT_TRUE(Physics::GetIgnoreCollision(b, a));
  Steps(3);
  EXPECT_EQ(log, (std::vector<std::string>{"ball hit floor", "ball leave floor"}));
  EXPECT_LT(ball.transform().position().y, 0.5f);
  // After three steps of free fall the ball has sunk just slightly into the floor, so lifting the
  // ignore finds the two still overlapping and reports a new hit.
  Physics::IgnoreCollision(a, b, false);
  Steps(3);
  EXPECT_EQ(Count("ball hit floor"), 2);
}

TEST_F(PhysicsEvents, DisablingAColliderInItsOwnCallbackEndsItsPairs) {
  // The ball lands inside two overlapping triggers in one step; the first one it meets switches
  // the ball's collider off from inside the callback.
  SceneObject& first = Box("first", {0, 10, 0}, {2, 2, 2}, true);
  SceneObject& second = Box("second", {0, 10, 0}, {2, 2, 2}, true);
  SceneObject& ball = Ball("ball", {0, 0, 0});
  ball.GetComponent<Rigidbody>()->SetUseGravity(false);
  Listen(second);
  Listen(ball);
  ContactLog& gate = Listen(first);
  // The gate switches off whatever collider it is handed, here the ball's, while the step is still
  // delivering events. Events still waiting for that collider must then be dropped.
  gate.on_trigger = [](Collider& other) { other.SetEnabled(false); };
  // One step with the ball far away makes the later move a real entry into both triggers at once.
  Steps(1);
  ball.transform().SetPosition({0, 10, 0});
  Steps(3);
  // The pair already announced ends with exits on both sides; the second trigger is never told
  // of an entry, so it gets no exit either.
  EXPECT_EQ(log, (std::vector<std::string>{"first enter ball", "ball enter first", "first exit ball",
                                           "ball exit first"}));
  // Nothing more while it stays off, and it meets both again once back on.
  Steps(3);
  ball.GetComponent<Collider>()->SetEnabled(true);
  // Without this reset, the first trigger would switch the ball off again on entry and the second
  // would again hear nothing.
  gate.on_trigger = nullptr;
  log.clear();
  Steps(1);
  EXPECT_EQ(Count("first enter ball"), 1);
  EXPECT_EQ(Count("second enter ball"), 1);
}

TEST_F(PhysicsEvents, DisablingTheFloorLetsTheBallGoWithAnExit) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball("ball", {0, 0.5f, 0});
  Listen(ball);
  Listen(floor);
  Steps(5);
  floor.GetComponent<Collider>()->SetEnabled(false);
  // No step runs between the switch-off and this check, so the exits must be sent from within
  // SetEnabled itself.
  EXPECT_EQ(log, (std::vector<std::string>{"floor hit ball", "ball hit floor", "floor leave ball", "ball leave floor"}));
  Steps(20);
  EXPECT_LT(ball.transform().position().y, 0.0f);
  // The exits already sent must not be repeated by the following steps.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(PhysicsEvents, ACollisionCarriesTheImpactSeenFromEachSide) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball("ball", {0, 2.5f, 0}, 0.5f, 2.0f);
  ContactLog& on_ball = Listen(ball);
  ContactLog& on_floor = Listen(floor);
  Steps(60);
  // A resting contact persists for many steps, yet each side records a single collision, for the
  // moment of impact.
  ASSERT_EQ(on_ball.collisions.size(), 1u);
  ASSERT_EQ(on_floor.collisions.size(), 1u);
  const Collision& c = on_ball.collisions[0];
  EXPECT_EQ(c.collider, floor.GetComponent<Collider>());
  // The floor has no Rigidbody, so the ball's record holds a collider and a transform but a null
  // body.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.transform, &floor.transform());
  ASSERT_GE(c.contactCount(), 1u);
  // The normal points towards the listener: up for the ball, down for the floor.
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  // Dropped 2 m: about 6.3 m/s at impact, stopped dead by the floor (no bounce).
  const float impact = std::sqrt(2.0f * 9.81f * 2.0f);
  // Relative velocity is the other side's minus the listener's own. For the ball that is 0 -
  // (-6.3), a positive y.
  EXPECT_NEAR(c.relativeVelocity.y, impact, 0.3f);
  // Stopping a mass of 2 from 6.26 m/s takes an impulse of about 12.5; ten percent is allowed for
  // the step in which contact is found.
  EXPECT_NEAR(c.impulse.y, 2.0f * impact, 0.1f * 2.0f * impact);
  const Collision& f = on_floor.collisions[0];
  EXPECT_EQ(f.gameObject, &ball);
  EXPECT_EQ(f.rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_NEAR(f.GetContact(0).normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(f.relativeVelocity.y, -impact, 0.3f);
  EXPECT_NEAR(f.impulse.y, -c.impulse.y, 1e-4f);
}

TEST_F(PhysicsEvents, ChildColliderEventsReachTheBodyObjectToo) {
  SceneObject& zone = Box("zone", {0, 0, 0}, {4, 1, 4}, true);
  SceneObject& body = world.CreateObject("body");
  body.transform().SetPosition({0, 3, 0});
  body.AddComponent<Rigidbody>();
  SceneObject& part = world.CreateObject("part", &body.transform());
  part.AddComponent<SphereCollider>().SetRadius(0.25f);
  Listen(zone);
  Listen(body);
  Listen(part);
  Steps(40);
  // The zone is told of the child that owns the collider, and just once, although the child and
  // the body object each hear of the zone.
  EXPECT_EQ(Count("zone enter part"), 1);
  EXPECT_EQ(Count("part enter zone"), 1);
  EXPECT_EQ(Count("body enter zone"), 1);
}

TEST_F(PhysicsEvents, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  class Thrower : public Behaviour {
   public:
    void OnTriggerEntered(Collider&) override { throw std::runtime_error("boom"); }
  };
  LogCapture capture;
  SceneObject& zone = Box("zone", {0, 0, 0}, {4, 1, 4}, true);
  // The throwing behaviour shares its object with the listener, so an exception that escaped the
  // dispatch could cost the listener its own call.
  zone.AddComponent<Thrower>();
  Listen(zone);
  Ball("ball", {0, 2, 0}, 0.25f);
  Steps(60);
  EXPECT_EQ(Count("zone enter ball"), 1);
  EXPECT_EQ(Count("zone exit ball"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1);
}

TEST_F(PhysicsEvents, DestroyingABallInsideATriggerTellsTheTrigger) {
  SceneObject& zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
  SceneObject& ball = Ball("ball", {0, 0, 0});
  ball.GetComponent<Rigidbody>()->SetUseGravity(false);
  Listen(zone);
  Steps(2);
  world.Destroy(ball);
  Steps(2);
  // The exit line still carries the ball's name, so the trigger can identify what left even though
  // its destruction was requested first.
  EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball", "zone exit ball"}));
}

}  // namespace
}  // namespace platform::physics_test

namespace platform {
namespace {

TEST(PhysicsTeardownTest, TheWorldsTeardownSendsNoExits) {
  struct Counter : Behaviour {
    int* exits = nullptr;
    void OnTriggerExited(Collider&) override { ++*exits; }
  };
  // The counter is declared outside the block because the behaviour keeps a raw pointer to it, and
  // a callback during teardown would still write through that pointer.
  int exits = 0;
  {
    World world;
    SceneObject& zone = world.CreateObject("Zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    SceneObject& ball = world.CreateObject("Ball");
    ball.AddComponent<Rigidbody>().SetUseGravity(false);
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Counter>().exits = &exits;
    world.StepFor(0.1f);  // the ball sits inside the zone
    // This separates the two phases: no exit has come while the world was running, so a count
    // above 0 after the block could come just from its destruction.
    ASSERT_EQ(exits, 0);
  }
  EXPECT_EQ(exits, 0);
}

}  // namespace
}  // namespace platform
