#pragma once

#include <cmath>
#include <string>

#include "tests/platform/animation/animation_fixture.hpp"

namespace platform::animation_test {

using B = HumanBodyBones;

// A small humanoid of 15 bones under `root`, facing +z: hips 1 m up, arms hanging with the
// elbows a little back, legs with the knees a little forward (or both straight). With a
// clavicle, the left arm hangs from an unmapped, turned object below the chest. Returns its map.
inline HumanBoneMap BuildRig(World& world, Transform& root, bool straight_limbs = false, bool clavicle = false) {
  HumanBoneMap map;
  const float bend = straight_limbs ? 0.0f : 0.04f;
  auto add = [&](B bone, const std::string& parent, const std::string& name, Vec3 at) {
    Transform* up = parent.empty() ? &root : root.Find(parent);
    SceneObject& o = world.CreateObject(name, up);
    o.transform().SetLocalPosition(at);
    map[bone] = parent.empty() ? name : parent + "/" + name;
  };
  add(B::Hips, "", "Hips", {0.0f, 1.0f, 0.0f});
  add(B::Spine, "Hips", "Spine", {0.0f, 0.15f, 0.0f});
  add(B::Chest, "Hips/Spine", "Chest", {0.0f, 0.2f, 0.0f});
  add(B::Head, "Hips/Spine/Chest", "Head", {0.0f, 0.25f, 0.0f});
  for (const float side : {-1.0f, 1.0f}) {
    const bool left = side < 0.0f;
    const std::string s = left ? "L" : "R";
    const std::string chest = "Hips/Spine/Chest";
    std::string shoulder = chest;
    if (left && clavicle) {
      SceneObject& c = world.CreateObject("LClavicle", root.Find(chest));
      c.transform().SetLocalPosition({-0.1f, 0.1f, 0.0f});
      c.transform().SetLocalRotation(math::Euler(0.0f, 0.0f, 20.0f));
      shoulder = chest + "/LClavicle";
    }
    add(left ? B::LeftUpperArm : B::RightUpperArm, shoulder, s + "Arm", {0.2f * side, 0.15f, 0.0f});
    add(left ? B::LeftLowerArm : B::RightLowerArm, shoulder + "/" + s + "Arm", s + "Elbow", {0.0f, -0.3f, -bend});
    add(left ? B::LeftHand : B::RightHand, shoulder + "/" + s + "Arm/" + s + "Elbow", s + "Hand",
        {0.0f, -0.25f, bend});
    add(left ? B::LeftUpperLeg : B::RightUpperLeg, "Hips", s + "Leg", {0.1f * side, -0.05f, 0.0f});
    add(left ? B::LeftLowerLeg : B::RightLowerLeg, "Hips/" + s + "Leg", s + "Knee", {0.0f, -0.45f, bend});
    add(left ? B::LeftFoot : B::RightFoot, "Hips/" + s + "Leg/" + s + "Knee", s + "Foot", {0.0f, -0.45f, -bend});
  }
  return map;
}

struct HumanoidFixture : AnimatorFixture {
  void Rig(bool straight_limbs = false) { animator.SetBoneMap(BuildRig(world, rig.transform(), straight_limbs)); }
  Vec3 Bone(B b) const { return animator.GetBoneTransform(b)->position(); }
  // One state playing the clip, on a base layer with or without the IK pass.
  void PlayClip(std::shared_ptr<AnimationClip> clip, bool ik = false) {
    Use([&](AnimatorController& ac) {
      AnimatorLayer& base = ac.AddLayer("Base");
      base.ikPass = ik;
      base.states.push_back({.name = "S", .clip = clip});
    });
  }
};

inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace platform::animation_test
