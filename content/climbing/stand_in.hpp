#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/math/math.hpp"

namespace content::climbing {

// Stands in for the climbing character until it is built: falls from where it starts to the
// ground, lands, then walks round a circle facing where it goes. Moved in each frame, in game
// time, so every run is the same.
class StandInWalker final : public platform::Behaviour {
 public:
  float groundHeight = 0.0f;
  float gravity = -9.81f;
  platform::Vec3 circleCentre{0.0f};
  float circleRadius = 4.0f;
  float walkSpeed = 1.5f;  // metres per second

  bool landed() const { return landed_; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float fallSpeed_ = 0.0f;
  float angle_ = 0.0f;  // where on the circle, radians
  bool landed_ = false;
};

}  // namespace content::climbing
