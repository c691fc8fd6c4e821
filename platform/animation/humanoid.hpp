#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/math/math.hpp"

namespace platform {

// The bones of a humanoid rig that an animator can address whatever the rig's own names.
enum class HumanBodyBones : std::uint8_t {
  Hips, Spine, Chest, Neck, Head,
  LeftUpperArm, LeftLowerArm, LeftHand,
  RightUpperArm, RightLowerArm, RightHand,
  LeftUpperLeg, LeftLowerLeg, LeftFoot,
  RightUpperLeg, RightLowerLeg, RightFoot,
  LastBone,  // the count, and "no bone"
};
inline constexpr std::size_t kHumanBoneCount = static_cast<std::size_t>(HumanBodyBones::LastBone);

// "LeftHand" and so on; "LastBone" for none.
inline const char* HumanBoneName(HumanBodyBones b) {
  static constexpr const char* kNames[] = {
      "Hips",         "Spine",        "Chest",         "Neck",          "Head",         "LeftUpperArm",
      "LeftLowerArm", "LeftHand",     "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
      "LeftLowerLeg", "LeftFoot",     "RightUpperLeg", "RightLowerLeg", "RightFoot",    "LastBone"};
  return kNames[static_cast<std::size_t>(b) <= kHumanBoneCount ? static_cast<std::size_t>(b) : kHumanBoneCount];
}

// Which object of the rig plays each humanoid bone: a path of names below the animator's object
// ("Hips/Spine/Chest"), empty where the rig has no such bone.
struct HumanBoneMap {
  std::array<std::string, kHumanBoneCount> paths;

  std::string& operator[](HumanBodyBones b) { return paths[static_cast<std::size_t>(b)]; }
  const std::string& operator[](HumanBodyBones b) const { return paths[static_cast<std::size_t>(b)]; }
};

// The four limbs that inverse kinematics can place.
enum class AvatarIKGoal : std::uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr std::size_t kIKGoalCount = 4;

// The parts that target matching can bring onto a target. Root is the animator's object, Body
// the hips.
enum class AvatarTarget : std::uint8_t { Root, Body, LeftFoot, RightFoot, LeftHand, RightHand };

struct MatchTargetWeightMask {
  Vec3 positionXYZWeight{1.0f, 1.0f, 1.0f};  // per world axis, 0..1
  float rotationWeight = 0.0f;                // 0..1
};

}  // namespace platform
