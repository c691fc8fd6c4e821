#pragma once

#include "platform/math/math.hpp"

namespace platform {

// A limb in world space: the upper bone's joint (shoulder, hip), the lower one's (elbow, knee)
// and the end bone's (hand, foot), with the three bones' world rotations.
struct TwoBoneChain {
  Vec3 upper{0.0f}, lower{0.0f}, end{0.0f};
  Quat upperRotation = math::kIdentity, lowerRotation = math::kIdentity, endRotation = math::kIdentity;
};

// Turns the upper and lower bones so that the end reaches `goal`, keeping both bone lengths and
// the bend plane of the pose given (the middle joint stays on its side). A goal out of reach
// straightens the limb toward it; one nearer than the bones can fold leaves the end as near as
// they can. A straight limb bends toward `pole`. The end bone turns with the lower one.
void SolveTwoBone(TwoBoneChain& chain, Vec3 goal, Vec3 pole);

}  // namespace platform
