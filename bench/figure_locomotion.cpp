// Frame cost of 50 humanoid figures in the gallery's locomotion blend (Idle, Walk and Run by
// "Velocity", each figure at its own speed), with a behaviour that sets both foot goals on the
// floor at weight 1 in every IK pass. The baseline is a plain loop over the same figures that
// keeps the same clocks, samples the same curves of the two motions each figure blends,
// composes the bones' world poses, solves the two legs as two-bone chains toward the same goals
// and writes the same transforms.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "alloc_counter.hpp"
#include "content/figure/clips.hpp"
#include "content/figure/figure.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/two_bone_ik.hpp"
#include "platform/core/world.hpp"

namespace {

using namespace platform;
namespace fig = content::figure;

constexpr int kFigures = 50;
constexpr float kDt = 1.0f / 60.0f;

// Both feet on the floor under where the animation puts them.
class FeetOnFloor final : public Behaviour {
 public:
  Ref<Animator> animator;
  void OnAnimatorIK(int) override {
    Animator& a = *animator;
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
      Vec3 p = a.GetIKPosition(goal);
      p.y = fig::kAnkleHeight;
      a.SetIKPosition(goal, p);
      a.SetIKPositionWeight(goal, 1.0f);
    }
  }
};

float SpeedOf(int i) { return fig::kRunSpeed * static_cast<float>(i) / (kFigures - 1); }

struct Crowd {
  World world;
  std::vector<Animator*> animators;
  std::vector<SceneObject*> roots;

  Crowd() {
    const auto controller = fig::MakeClipController();
    for (int i = 0; i < kFigures; ++i) {
      SceneObject& root = fig::BuildFigure(world);
      root.transform().SetPosition(Vec3(static_cast<float>(i % 10) * 1.5f, 0.0f, static_cast<float>(i / 10) * 2.0f));
      Animator& a = fig::AddAnimator(root, controller);
      root.AddComponent<FeetOnFloor>().animator = a;
      a.SetFloat("Velocity", SpeedOf(i));
      a.Play(fig::kLocomotionState, 0, static_cast<float>(i) / kFigures);
      animators.push_back(&a);
      roots.push_back(&root);
    }
    for (int i = 0; i < 3; ++i) world.Step(kDt);  // bound, buffers at their working size
  }
};

void BM_FigureLocomotionFrame(benchmark::State& state) {
  Crowd crowd;
  bench::RunCountingAllocations(state, [&] { crowd.world.Step(kDt); });
  state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_FigureLocomotionFrame)->Unit(benchmark::kMicrosecond);

// The animator stage alone.
void BM_FigureAnimatorStage(benchmark::State& state) {
  Crowd crowd;
  AnimatorService& service = crowd.world.Service<AnimatorService>();
  bench::RunCountingAllocations(state, [&] { service.Animate(); });
  state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_FigureAnimatorStage)->Unit(benchmark::kMicrosecond);

// The same work on plain arrays: per figure its clock and the two motions it blends.
void BM_PlainLocomotionLoop(benchmark::State& state) {
  Crowd crowd;
  for (Animator* a : crowd.animators) a->SetEnabled(false);  // the loop below does their work
  const AnimationClip* clips[] = {fig::Clip("Idle").get(), fig::Clip("Walk").get(), fig::Clip("Run").get()};
  const float thresholds[] = {0.0f, fig::kWalkSpeed, fig::kRunSpeed};
  struct Figure {
    float normalized;
    int a;
    float weight;  // of motion a + 1
    std::array<Transform*, fig::kBoneCount> bones;
  };
  std::vector<Figure> figures;
  for (int i = 0; i < kFigures; ++i) {
    const float v = SpeedOf(i);
    const int a = v < thresholds[1] ? 0 : 1;
    Figure f{static_cast<float>(i) / kFigures, a, (v - thresholds[a]) / (thresholds[a + 1] - thresholds[a]), {}};
    if (f.weight >= 1.0f) f.weight = 1.0f;
    for (std::size_t b = 0; b < fig::kBoneCount; ++b)
      f.bones[b] = fig::FindBone(*crowd.roots[static_cast<std::size_t>(i)], static_cast<fig::Bone>(b));
    figures.push_back(f);
  }
  // Each clip's curves: 17 bones x 4 quaternion components, then the hips' x, y, z, in order.
  constexpr std::size_t kValues = fig::kBoneCount * 4 + 3;
  for (auto _ : state) {
    for (std::size_t i = 0; i < figures.size(); ++i) {
      Figure& f = figures[i];
      const AnimationClip& ca = *clips[f.a];
      const AnimationClip& cb = *clips[f.a + 1];
      const float length = ca.length + (cb.length - ca.length) * f.weight;
      f.normalized += kDt / length;
      std::array<float, kValues> v{};
      for (int m = 0; m < 2; ++m) {
        const AnimationClip& c = m == 0 ? ca : cb;
        const float w = m == 0 ? 1.0f - f.weight : f.weight;
        const float t = (f.normalized - static_cast<float>(static_cast<int>(f.normalized))) * c.length;
        for (std::size_t k = 0; k < kValues; ++k) v[k] += w * EvaluateCurve(c.Keys(c.curves()[k]), t);
      }
      // The pose in world space, bone by bone.
      std::array<Vec3, fig::kBoneCount> pos;
      std::array<Quat, fig::kBoneCount> rot;
      std::array<Quat, fig::kBoneCount> local;
      const Transform& root = crowd.roots[i]->transform();
      for (std::size_t b = 0; b < fig::kBoneCount; ++b) {
        local[b] = glm::normalize(Quat(v[b * 4 + 3], v[b * 4], v[b * 4 + 1], v[b * 4 + 2]));
        const fig::Bone bone = static_cast<fig::Bone>(b);
        if (b == 0) {
          pos[b] = root.position() + root.rotation() * Vec3(v[kValues - 3], v[kValues - 2], v[kValues - 1]);
          rot[b] = root.rotation() * local[b];
        } else {
          const std::size_t p = fig::Index(fig::Parent(bone));
          pos[b] = pos[p] + rot[p] * fig::Skeleton()[b].rest;
          rot[b] = rot[p] * local[b];
        }
      }
      for (fig::Side side : {fig::Side::Left, fig::Side::Right}) {
        const fig::Limb leg = fig::Leg(side);
        const std::size_t u = fig::Index(leg.upper), l = fig::Index(leg.lower), e = fig::Index(leg.end);
        TwoBoneChain chain{pos[u], pos[l], pos[e], rot[u], rot[l], rot[e]};
        SolveTwoBone(chain, Vec3(pos[e].x, fig::kAnkleHeight, pos[e].z), root.rotation() * math::kForward);
        local[u] = glm::inverse(rot[0]) * chain.upperRotation;
        local[l] = glm::inverse(chain.upperRotation) * chain.lowerRotation;
      }
      f.bones[0]->SetLocalPosition(Vec3(v[kValues - 3], v[kValues - 2], v[kValues - 1]));
      for (std::size_t b = 0; b < fig::kBoneCount; ++b) f.bones[b]->SetLocalRotation(local[b]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_PlainLocomotionLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
