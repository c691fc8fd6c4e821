#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

// A screen that replaces the game's view while its object is up (the bonus stage): on showing
// it hides the listed objects and turns off the listed behaviours (the level's screens, the
// game's camera); on hiding it gives back those it took, and only those.
class ScreenTakeOver : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::SceneObject>> hide;
  std::vector<platform::Ref<platform::Behaviour>> turnOff;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::vector<platform::Ref<platform::SceneObject>> hidden_;
  std::vector<platform::Ref<platform::Behaviour>> turnedOff_;
};

// Keeps a UI element over the screen point where `view` sees `target`: a label or a burst
// point that belongs to something in the world.
class ScreenAnchor : public platform::Behaviour {
 public:
  platform::Ref<platform::Camera> view;
  platform::Ref<platform::Transform> target;

  void OnFirstFrame() override { Place(); }
  void OnLateFrame() override { Place(); }

 private:
  void Place();
};
