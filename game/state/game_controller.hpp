#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"

class BallSpawnController;

// Owns the ball at both ends of a level: places it on the start point, and glides it onto the
// finish point once the finish is reached.
class GameController : public platform::Behaviour {
 public:
  static platform::Ref<GameController> Instance;

  platform::Ref<platform::SceneObject> playerBall;  // carries the ball's body and BallSpawnController
  platform::Ref<platform::Transform> startPoint;    // the three points of the level in play
  platform::Ref<platform::Transform> finishPoint;
  platform::Ref<platform::Transform> skipPoint;

  // Stops the finish glide and respawns the ball on the start point.
  void SpawnBall();
  // Makes the ball kinematic and starts the finish glide.
  void LevelComplete();

  bool isGlidingToFinish() const { return moveBallToFinishPoint; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool moveBallToFinishPoint = false;
  platform::Ref<BallSpawnController> ballSpawn;
};
