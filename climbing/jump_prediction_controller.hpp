#pragma once

#include <span>
#include <vector>

#include "climbing/grab_points.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/math/math.hpp"

namespace Climbing {

class ThirdPersonController;

// Jumps from the edge the character stands at to a pole top or ground spot ahead, or to the
// ground straight ahead when no point qualifies: a parabola of fixed peak height flown in fixed
// time on the kinematic body. It has no run point of its own; the jump-prediction action calls
// CheckJump each frame and, each physics step while it runs, isMidPoint when no flight runs,
// else hasEndedJump then FollowParabola.
class JumpPredictionController : public platform::Behaviour {
 public:
  static std::span<const platform::ComponentRequirement> RequiredComponents();

  bool showDebug = false;
  float maxHeight = 1.5f;    // the arc's peak above the chord, and the most a target may rise
  float maxDistance = 5.0f;  // the longest chord
  static constexpr int accuracy = 50;  // samples of the drawn arc

  ThirdPersonController* controller = nullptr;  // the hub, found at the first frame
  platform::Ref<Point> curPoint;  // of the flight under way or the last arrival; none for the ground

  void CheckJump();
  bool SetParabola(platform::Vec3 start, platform::Vec3 end);
  static platform::Vec3 SampleParabola(platform::Vec3 start, platform::Vec3 end, float height, float t);
  void FollowParabola(float length);
  void hasEndedJump();
  bool isMidPoint();
  bool hasArrived() const { return !move; }

  // Read back by tests and the debug view.
  platform::Vec3 origin() const { return origin_; }
  platform::Vec3 target() const { return target_; }
  bool moving() const { return move; }
  float progress() const { return actualSpeed; }
  float standTime() const { return delay; }

  void OnFirstFrame() override;
  void OnDrawGizmos() override;

 private:
  // The set the character stands on: curPoint's, else the first point's of the set under its feet.
  const platform::Transform* ReferenceParent();
  bool JumpToPoint(Point& best);
  void JumpToGround(platform::Vec3 dir);
  void SetPredictedJump(bool on);
  float CapsuleRadius() const;
  // A drop from a pole point: steps the body off the pole's top and lets it fall as a jump.
  void DropOffPole();

  platform::Vec3 origin_{0.0f};
  platform::Vec3 target_{0.0f};
  bool move = false;
  float actualSpeed = 0.0f;
  bool newPoint = false;
  float delay = 0.0f;
  int standSteps = 0;  // the stand's wait counted in whole physics steps, free of float drift
  float turnSmoothVelocity = 0.0f;
};

}  // namespace Climbing
