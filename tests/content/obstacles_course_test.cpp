// The obstacle course played headless: an autopilot drives "Horizontal" and "Vertical" through
// the scripted input, reading the course as a player would, across to the goal; a run that
// stands on a trap door falls into the pit and comes back to the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/content.hpp"
#include "content/obstacles/obstacles.hpp"
#include "obstacles/character.hpp"
#include "obstacles/obstacles.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace {

namespace obs = content::obstacles;
using platform::SceneObject;
using platform::Vec3;

struct Course : ::testing::Test {
  platform::LogCapture log;
  platform::World world;
  platform::ScriptedInput& script =
      platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  Tinplate::Character* character = nullptr;
  Tinplate::MovablePlatform* lane = nullptr;
  SceneObject* hammer = nullptr;

  enum class Phase { ToEdge, WaitBoard, Board, Ride, Cross, WaitHammer, PastHammer, Walkway, Goal, OnDoor };
  Phase phase = Phase::ToEdge;
  float last_head_x = 0.0f;
  bool into_pit = false;

  Course() {
    world.random().Seed(5);
    content::RegisterAll();
    world.LoadScene(obs::kScene);
    character = world.FindObjectOfType<Tinplate::Character>();
    for (auto* p : world.FindObjectsOfType<Tinplate::MovablePlatform>())
      if (std::abs(p->transform().position().x - obs::kPlatformLaneX) < 0.1f) lane = p;
    hammer = world.Find("Swinging Hammer");
  }

  Vec3 at() const { return character->transform().position(); }
  float HeadX() const { return (hammer->transform().rotation() * Vec3(0, -3.9f, 0)).x; }
  bool LaneRestsAt(const platform::Ref<platform::Transform>& end) const {
    return lane->velocity() == Vec3(0.0f) &&
           platform::math::Distance(lane->transform().position(), end->position()) <= 0.06f;
  }
  static float Steer(float d, float gain = 2.0f) { return std::clamp(d * gain, -1.0f, 1.0f); }

  // The axes for the next frame, and the phase moved on.
  void Pilot() {
    const Vec3 p = at();
    float tx = p.x, tz = p.z;
    bool hold = false;
    switch (phase) {
      case Phase::ToEdge:
        tx = obs::kPlatformLaneX, tz = obs::kGapNear - 0.8f;
        if (std::abs(p.x - tx) < 0.15f && std::abs(p.z - tz) < 0.15f) phase = Phase::WaitBoard;
        break;
      case Phase::WaitBoard:
        hold = true;
        if (LaneRestsAt(lane->pointA)) phase = Phase::Board;
        break;
      case Phase::Board:
      case Phase::Ride: {
        const Vec3 deck = lane->transform().position();
        tx = deck.x, tz = deck.z;
        if (phase == Phase::Board && std::abs(p.z - deck.z) < 0.3f) phase = Phase::Ride;
        if (phase == Phase::Ride && LaneRestsAt(lane->pointB)) phase = Phase::Cross;
        break;
      }
      case Phase::Cross:
        tx = 0.0f, tz = obs::kHammerZ - 2.2f;
        if (p.z > tz - 0.2f) phase = Phase::WaitHammer;
        break;
      case Phase::WaitHammer: {
        tx = 0.0f, tz = obs::kHammerZ - 2.2f;
        // Go as the head passes the middle on its way to the far side from the walkway.
        const float head = HeadX();
        if (last_head_x > 0.0f && head <= 0.0f) phase = Phase::PastHammer;
        last_head_x = head;
        break;
      }
      case Phase::PastHammer:
        tx = obs::kWalkwayX, tz = obs::kPitNear - 0.5f;
        if (p.z > tz - 0.3f) phase = into_pit ? Phase::OnDoor : Phase::Walkway;
        break;
      case Phase::Walkway:
        tx = obs::kWalkwayX, tz = obs::kPitFar + 1.0f;
        if (p.z > obs::kPitFar + 0.5f) phase = Phase::Goal;
        break;
      case Phase::Goal:
        tx = obs::kGoal.x, tz = obs::kGoal.z;
        break;
      case Phase::OnDoor:
        tx = 0.0f, tz = obs::kPitNear + 2.0f;
        break;
    }
    const float gain = phase == Phase::Walkway ? 4.0f : 2.0f;
    const float h = hold ? 0.0f : Steer(tx - p.x, gain), v = hold ? 0.0f : Steer(tz - p.z);
    script.At(world.time().frameCount() + 1).Axis("Horizontal", h).Axis("Vertical", v);
  }
};

TEST_F(Course, AnAutomaticRunCrossesTheCourseToTheGoal) {
  ASSERT_NE(character, nullptr);
  ASSERT_NE(lane, nullptr);
  ASSERT_NE(hammer, nullptr);
  bool reached = false;
  int respawns = 0;
  float last_z = 0.0f;
  while (!reached && world.time().time() < 90.0f) {
    Pilot();
    world.Step(0.02f);
    if (at().z < last_z - 5.0f) ++respawns;
    last_z = at().z;
    reached = platform::math::Distance(at(), obs::kGoal) < 1.0f;
  }
  EXPECT_TRUE(reached) << "stopped at " << at().x << ", " << at().y << ", " << at().z << " in phase "
                       << static_cast<int>(phase) << " at " << world.time().time();
  EXPECT_EQ(respawns, 0);
  for (const auto& e : log.Texts(platform::LogLevel::Error)) ADD_FAILURE() << e;
}

TEST_F(Course, OneThatStandsOnATrapDoorFallsIntoThePitAndComesBackToTheStart) {
  into_pit = true;
  bool on_door = false, back = false;
  while (!back && world.time().time() < 90.0f) {
    Pilot();
    world.Step(0.02f);
    on_door = on_door || phase == Phase::OnDoor;
    back = on_door && platform::math::Distance(at(), obs::kStart) < 0.3f;
  }
  EXPECT_TRUE(on_door);
  EXPECT_TRUE(back) << "stopped at " << at().x << ", " << at().y << ", " << at().z;
}

}  // namespace
