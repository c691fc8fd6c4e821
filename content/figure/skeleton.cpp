/*
 * Holds the skeleton's one table of names, parents and rest offsets, and derives paths, the
 * animator's bone map and left-right pairs from it or from the enum order. Rows are looked up by
 * enum value, so table and enum must list bones in the same order, parents first. A change here
 * reaches the built figure, the limb solver and the clips together.
 */
#include "content/figure/skeleton.hpp"

namespace content::figure {

using platform::Vec3;

const std::array<BoneSpec, kBoneCount>& Skeleton() {
  // Offsets are from the parent joint, with left at -x and the arms hanging straight down. Hips
  // names itself as parent, so code walking upward must stop there.
  static const std::array<BoneSpec, kBoneCount> bones{{
      {"Hips", Bone::Hips, {0.0f, kHipsHeight, 0.0f}},
      {"Spine", Bone::Hips, {0.0f, 0.11f, 0.0f}},
      {"Chest", Bone::Spine, {0.0f, 0.19f, 0.0f}},
      {"Neck", Bone::Chest, {0.0f, 0.22f, 0.0f}},
      {"Head", Bone::Neck, {0.0f, 0.08f, 0.0f}},
      {"LeftUpperArm", Bone::Chest, {-0.205f, 0.17f, 0.0f}},
      {"LeftLowerArm", Bone::LeftUpperArm, {0.0f, -kUpperArmLength, 0.0f}},
      {"LeftHand", Bone::LeftLowerArm, {0.0f, -kLowerArmLength, 0.0f}},
      {"RightUpperArm", Bone::Chest, {0.205f, 0.17f, 0.0f}},
      {"RightLowerArm", Bone::RightUpperArm, {0.0f, -kUpperArmLength, 0.0f}},
      {"RightHand", Bone::RightLowerArm, {0.0f, -kLowerArmLength, 0.0f}},
      {"LeftUpperLeg", Bone::Hips, {-0.095f, -0.045f, 0.0f}},
      {"LeftLowerLeg", Bone::LeftUpperLeg, {0.0f, -kUpperLegLength, 0.0f}},
      {"LeftFoot", Bone::LeftLowerLeg, {0.0f, -kLowerLegLength, 0.0f}},
      {"RightUpperLeg", Bone::Hips, {0.095f, -0.045f, 0.0f}},
      {"RightLowerLeg", Bone::RightUpperLeg, {0.0f, -kUpperLegLength, 0.0f}},
      {"RightFoot", Bone::RightLowerLeg, {0.0f, -kLowerLegLength, 0.0f}},
  }};
  return bones;
}

const std::string& Path(Bone b) {
  // Built once on first use, so returned references stay valid between calls. LeftHand gives
  // "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand".
  static const std::array<std::string, kBoneCount> paths = [] {
    std::array<std::string, kBoneCount> out;
    for (std::size_t i = 0; i < kBoneCount; ++i) {
      const Bone bone = static_cast<Bone>(i);
      // Parents come before their children in the table.
      out[i] = bone == Bone::Hips ? std::string(Name(bone)) : out[Index(Parent(bone))] + "/" + Name(bone);
    }
    return out;
  }();
  return paths[Index(b)];
}

platform::HumanBoneMap BoneMap() {
  platform::HumanBoneMap map;
  // These paths are relative to the object carrying the animator, which must be the figure's root.
  for (std::size_t i = 0; i < kBoneCount; ++i) map[Human(static_cast<Bone>(i))] = Path(static_cast<Bone>(i));
  return map;
}

Bone Mirror(Bone b) {
  // Each limb is a consecutive run in the enum, the right one in the same order as the left, so
  // one offset serves the whole run: with three bones per arm, LeftHand moves up 3 to RightHand.
  constexpr std::size_t kArm = Index(Bone::RightUpperArm) - Index(Bone::LeftUpperArm);
  constexpr std::size_t kLeg = Index(Bone::RightUpperLeg) - Index(Bone::LeftUpperLeg);
  const std::size_t i = Index(b);
  if (i >= Index(Bone::LeftUpperArm) && i < Index(Bone::RightUpperArm)) return static_cast<Bone>(i + kArm);
  if (i >= Index(Bone::RightUpperArm) && i < Index(Bone::LeftUpperLeg)) return static_cast<Bone>(i - kArm);
  if (i >= Index(Bone::LeftUpperLeg) && i < Index(Bone::RightUpperLeg)) return static_cast<Bone>(i + kLeg);
  // Has no upper bound, so a bone added after the right leg would be taken for part of it.
  if (i >= Index(Bone::RightUpperLeg)) return static_cast<Bone>(i - kLeg);
  return b;
}

// Ordered from the body outward; Reach measures its two lengths from the second and third entries.
Limb Arm(Side s) {
  return s == Side::Left ? Limb{Bone::LeftUpperArm, Bone::LeftLowerArm, Bone::LeftHand}
                         : Limb{Bone::RightUpperArm, Bone::RightLowerArm, Bone::RightHand};
}

Limb Leg(Side s) {
  return s == Side::Left ? Limb{Bone::LeftUpperLeg, Bone::LeftLowerLeg, Bone::LeftFoot}
                         : Limb{Bone::RightUpperLeg, Bone::RightLowerLeg, Bone::RightFoot};
}

}  // namespace content::figure
