#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class Image;
class Text;
class Transform;
}  // namespace platform

// The magnet power-up: the saved count, the button that spends one during play, the ten-second
// timer, and three more magnets for a rewarded video.
class MagnetBar : public platform::Behaviour {
 public:
  static platform::Ref<MagnetBar> Instance;

  platform::Ref<platform::Text> magnetCountText;  // the count outside play
  platform::Ref<platform::SceneObject> magnetButton;
  platform::Ref<platform::SceneObject> videoBtnMagnet;
  platform::Ref<platform::Text> magnetText;  // the count on the button
  platform::Ref<platform::Image> magnetTimeBar;
  platform::Ref<platform::SceneObject> magnetModel;

  void AddKey();
  void PopulateKeys();
  void SubtractKey();
  void OnGameStart();
  void ShowGetMagnetButton();
  void OnClickMagnetButton();
  void StartMagnet();
  void OnClickGetMagnetViaVideoAd();

  const platform::MethodTable* Methods() const override;
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void LeavePlay();

  bool startMagnet = false;
  // Between a launch and the level's end: a magnet running out elsewhere (the level-complete
  // panel, the menu, the chest room) must not put its button over those screens.
  bool inPlay = false;
};

// On the magnet object around the ball: pulls coin pickups that enter its volume.
class MagnetTrigger : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> coinCollectPosition;

  void OnTriggerEntered(platform::Collider& other) override;
};
