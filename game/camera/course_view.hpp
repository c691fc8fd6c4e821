#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class FreeLookCamera;
class SceneObject;
class Transform;
}  // namespace platform

// Points the game's views down the course in play: turns the free-look rig's heading toward
// the road `ahead` metres on from the ball, sets the rig's look-at point part of the way there,
// and keeps the finish view behind and above the ball on the same line, so the glide at the
// finish stays on the ball. Reads the course from the current level's CoursePath.
class CourseView : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> ball;
  platform::Ref<platform::FreeLookCamera> freeLook;
  platform::Ref<platform::Transform> lookAt;
  platform::Ref<platform::Transform> finishView;
  float ahead = 12.0f;        // metres along the course
  float aim = 0.55f;          // of the way to the road ahead, where the rig looks
  float maxDrop = 1.0f;       // metres the look-at point may lie below the ball
  float turnRate = 6.0f;      // per second, of the heading's remaining turn
  platform::Vec3 finishOffset{0.0f, 3.8f, -6.0f};  // along the heading
  float finishAim = 6.0f;     // metres ahead of the ball

  void OnLateFrame() override;

 private:
  platform::Ref<platform::SceneObject> level_;
  std::vector<platform::Vec3> path_;
  std::size_t segment_ = 0;
  platform::Vec3 last_ball_{0.0f};
  float heading_ = 0.0f;
  bool placed_ = false;
};
