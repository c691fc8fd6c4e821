// Frame cost of 50 humanoid rigs of 15 bones. Each is in a cross-fade between two locomotion
// states that blend two clips each by "Velocity" (rotation curves on 14 bones, the hips' position
// and root travel, with root motion on), and its IK pass sets all four limb goals at weight 1
// and the body position. The baseline is a plain loop on plain arrays that keeps the same clocks
// and fade, weighs the same motions, samples the same curves, composes the same bone transforms,
// moves the root and solves the same four two-bone chains; it has no transforms to write, no
// state machine and no run point to call.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/two_bone_ik.hpp"
#include "platform/core/world.hpp"

namespace {

using namespace platform;
using B = HumanBodyBones;

constexpr int kRigs = 50;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kVelocity = 1.3f;

struct BoneSpec {
  B bone;
  int parent;  // index into kBones, -1 for the rig's object
  Vec3 at;
};
// Hips, spine, head, then each arm and leg: 15 bones.
const std::array<BoneSpec, 15> kBones{{
    {B::Hips, -1, {0.0f, 1.0f, 0.0f}},
    {B::Spine, 0, {0.0f, 0.3f, 0.0f}},
    {B::Head, 1, {0.0f, 0.35f, 0.0f}},
    {B::LeftUpperArm, 1, {-0.2f, 0.25f, 0.0f}},
    {B::LeftLowerArm, 3, {0.0f, -0.3f, -0.04f}},
    {B::LeftHand, 4, {0.0f, -0.25f, 0.04f}},
    {B::RightUpperArm, 1, {0.2f, 0.25f, 0.0f}},
    {B::RightLowerArm, 6, {0.0f, -0.3f, -0.04f}},
    {B::RightHand, 7, {0.0f, -0.25f, 0.04f}},
    {B::LeftUpperLeg, 0, {-0.1f, -0.05f, 0.0f}},
    {B::LeftLowerLeg, 9, {0.0f, -0.45f, 0.04f}},
    {B::LeftFoot, 10, {0.0f, -0.45f, -0.04f}},
    {B::RightUpperLeg, 0, {0.1f, -0.05f, 0.0f}},
    {B::RightLowerLeg, 12, {0.0f, -0.45f, 0.04f}},
    {B::RightFoot, 13, {0.0f, -0.45f, -0.04f}},
}};
// Goal order: left foot, right foot, left hand, right hand; the upper bone's index in kBones.
constexpr std::array<int, 4> kLimbUpper{9, 12, 3, 6};

// A gait: each bone swings about x by `swing` degrees, the hips bob, the root travels `stride`.
std::shared_ptr<AnimationClip> Gait(const std::string& name, float swing, float stride, float length) {
  return AnimationClip::Make(name, [&](AnimationClip& c) {
    c.loop = true;
    c.length = length;
    for (std::size_t i = 1; i < kBones.size(); ++i) {
      const float s = swing * (i % 2 == 0 ? 1.0f : -1.0f);
      c.AddBoneRotation(kBones[i].bone, {{0.0f, {s, 0.0f, 2.0f}, KeyMode::Smooth},
                                         {0.5f * length, {-s, 0.0f, -2.0f}, KeyMode::Smooth},
                                         {length, {s, 0.0f, 2.0f}, KeyMode::Smooth}});
    }
    c.AddBonePosition(B::Hips, {{0.0f, {0.0f, 1.0f, 0.0f}, KeyMode::Smooth},
                                {0.25f * length, {0.0f, 0.96f, 0.0f}, KeyMode::Smooth},
                                {0.5f * length, {0.0f, 1.0f, 0.0f}, KeyMode::Smooth},
                                {0.75f * length, {0.0f, 0.96f, 0.0f}, KeyMode::Smooth},
                                {length, {0.0f, 1.0f, 0.0f}, KeyMode::Smooth}});
    c.AddRootCurve({{0.0f, {0.0f, 0.0f, 0.0f}}, {length, {0.0f, 0.0f, stride}}});
  });
}

struct Clips {
  // Walk blends the first two by "Velocity" (thresholds 0.5, 1.5), Run the last two (2, 4).
  std::array<std::shared_ptr<AnimationClip>, 4> gaits{Gait("walk slow", 15.0f, 0.6f, 1.2f),
                                                      Gait("walk fast", 25.0f, 1.2f, 1.0f),
                                                      Gait("run slow", 35.0f, 2.0f, 0.8f),
                                                      Gait("run fast", 45.0f, 3.0f, 0.7f)};
  std::array<float, 4> thresholds{0.5f, 1.5f, 2.0f, 4.0f};
};

// The IK pass of the benchmark: feet planted a little lower, hands reaching forward, the body
// lowered.
class Planter : public Behaviour {
 public:
  Animator* animator = nullptr;
  void OnAnimatorIK(int) override {
    Animator& a = *animator;
    for (const AvatarIKGoal g : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
      a.SetIKPosition(g, a.GetIKPosition(g) + Vec3(0.0f, -0.02f, 0.0f));
      a.SetIKPositionWeight(g, 1.0f);
    }
    for (const AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
      a.SetIKPosition(g, a.GetIKPosition(g) + Vec3(0.0f, 0.1f, 0.15f));
      a.SetIKPositionWeight(g, 1.0f);
    }
    a.SetBodyPosition(a.bodyPosition() + Vec3(0.0f, -0.03f, 0.0f));
  }
};

constexpr float kFade = 2000.0f;  // normalized: the rigs stay in the fade while measured

struct Scene {
  World world;
  Clips clips;
  std::vector<Animator*> animators;

  Scene() {
    auto controller = AnimatorController::Make("locomotion", [&](AnimatorController& ac) {
      ac.AddFloat("Velocity", kVelocity);
      AnimatorLayer& base = ac.AddLayer("Base");
      base.ikPass = true;
      for (int s = 0; s < 2; ++s)
        base.states.push_back({.name = s == 0 ? "Walk" : "Run",
                               .blend = {.parameter = "Velocity",
                                         .motions = {{.clip = clips.gaits[2 * s], .threshold = clips.thresholds[2 * s]},
                                                     {.clip = clips.gaits[2 * s + 1],
                                                      .threshold = clips.thresholds[2 * s + 1]}}}});
    });
    for (int r = 0; r < kRigs; ++r) {
      SceneObject& o = world.CreateObject("figure");
      o.transform().SetPosition({static_cast<float>(r), 0.0f, 0.0f});
      HumanBoneMap map;
      std::array<std::string, kBones.size()> paths;
      for (std::size_t i = 0; i < kBones.size(); ++i) {
        const BoneSpec& b = kBones[i];
        std::string name(1, 'b');
        name.append(std::to_string(i));
        Transform* up = b.parent < 0 ? &o.transform() : o.transform().Find(paths[static_cast<std::size_t>(b.parent)]);
        world.CreateObject(name, up).transform().SetLocalPosition(b.at);
        // Appended bit by bit: GCC 12 misreads string + "literal" + string under -O3 (-Wrestrict).
        if (b.parent >= 0) paths[i].append(paths[static_cast<std::size_t>(b.parent)]).append(1, '/');
        paths[i].append(name);
        map[b.bone] = paths[i];
      }
      Animator& anim = o.AddComponent<Animator>();
      anim.SetBoneMap(map);
      anim.SetController(controller);
      anim.applyRootMotion = true;
      anim.Play("Walk", 0, static_cast<float>(r) / kRigs);
      anim.CrossFade("Run", kFade, 0, 0.5f);
      o.AddComponent<Planter>().animator = &anim;
      animators.push_back(&anim);
    }
    for (int i = 0; i < 30; ++i) world.Step(kDt);  // bound, buffers at their working size
  }
};

void BM_HumanoidFrame(benchmark::State& state) {
  Scene scene;
  bench::RunCountingAllocations(state, [&] { scene.world.Step(kDt); });
  state.SetItemsProcessed(state.iterations() * kRigs);
}
BENCHMARK(BM_HumanoidFrame)->Unit(benchmark::kMicrosecond);

void BM_HumanoidStage(benchmark::State& state) {
  Scene scene;
  AnimatorService& service = scene.world.Service<AnimatorService>();
  bench::RunCountingAllocations(state, [&] { service.Animate(); });
  state.SetItemsProcessed(state.iterations() * kRigs);
}
BENCHMARK(BM_HumanoidStage)->Unit(benchmark::kMicrosecond);

// ---- The plain loop ------------------------------------------------------------------------------

struct PlainRig {
  float walkTime = 0.0f, runTime = 0.0f, fadeElapsed = 0.0f;
  Vec3 position{0.0f};
  Quat rotation = math::kIdentity;
  std::array<Vec3, 15> localPosition{};
  std::array<Quat, 15> localRotation{};
  std::array<Vec3, 15> worldPosition{};
  std::array<Quat, 15> worldRotation{};
};

// Seconds into a clip of `length` at a state's normalized time n (looping).
float At(float n, float length) { return (n - std::floor(n)) * length; }

struct Curves {
  // Per clip, per bone: the four quaternion curves; the hips' three position curves; the root's.
  struct Clip {
    const AnimationClip* clip;
    std::array<std::array<std::span<const Keyframe>, 4>, 15> rotation;
    std::array<std::span<const Keyframe>, 3> hips;
    std::array<std::span<const Keyframe>, 3> root;
  };
  std::array<Clip, 4> clips;

  explicit Curves(const Clips& c) {
    for (std::size_t k = 0; k < 4; ++k) {
      const AnimationClip& clip = *c.gaits[k];
      clips[k].clip = &clip;
      for (const AnimationClip::Curve& curve : clip.curves()) {
        const auto keys = clip.Keys(curve);
        const CurveTarget& t = curve.target;
        const auto p = static_cast<int>(t.property);
        if (t.property >= Property::RootX) {
          clips[k].root[static_cast<std::size_t>(p - static_cast<int>(Property::RootX))] = keys;
        } else if (t.property <= Property::PositionZ) {
          clips[k].hips[static_cast<std::size_t>(p)] = keys;
        } else {
          for (std::size_t i = 0; i < kBones.size(); ++i)
            if (kBones[i].bone == t.bone)
              clips[k].rotation[i][static_cast<std::size_t>(p - static_cast<int>(Property::QuaternionX))] = keys;
        }
      }
    }
  }
};

Vec3 Travel(const Curves::Clip& c, float n) {
  const float length = c.clip->length;
  const float loops = std::floor(n);
  Vec3 out(0.0f);
  for (int a = 0; a < 3; ++a) {
    const auto& keys = c.root[static_cast<std::size_t>(a)];
    out[a] = loops * (EvaluateCurve(keys, length) - EvaluateCurve(keys, 0.0f)) + EvaluateCurve(keys, At(n, length));
  }
  return out;
}

void BM_PlainHumanoidLoop(benchmark::State& state) {
  Scene scene;
  const Curves curves(scene.clips);
  std::vector<PlainRig> rigs(kRigs);
  for (int r = 0; r < kRigs; ++r) {
    rigs[static_cast<std::size_t>(r)].position = {static_cast<float>(r), 0.0f, 0.0f};
    rigs[static_cast<std::size_t>(r)].walkTime = static_cast<float>(r) / kRigs * 1.2f;
    rigs[static_cast<std::size_t>(r)].runTime = 0.5f * 0.8f;
    for (std::size_t i = 0; i < kBones.size(); ++i) rigs[static_cast<std::size_t>(r)].localPosition[i] = kBones[i].at;
  }
  const auto& th = scene.clips.thresholds;
  for (auto _ : state) {
    for (PlainRig& rig : rigs) {
      // The two states' motion weights and paces, the clocks and the fade.
      const float walk_b = std::clamp((kVelocity - th[0]) / (th[1] - th[0]), 0.0f, 1.0f);
      const float run_b = std::clamp((kVelocity - th[2]) / (th[3] - th[2]), 0.0f, 1.0f);
      const std::array<float, 4> motion{1.0f - walk_b, walk_b, 1.0f - run_b, run_b};
      const float walk_length = motion[0] * 1.2f + motion[1] * 1.0f;
      const float run_length = motion[2] * 0.8f + motion[3] * 0.7f;
      const float walk_from = rig.walkTime / 1.2f, run_from = rig.runTime / 0.8f;
      rig.walkTime += kDt * 1.2f / walk_length;
      rig.runTime += kDt * 0.8f / run_length;
      rig.fadeElapsed += kDt;
      const float fade = std::min(1.0f, rig.fadeElapsed / (kFade * 1.2f));
      const std::array<float, 4> weight{motion[0] * (1.0f - fade), motion[1] * (1.0f - fade), motion[2] * fade,
                                        motion[3] * fade};
      const std::array<float, 4> from{walk_from, walk_from, run_from, run_from};
      const std::array<float, 4> to{rig.walkTime / 1.2f, rig.walkTime / 1.2f, rig.runTime / 0.8f, rig.runTime / 0.8f};

      // The pose: weighted curves, quaternions normalised; the root travel.
      std::array<Vec4, 15> q{};
      Vec3 hips(0.0f), root(0.0f);
      for (std::size_t k = 0; k < 4; ++k) {
        const Curves::Clip& c = curves.clips[k];
        const float t = At(to[k], c.clip->length);
        for (std::size_t i = 1; i < kBones.size(); ++i)
          for (int a = 0; a < 4; ++a) q[i][a] += weight[k] * EvaluateCurve(c.rotation[i][static_cast<std::size_t>(a)], t);
        for (int a = 0; a < 3; ++a) hips[a] += weight[k] * EvaluateCurve(c.hips[static_cast<std::size_t>(a)], t);
        root += weight[k] * (Travel(c, to[k]) - Travel(c, from[k]));
      }
      rig.localPosition[0] = hips;
      rig.localRotation[0] = math::kIdentity;
      for (std::size_t i = 1; i < kBones.size(); ++i) rig.localRotation[i] = NormalizedQuat(&q[i][0]);
      rig.position += math::Rotate(rig.rotation, root);

      // World pose, goals, body, limbs.
      for (std::size_t i = 0; i < kBones.size(); ++i) {
        const int p = kBones[i].parent;
        const Vec3 up_p = p < 0 ? rig.position : rig.worldPosition[static_cast<std::size_t>(p)];
        const Quat up_r = p < 0 ? rig.rotation : rig.worldRotation[static_cast<std::size_t>(p)];
        rig.worldPosition[i] = up_p + math::Rotate(up_r, rig.localPosition[i]);
        rig.worldRotation[i] = up_r * rig.localRotation[i];
      }
      std::array<Vec3, 4> goals{};
      for (std::size_t g = 0; g < 4; ++g)
        goals[g] = rig.worldPosition[static_cast<std::size_t>(kLimbUpper[g] + 2)] +
                   (g < 2 ? Vec3(0.0f, -0.02f, 0.0f) : Vec3(0.0f, 0.1f, 0.15f));
      const Vec3 shift(0.0f, -0.03f, 0.0f);
      rig.localPosition[0] += shift;
      for (Vec3& p : rig.worldPosition) p += shift;
      const Vec3 forward = math::Rotate(rig.rotation, math::kForward);
      for (std::size_t g = 0; g < 4; ++g) {
        const auto u = static_cast<std::size_t>(kLimbUpper[g]);
        TwoBoneChain chain{rig.worldPosition[u],     rig.worldPosition[u + 1], rig.worldPosition[u + 2],
                           rig.worldRotation[u],     rig.worldRotation[u + 1], rig.worldRotation[u + 2]};
        SolveTwoBone(chain, goals[g], g < 2 ? forward : -forward);
        const Quat parent = rig.worldRotation[static_cast<std::size_t>(kBones[u].parent)];
        rig.localRotation[u] = glm::normalize(math::Inverse(parent) * chain.upperRotation);
        rig.localRotation[u + 1] = glm::normalize(math::Inverse(chain.upperRotation) * chain.lowerRotation);
        rig.localRotation[u + 2] = glm::normalize(math::Inverse(chain.lowerRotation) * chain.endRotation);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRigs);
}
BENCHMARK(BM_PlainHumanoidLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
