/*
 * Assembles a figure as a tree of scene objects, one per bone, and hangs coloured primitives on
 * it. BuildFigure creates the bones in enum order and records their transforms in an array indexed
 * by Bone; Dress then reads that array to place the shapes, so it has to run after the last bone
 * exists. AddAnimator and FindBone work later from the root alone and find bones by path, which
 * ties them to the object names BuildFigure gives.
 */
#include "content/figure/figure.hpp"

#include <array>

#include "content/scene_parts.hpp"
#include "platform/render/mesh.hpp"

namespace content::figure {

using platform::PrimitiveType;
using platform::Vec3;
namespace math = platform::math;

namespace {

struct Paints {
  std::shared_ptr<platform::Material> skin, shirt, pants, shoes, cap, eyes, hair, soles;
};

Paints MakePaints(const Look& look) {
  auto paint = [&](const char* part, platform::Color c) { return Paint(look.name + "/" + part, c); };
  // Filled by position: this order must match the members of Paints. All eight share one type, so
  // a swapped pair would still compile and just colour the wrong parts.
  return {paint("Skin", look.skin), paint("Shirt", look.shirt), paint("Pants", look.pants), paint("Shoes", look.shoes),
          paint("Cap", look.cap),   paint("Eyes", look.eyes),   paint("Hair", look.hair),   paint("Soles", look.soles)};
}

// `at`, `size` and `euler` are local to the bone, so a shape follows its bone without further
// code.
platform::SceneObject& Part(platform::Transform& bone, PrimitiveType type, const std::shared_ptr<platform::Material>& m,
                            const char* name, Vec3 at, Vec3 size, Vec3 euler = Vec3(0.0f)) {
  platform::SceneObject& o = Shape(bone.gameObject().world(), &bone, type, m, name, at, size);
  o.transform().SetLocalEulerAngles(euler);
  return o;
}

// Sizes are whole extents: a sphere of size s spans s, a capsule spans s.x wide and 2 s.y tall.
void Dress(const std::array<platform::Transform*, kBoneCount>& bones, const Paints& p) {
  using S = PrimitiveType;
  auto& hips = *bones[Index(Bone::Hips)];
  Part(hips, S::Sphere, p.pants, "Pelvis", {0.0f, -0.02f, 0.0f}, {0.34f, 0.22f, 0.23f});
  Part(*bones[Index(Bone::Spine)], S::Sphere, p.shirt, "Belly", {0.0f, 0.07f, 0.0f}, {0.31f, 0.3f, 0.22f});
  auto& chest = *bones[Index(Bone::Chest)];
  Part(chest, S::Sphere, p.shirt, "Torso", {0.0f, 0.1f, 0.0f}, {0.38f, 0.37f, 0.25f});
  Part(*bones[Index(Bone::Neck)], S::Capsule, p.skin, "NeckSkin", {0.0f, 0.04f, 0.0f}, {0.09f, 0.06f, 0.09f});
  auto& head = *bones[Index(Bone::Head)];
  Part(head, S::Sphere, p.skin, "Face", {0.0f, 0.1f, 0.01f}, {0.31f, 0.31f, 0.3f});
  // A cap with its brim forward and a face under it: which way the figure looks reads at once.
  Part(head, S::Sphere, p.cap, "Cap", {0.0f, 0.16f, -0.005f}, {0.325f, 0.22f, 0.32f});
  // Before the tilt the brim reaches z = 0.13 + 0.1 = 0.23 while the face ends at 0.01 + 0.15 =
  // 0.16, so 0.07 sticks out. Negative pitch lifts the front edge.
  Part(head, S::Sphere, p.cap, "Brim", {0.0f, 0.195f, 0.13f}, {0.24f, 0.035f, 0.2f}, {-8.0f, 0.0f, 0.0f});
  // The face's surface at this x and y is near z = 0.149, so an eye centred at 0.148 is about half
  // sunk. Resizing the face means moving the eyes, nose and mouth too.
  for (float x : {-0.056f, 0.056f}) Part(head, S::Sphere, p.eyes, "Eye", {x, 0.115f, 0.148f}, {0.045f, 0.055f, 0.03f});
  Part(head, S::Sphere, p.hair, "Hair", {0.0f, 0.09f, -0.045f}, {0.3f, 0.24f, 0.25f});
  for (float x : {-0.152f, 0.152f}) Part(head, S::Sphere, p.skin, "Ear", {x, 0.095f, 0.0f}, {0.05f, 0.075f, 0.045f});
  Part(head, S::Sphere, p.skin, "Nose", {0.0f, 0.075f, 0.162f}, {0.05f, 0.045f, 0.05f});
  Part(head, S::Sphere, p.eyes, "Mouth", {0.0f, 0.03f, 0.145f}, {0.07f, 0.016f, 0.03f});
  for (Side side : {Side::Left, Side::Right}) {
    const float out = side == Side::Left ? -1.0f : 1.0f;
    const Limb arm = Arm(side);
    auto& upper_arm = *bones[Index(arm.upper)];
    Part(upper_arm, S::Sphere, p.shirt, "Shoulder", {0.0f, -0.01f, 0.0f}, {0.14f, 0.14f, 0.14f});
    // The capsule is 0.3 tall around -0.13, from 0.02 above the shoulder joint to 0.28 below it.
    Part(upper_arm, S::Capsule, p.shirt, "Sleeve", {0.0f, -0.13f, 0.0f}, {0.11f, 0.15f, 0.11f});
    Part(*bones[Index(arm.lower)], S::Capsule, p.skin, "Forearm", {0.0f, -0.12f, 0.0f}, {0.085f, 0.14f, 0.085f});
    auto& hand = *bones[Index(arm.end)];
    Part(hand, S::Sphere, p.skin, "Palm", {0.0f, -0.06f, 0.0f}, {0.085f, 0.12f, 0.1f});
    Part(hand, S::Sphere, p.skin, "Thumb", {-out * 0.005f, -0.04f, 0.05f}, {0.04f, 0.07f, 0.04f}, {-25.0f, 0.0f, 0.0f});
    const Limb leg = Leg(side);
    Part(*bones[Index(leg.upper)], S::Capsule, p.pants, "Thigh", {0.0f, -0.2f, 0.0f}, {0.17f, 0.23f, 0.17f});
    // Centred on the joint itself, so it fills the gap between thigh and shin at any bend.
    Part(*bones[Index(leg.lower)], S::Sphere, p.pants, "Knee", Vec3(0.0f), {0.145f, 0.145f, 0.145f});
    Part(*bones[Index(leg.lower)], S::Capsule, p.pants, "Shin", {0.0f, -0.19f, 0.0f}, {0.135f, 0.22f, 0.135f});
    auto& foot = *bones[Index(leg.end)];
    Part(foot, S::Sphere, p.shoes, "Shoe", {0.0f, -0.025f, 0.055f}, {0.13f, 0.11f, 0.28f});
    // The sole's underside is at -0.07 - 0.01 = -0.08, level with the shoe's lowest point at
    // -0.025 - 0.055. Ground contact depends on both.
    Part(foot, S::Cube, p.soles, "Sole", {0.0f, -0.07f, 0.055f}, {0.11f, 0.02f, 0.23f});
  }
}

}  // namespace

platform::SceneObject& BuildFigure(platform::World& world, platform::Transform* parent, const Look& look) {
  platform::SceneObject& root = world.CreateObject(look.name, parent);
  std::array<platform::Transform*, kBoneCount> bones{};
  for (std::size_t i = 0; i < kBoneCount; ++i) {
    const Bone b = static_cast<Bone>(i);
    // A parent must have a lower index than its children, or its entry here is still null. Hips is
    // listed as its own parent, so it is hung on the root instead.
    platform::Transform* up = b == Bone::Hips ? &root.transform() : bones[Index(Parent(b))];
    platform::SceneObject& bone = world.CreateObject(Name(b), up);
    bone.transform().SetLocalPosition(Skeleton()[i].rest);
    bones[i] = &bone.transform();
  }
  Dress(bones, MakePaints(look));
  return root;
}

platform::Animator& AddAnimator(platform::SceneObject& root,
                                std::shared_ptr<const platform::AnimatorController> controller) {
  platform::Animator& animator = root.AddComponent<platform::Animator>();
  animator.SetBoneMap(BoneMap());
  animator.SetController(std::move(controller));
  return animator;
}

// Paths start at "Hips" and leave out the root's own name, so any look name works.
platform::Transform* FindBone(platform::SceneObject& root, Bone bone) { return root.transform().Find(Path(bone)); }

}  // namespace content::figure
