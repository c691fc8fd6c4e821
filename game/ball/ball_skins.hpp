#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

// Shows the selected ball skin: one child object per skin, exactly one of them active.
class BallSkins : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::SceneObject>> ballSkins;  // in the shop's ball-card order

  void SetBallSkinInGamePlay();

  void OnFirstFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;
};
