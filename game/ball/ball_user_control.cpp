/*
 * An event delivers swipes, each frame turns the latest into a direction, and physics steps reuse
 * that direction until the next frame.
 */
#include "game/ball/ball_user_control.hpp"

#include "game/ball/ball.hpp"
#include "game/ball/basic_swipe.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

void BallUserControl::OnCreated() {
  ball = GetComponent<Ball>();
  // Looked up once: a camera added later is not used.
  if (platform::Camera* main = platform::Camera::main(world())) {
    cam = main->transform();
  } else {
    platform::Log::Warning(
        "Warning: no main camera found. Ball needs a Camera tagged \"MainCamera\", for camera-relative controls.");
  }
}

void BallUserControl::OnFirstFrame() { BasicSwipe::OnSwipe.Add(*this, &BallUserControl::GetSwipe); }

void BallUserControl::GetSwipe(platform::Vec2 swipe) {
  // A swipe of (60, 50) is about 78 long and counts as none; (60, 60) is about 85 and passes.
  if (glm::length(swipe) > kDeadZone) {
    h = swipe.x;
    v = swipe.y;
  } else {
    h = 0.0f;
    v = 0.0f;
  }
}

void BallUserControl::OnFrame() {
  using platform::math::Normalize;
  if (cam) {
    const platform::Vec3 forward = cam->forward();
    // Flattened so that a camera tilted downward neither pushes the ball into the ground nor
    // weakens its forward part.
    camForward = Normalize(platform::Vec3(forward.x, 0.0f, forward.z));
    move = Normalize(v * camForward + h * cam->right());
  } else {
    move = Normalize(v * platform::math::kForward + h * platform::math::kRight);
  }
}

void BallUserControl::OnPhysicsStep() {
  ball->Move(move);
  ball->Jump(jump);
}
