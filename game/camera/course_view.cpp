#include "game/camera/course_view.hpp"

#include <algorithm>

#include "game/level/course_path.hpp"
#include "game/state/level_spawner.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace math = platform::math;
using platform::Vec3;

void CourseView::OnLateFrame() {
  LevelSpawner* spawner = LevelSpawner::Instance.get();
  platform::SceneObject* level = spawner != nullptr ? spawner->currentLevelObject() : nullptr;
  const CoursePath* course = level != nullptr ? level->GetComponent<CoursePath>() : nullptr;
  if (!ball) return;
  const Vec3 pos = ball->position();
  if (course == nullptr || course->points.size() < 2) {
    // No course to look down: the rig looks at the ball.
    if (lookAt) lookAt->SetPosition(pos);
    return;
  }
  // A new level, or a ball put back on a checkpoint: find it anew on the whole line.
  const bool moved = !placed_ || level != level_.get() || math::Distance(pos, last_ball_) > 5.0f;
  if (level != level_.get()) {
    level_ = *level;
    path_ = course->WorldPoints();
  }
  const course::PathPoint at = moved ? course::NearestAnywhere(path_, pos) : course::Nearest(path_, segment_, pos);
  segment_ = at.segment;
  last_ball_ = pos;

  const Vec3 road = course::LookAhead(path_, at, ahead);
  const Vec3 toward = math::Flatten(road - pos);
  if (math::Magnitude(toward) > 1e-3f) {
    const float wanted = math::Atan2Deg(toward.x, toward.z);
    heading_ = moved ? wanted : heading_ + math::DeltaAngle(heading_, wanted) * math::Clamp01(turnRate * time().deltaTime());
  }
  placed_ = true;

  if (freeLook) freeLook->horizontalAxis.Value = heading_;
  if (lookAt) {
    // A ball high over a jump's gap is not looked down past: the aim stays near its height.
    Vec3 aimAt = math::Lerp(pos, road, aim);
    aimAt.y = std::max(aimAt.y, pos.y - maxDrop);
    lookAt->SetPosition(aimAt);
  }
  if (finishView) {
    const platform::Quat turn = math::FromYaw(heading_);
    const Vec3 eye = pos + math::Rotate(turn, finishOffset);
    const Vec3 target = pos + math::Rotate(turn, Vec3(0.0f, 0.0f, finishAim));
    finishView->SetPositionAndRotation(eye, math::LookRotation(target - eye));
  }
}
