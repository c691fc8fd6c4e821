#pragma once

#include "climbing/climb_controller.hpp"
#include "platform/core/behaviour.hpp"

namespace Climbing::test {

// Stands in for the climb-ledge action on the test rig, calling the climb as it does: the check while no climb runs, the update
// while one does, the IK from the animator's pass.
struct ClimbDriver : platform::Behaviour {
  ClimbController* climb = nullptr;
  bool running = false;
  void OnFrame() override { running = running ? climb->ClimbUpdate() : climb->ClimbCheck(); }
  void OnAnimatorIK(int layer) override { climb->onAnimatorIK(layer); }
};

}  // namespace Climbing::test
