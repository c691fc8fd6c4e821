/*
 * Runs the course as a state machine: each Axes() call reads the character, and the platform or
 * hammer where the phase needs it, picks a target on the ground and turns the offset to it into
 * two clamped axis values. A phase change mostly shows in the next call, since the target is
 * already chosen. The constructor finds the objects Axes() dereferences, so ready() must hold
 * first.
 */
#include "app/course_pilot.hpp"

#include <algorithm>
#include <cmath>

#include "content/obstacles/obstacles.hpp"

namespace obs = content::obstacles;
using platform::Vec3;

namespace {

constexpr float kRestDistance = 0.06f;  // the platform's arrival distance and a little more
constexpr float kHeadReach = 3.9f;      // from the hammer's pivot to its head

float Steer(float d, float gain) { return std::clamp(d * gain, -1.0f, 1.0f); }

bool RestsAt(const Tinplate::MovablePlatform& lane, const platform::Transform& end) {
  // Standing still is not enough, as the platform may be resting at its other end.
  return lane.velocity() == Vec3(0.0f) &&
         platform::math::Distance(lane.transform().position(), end.position()) <= kRestDistance;
}

}  // namespace

CoursePilot::CoursePilot(platform::World& world) {
  character_ = world.FindObjectOfType<Tinplate::Character>();
  for (auto* p : world.FindObjectsOfType<Tinplate::MovablePlatform>())
    if (std::abs(p->transform().position().x - obs::kPlatformLaneX) < 0.1f) lane_ = p;
  hammer_ = world.Find("Swinging Hammer");
}

bool CoursePilot::ready() const { return character_ && lane_ && hammer_; }

bool CoursePilot::LaneRestsAtA() const { return RestsAt(*lane_, *lane_->pointA); }
bool CoursePilot::LaneRestsAtB() const { return RestsAt(*lane_, *lane_->pointB); }

platform::Vec2 CoursePilot::Axes() {
  const Vec3 p = character_->transform().position();
  float tx = p.x, tz = p.z, gain = 2.0f;
  bool hold = false;
  switch (phase_) {
    case Phase::ToEdge:
      tx = obs::kPlatformLaneX, tz = obs::kGapNear - 0.8f;
      if (std::abs(p.x - tx) < 0.15f && std::abs(p.z - tz) < 0.15f) phase_ = Phase::WaitBoard;
      break;
    case Phase::WaitBoard:
      hold = true;
      if (LaneRestsAtA()) phase_ = Phase::Board;
      break;
    case Phase::Board:
    case Phase::Ride: {
      const Vec3 deck = lane_->transform().position();
      tx = deck.x, tz = deck.z;
      // Not an else: a platform already resting at B takes Board through Ride to Cross in one
      // call.
      if (phase_ == Phase::Board && std::abs(p.z - deck.z) < 0.3f) phase_ = Phase::Ride;
      if (phase_ == Phase::Ride && LaneRestsAtB()) phase_ = Phase::Cross;
      break;
    }
    case Phase::Cross:
      tx = 0.0f, tz = obs::kHammerZ - 2.2f;
      if (p.z > tz - 0.2f) phase_ = Phase::WaitHammer;
      break;
    case Phase::WaitHammer: {
      tx = 0.0f, tz = obs::kHammerZ - 2.2f;
      // Go as the head passes the middle on its way to the side away from the walkway.
      const float head = (hammer_->transform().rotation() * Vec3(0.0f, -kHeadReach, 0.0f)).x;
      // Needs a positive sample first, so the initial 0 cannot trigger it: 0.4 then -0.1 goes,
      // -0.1 then 0.4 waits.
      if (last_head_x_ > 0.0f && head <= 0.0f) phase_ = Phase::PastHammer;
      last_head_x_ = head;
      break;
    }
    case Phase::PastHammer:
      tx = obs::kWalkwayX, tz = obs::kPitNear - 0.5f;
      // intoPit is read only here, so setting it later changes nothing.
      if (p.z > tz - 0.3f) phase_ = intoPit ? Phase::OnDoor : Phase::Walkway;
      break;
    case Phase::Walkway:
      // The doubled gain corrects sideways drift at full deflection from 0.25 off the walkway's
      // line.
      tx = obs::kWalkwayX, tz = obs::kPitFar + 1.0f, gain = 4.0f;
      if (p.z > obs::kPitFar + 0.5f) phase_ = Phase::Goal;
      break;
    case Phase::Goal:
      tx = obs::kGoal.x, tz = obs::kGoal.z;
      break;
    case Phase::OnDoor:
      tx = 0.0f, tz = obs::kPitNear + 2.0f;
      break;
  }
  if (hold) return platform::Vec2(0.0f);
  return {Steer(tx - p.x, gain), Steer(tz - p.z, 2.0f)};
}
