#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

class Ball;

// Turns the swipe offset into a camera-relative move direction and hands it, with the jump
// request, to the ball's mover every physics step.
class BallUserControl : public platform::Behaviour {
 public:
  static constexpr float kDeadZone = 80.0f;  // pixels; a swipe must be longer to count

  bool jump = false;  // one jump in the next physics step (set by jump pads)

  // The swipe subscriber: past the dead zone only the direction counts.
  void GetSwipe(platform::Vec2 swipe);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  platform::Ref<Ball> ball;
  platform::Ref<platform::Transform> cam;  // null when there was no main camera at creation
  platform::Vec3 camForward{0.0f};
  platform::Vec3 move{0.0f};
  float h = 0.0f;
  float v = 0.0f;
};
