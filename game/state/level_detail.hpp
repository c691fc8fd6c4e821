#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/transform.hpp"

// On the root of every level template: hands the level's points to GameController and asks for
// the ball; saves the progress when the app quits.
class LevelDetail : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> SpawnPoint;
  platform::Ref<platform::Transform> FinishPoint;
  platform::Ref<platform::Transform> skipPosition;

  void OnFirstFrame() override;
  void OnQuitting() override;
};
