/*
 * The event handlers and view methods only set flags; OnFrame reads them and moves the object one
 * step toward the chosen view. The methods set selection and return as opposites, while the finish
 * flag is separate and stays set until RefreshCamera. No flag is cleared on arrival, so the object
 * keeps following a view that moves.
 */
#include "game/camera/camera_animation.hpp"

#include "game/state/game_manager.hpp"
#include "platform/core/world.hpp"

void CameraAnimation::OnFirstFrame() {
  GameManager& hub = GameManager::Instance();
  hub.OnGameFinish.Add(*this, &CameraAnimation::OnLevelComplete);
  hub.RefreshStart.Add(*this, &CameraAnimation::RefreshCamera);
}

void CameraAnimation::OnFrame() {
  if (moveToBallSelectionPosition)
    MoveToBallSelectionPoint();
  else if (returnBackTo)
    MoveBackToPlayPoint();
  // Not part of the chain above: when the finish flag and another are both set, two steps run in
  // one frame, the finish step last.
  if (moveBallToFinishPoint) MoveToBallFinishPoint();
}

void CameraAnimation::OnLevelComplete() { moveBallToFinishPoint = true; }

void CameraAnimation::RefreshCamera() {
  moveBallToFinishPoint = false;
  moveToBallSelectionPosition = false;
  returnBackTo = true;
}

void CameraAnimation::MoveBallToSelectionScene() {
  moveToBallSelectionPosition = true;
  returnBackTo = false;
}

void CameraAnimation::MoveToPlayPoint() {
  moveToBallSelectionPosition = false;
  returnBackTo = true;
}

void CameraAnimation::MoveToBallSelectionPoint() {
  ApproachStep(ballSelectionPoint, "ballSelectionPoint", selectionLink_);
}
void CameraAnimation::MoveBackToPlayPoint() { ApproachStep(_transform, "_transform", playLink_); }
void CameraAnimation::MoveToBallFinishPoint() { ApproachStep(finishPoint, "finishPoint", finishLink_); }

void CameraAnimation::ApproachStep(const platform::Ref<platform::Transform>& view, const char* name,
                                   RequiredLinks& links) {
  if (!links.Check(*this, {{name, static_cast<bool>(view)}})) return;
  // Clamped so that a long frame lands on the view instead of overshooting: at speed 10, a frame
  // of 0.05 s covers half the remaining way, and one of 0.1 s or more covers all of it.
  const float t = platform::math::Clamp01(lerpSpeed * time().deltaTime());
  platform::Transform& self = transform();
  self.SetPositionAndRotation(platform::math::Lerp(self.position(), view->position(), t),
                              platform::math::Slerp(self.rotation(), view->rotation(), t));
}

const platform::MethodTable* CameraAnimation::Methods() const {
  static const platform::MethodTable table{
      {"OnLevelComplete", platform::Bind(&CameraAnimation::OnLevelComplete)},
      {"RefreshCamera", platform::Bind(&CameraAnimation::RefreshCamera)},
      {"MoveBallToSelectionScene", platform::Bind(&CameraAnimation::MoveBallToSelectionScene)},
      {"MoveToPlayPoint", platform::Bind(&CameraAnimation::MoveToPlayPoint)},
  };
  return &table;
}
