#pragma once

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"

namespace platform {
class Transform;
}

// Glides its object between the play, ball-selection and finish views.
class CameraAnimation : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> _transform;  // the play view
  platform::Ref<platform::Transform> ballSelectionPoint;
  platform::Ref<platform::Transform> finishPoint;
  float lerpSpeed = 10.0f;
  bool moveToBallSelectionPosition = false;
  bool returnBackTo = false;
  bool moveBallToFinishPoint = false;

  void OnLevelComplete();
  void RefreshCamera();
  void MoveBallToSelectionScene();
  void MoveToPlayPoint();
  void MoveToBallSelectionPoint();
  void MoveBackToPlayPoint();
  void MoveToBallFinishPoint();

  void OnFirstFrame() override;
  void OnFrame() override;
  const platform::MethodTable* Methods() const override;

 private:
  void ApproachStep(const platform::Ref<platform::Transform>& view, const char* name, RequiredLinks& links);
  // One per view: a missing view is reported once, whatever the other steps find.
  RequiredLinks playLink_;
  RequiredLinks selectionLink_;
  RequiredLinks finishLink_;
};
