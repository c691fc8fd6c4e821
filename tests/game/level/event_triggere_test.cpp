/*
 * Drives an EventTriggere in a small world and compares the event names it appends to `fired` with
 * the expected order. The fixture wires each of the relay's events to the same recorder, and
 * DropBall supplies the falling body that touches it. Stepping the world then delivers first the
 * life cycle events and later the contacts, of which only the first by a tagged body may fire.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/event_triggere.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

using platform::SceneObject;
using platform::Vec3;

// A relay whose every event writes its name into `fired`.
class EventTriggereTest : public ::testing::Test {
 protected:
  EventTriggere& MakeRelay(Vec3 at, bool trigger, bool solid) {
    // The scope holds back the relay's first run points until this function returns, so the calls
    // added below are already in place when Awake and Enable fire.
    platform::World::ConstructionScope scope(world);
    SceneObject& o = world.CreateObject("Relay");
    o.transform().SetPosition(at);
    if (solid) o.AddComponent<platform::BoxCollider>().SetSize({4.0f, 1.0f, 4.0f});
    if (trigger) {
      auto& volume = o.AddComponent<platform::BoxCollider>();
      volume.SetIsTrigger(true);
      volume.SetSize({4.0f, 4.0f, 4.0f});
    }
    auto& relay = o.AddComponent<EventTriggere>();
    auto record = [&](platform::WiredEvent& e, const char* name) {
      e.AddCall(o, [this, name] { fired.emplace_back(name); });
    };
    record(relay.OnAwake, "Awake");
    record(relay.OnStart, "Start");
    record(relay.OnEnableEvent, "Enable");
    record(relay.EnableWithDelay, "Delayed");
    record(relay.OnDisableEvent, "Disable");
    record(relay.OnCollision, "Collision");
    record(relay.OnTrigger, "Trigger");
    return relay;
  }

  // A falling body tagged "Player" whose sphere sits on an untagged child.
  SceneObject& DropBall(Vec3 at) {
    platform::World::ConstructionScope scope(world);
    SceneObject& ball = world.CreateObject("Ball");
    ball.tag = "Player";
    ball.transform().SetPosition(at);
    ball.AddComponent<platform::Rigidbody>();
    // Contacts therefore report a collider whose own object is untagged; the tag sits on the
    // object that carries the body.
    world.CreateObject("Shell", &ball.transform()).AddComponent<platform::SphereCollider>();
    return ball;
  }

  // Leaves out the life cycle names but keeps order and duplicates, so a touch that fired twice
  // would show up as two entries.
  std::vector<std::string> Touches() const {
    std::vector<std::string> out;
    for (const auto& f : fired)
      if (f == "Collision" || f == "Trigger") out.push_back(f);
    return out;
  }

  std::vector<std::string> fired;  // outlives the world, whose teardown fires OnDisableEvent
  platform::World world;
};

TEST_F(EventTriggereTest, FiresItsLifeCycleEventsInOrderWithTheDelayedOneAfterDelayTime) {
  EventTriggere& relay = MakeRelay({0, 0, 0}, false, false);
  EXPECT_EQ(fired, (std::vector<std::string>{"Awake", "Enable"}));
  // The relay keeps its default delay, which the two waits bracket: still pending after 0.06 s,
  // over by 0.12 s.
  world.StepFor(0.06f);
  EXPECT_EQ(fired, (std::vector<std::string>{"Awake", "Enable", "Start"}));
  world.StepFor(0.06f);
  EXPECT_EQ(fired.back(), "Delayed");
  relay.SetEnabled(false);
  EXPECT_EQ(fired.back(), "Disable");
}

TEST_F(EventTriggereTest, ATriggerEntryOfAChildColliderOfTheTaggedRootFiresOnTrigger) {
  MakeRelay({0, 0, 0}, true, false);
  DropBall({0, 5, 0});
  world.StepFor(1.5f);
  EXPECT_EQ(Touches(), (std::vector<std::string>{"Trigger"}));
}

// The trigger volume reaches higher than the solid top: the ball enters it first, then lands.
TEST_F(EventTriggereTest, WithATriggerAndASolidColliderOnlyTheFirstTouchFires) {
  MakeRelay({0, 0, 0}, true, true);
  SceneObject& ball = DropBall({0, 5, 0});
  world.StepFor(1.5f);
  EXPECT_GT(ball.transform().position().y, 0.9f);  // resting on the solid top
  EXPECT_EQ(Touches(), (std::vector<std::string>{"Trigger"}));
}

TEST_F(EventTriggereTest, OnCollisionFiresForTheTaggedBallNotForAnUntaggedOneBeforeIt) {
  MakeRelay({0, 0, 0}, false, true);
  // The tag is replaced before the world steps again, so no contact ever sees this ball as
  // "Player".
  DropBall({-1.0f, 2.0f, 0.0f}).tag = "Untagged";
  world.StepFor(1.0f);
  EXPECT_TRUE(Touches().empty());
  // The untagged ball must not have used up the relay's single shot, or this one would record
  // nothing.
  DropBall({1.0f, 2.0f, 0.0f});
  world.StepFor(1.0f);
  EXPECT_EQ(Touches(), (std::vector<std::string>{"Collision"}));
}

}  // namespace
