#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/animation/humanoid.hpp"
#include "platform/math/math.hpp"

// The humanoid figure's skeleton as data: its fifteen bones, their parents and rest offsets. The
// figure stands about 1.8 m tall with its origin between the feet, facing +z, right along +x.
// At rest every bone's local rotation is the identity: legs and arms hang straight down, the
// spine and neck point up, so a pose is a set of rotations away from that stance.
namespace content::figure {

enum class Bone : std::uint8_t {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};
inline constexpr std::size_t kBoneCount = 17;
inline constexpr std::size_t Index(Bone b) { return static_cast<std::size_t>(b); }

// The bones are the humanoid bones, in the same order.
static_assert(kBoneCount == platform::kHumanBoneCount);
inline platform::HumanBodyBones Human(Bone b) { return static_cast<platform::HumanBodyBones>(b); }
// The humanoid bone map of a figure built by BuildFigure.
platform::HumanBoneMap BoneMap();

enum class Side : std::uint8_t { Left, Right };

struct BoneSpec {
  const char* name;
  Bone parent;          // the hips' own parent is the figure's root (itself here)
  platform::Vec3 rest;  // local position under the parent
};

const std::array<BoneSpec, kBoneCount>& Skeleton();
inline const char* Name(Bone b) { return Skeleton()[Index(b)].name; }
inline Bone Parent(Bone b) { return Skeleton()[Index(b)].parent; }
// The path below the figure's root, "Hips/Spine/Chest/LeftUpperArm".
const std::string& Path(Bone b);
// The same bone on the other side; the middle bones are their own mirror.
Bone Mirror(Bone b);
// Bones of a limb: upper, lower, end.
struct Limb {
  Bone upper, lower, end;
};
Limb Arm(Side s);
Limb Leg(Side s);

// Measures of the rig, in metres. The ankle stands above the floor by kAnkleHeight with the sole
// flat; the hip joints sit kHipWidth either side of the hips bone.
inline constexpr float kAnkleHeight = 0.08f;
inline constexpr float kHipsHeight = 0.955f;
inline constexpr float kUpperLegLength = 0.42f;
inline constexpr float kLowerLegLength = 0.41f;
inline constexpr float kUpperArmLength = 0.28f;
inline constexpr float kLowerArmLength = 0.25f;
inline constexpr float kHandLength = 0.09f;  // wrist to the middle of the palm
inline constexpr float kHeight = 1.8f;       // to the top of the head

}  // namespace content::figure
