/*
 * Small scene helpers: two move their own object each frame, one swaps the sky, and one draws an
 * arc of debug spheres. The sky and arc helpers check their links first and skip the step when one
 * is missing. The arc comes from SlerpPoints, which hands out one point per call until SlerpySlerp
 * has drained it.
 */
#include "game/camera/scene_tools.hpp"

#include "platform/core/world.hpp"
#include "platform/render/gizmos.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/graphic.hpp"

namespace math = platform::math;
using platform::Vec3;

void CameraController::OnFrame() {
  // The angle comes from total time, not from summed steps, so the path does not depend on the
  // frame rate. One circle takes 18 seconds.
  const float yaw = 20.0f * time().time();
  transform().SetPosition(math::Rotate(math::FromYaw(yaw), Vec3(0.0f, 1.0f, -4.0f)));
  transform().LookAt(math::kZero3, math::kUp);
}

void RotateController::OnFrame() {
  transform().Rotate(Vec3(45.0f, 30.0f, 20.0f) * time().deltaTime(), platform::Space::Self);
}

void SkyboxController::Switch() {
  if (!links_.Check(*this, {{"originalCubemap", originalCubemap != nullptr},
                            {"blurredCubemap", blurredCubemap != nullptr},
                            {"reflectionProbe", static_cast<bool>(reflectionProbe)},
                            {"switchButtonText", static_cast<bool>(switchButtonText)}}))
    return;
  // The sky and the label are chosen by the state before the flip: from false, the blurred sky
  // goes on and blurred becomes true.
  const bool was_blurred = blurred;
  blurred = !blurred;
  platform::RenderSettings::Of(world()).skybox = was_blurred ? originalCubemap : blurredCubemap;
  switchButtonText->text = was_blurred ? "Original cubemap" : "Blurred cubemap";
  // Rendered after the sky is replaced, so that the probe captures the new one.
  reflectionProbe->RenderProbe();
}

const platform::MethodTable* SkyboxController::Methods() const {
  static const platform::MethodTable table{{"Switch", platform::Bind(&SkyboxController::Switch)}};
  return &table;
}

// The bound in Next lies one step past 1 so that the end point is included. A count of 4 gives 0,
// 0.25, 0.5, 0.75 and 1, five points. A count of 0 makes the step infinite and yields the start
// point alone.
SlerpPoints::SlerpPoints(Vec3 a, Vec3 b, Vec3 centre, int count)
    : a_(a), b_(b), centre_(centre), step_(1.0f / static_cast<float>(count)), ended_(count < 0) {}

bool SlerpPoints::Next(Vec3& point) {
  // A negative count steps away from the end and would never reach it.
  if (ended_ || !(i_ < 1.0f + step_)) return false;
  point = math::Slerp(a_, b_, i_) + centre_;
  i_ += step_;
  return true;
}

SlerpPoints SlerpySlerp::EvaluateSlerpPoints(Vec3 start, Vec3 end, Vec3 /*center*/, int count) const {
  // Slerp turns about the origin, so both ends are made relative to `centere`, and Next adds it
  // back.
  return SlerpPoints(start - centere, end - centere, centere, count);
}

void SlerpySlerp::OnDrawGizmos() {
  if (!links_.Check(*this, {{"_start", static_cast<bool>(_start)},
                            {"_center", static_cast<bool>(_center)},
                            {"_end", static_cast<bool>(_end)}}))
    return;
  SlerpPoints points = EvaluateSlerpPoints(_start->position(), _end->position(), _center->position(), _count);
  for (Vec3 p; points.Next(p);) platform::Gizmos::DrawSphere(p, 0.1f);
  // Set after the loop, so the arc is drawn in whatever colour was current before.
  platform::Gizmos::color = platform::Color{1.0f, 0.0f, 0.0f, 1.0f};
  platform::Gizmos::DrawSphere(_center->position(), radiusCircle);
}
