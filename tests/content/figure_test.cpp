#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/figure/clips.hpp"
#include "content/figure/figure.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"

namespace content::figure {
namespace {

using platform::Vec3;

constexpr int kSamples = 100;

// The figure playing the clip controller; Show poses it at one normalized time of a clip.
struct Posed : ::testing::Test {
  platform::World world;
  platform::SceneObject& root = BuildFigure(world);
  platform::Animator& animator = AddAnimator(root, MakeClipController());

  void Show(const std::string& clip, float t) {
    animator.Play(clip, 0, t);
    world.Step(1e-5f);
  }
  Vec3 At(Bone b) { return FindBone(root, b)->position(); }
};

TEST_F(Posed, EveryClipKeepsItsBonesWholeAndFinite) {
  ASSERT_GT(Authored().size(), 0u);
  for (const KeyClip& clip : Authored()) {
    for (int i = 0; i < kSamples; ++i) {
      Show(clip.name(), static_cast<float>(i) / kSamples);
      for (std::size_t b = 1; b < kBoneCount; ++b) {
        const Bone bone = static_cast<Bone>(b);
        const Vec3 p = At(bone);
        ASSERT_TRUE(platform::math::IsFinite(p)) << clip.name() << " " << Name(bone) << " at " << i;
        const float length = platform::math::Distance(p, At(Parent(bone)));
        ASSERT_NEAR(length, platform::math::Magnitude(Skeleton()[b].rest), 1e-4f)
            << clip.name() << " " << Name(bone) << " at " << i;
      }
    }
  }
}

TEST_F(Posed, IdleStandsOnBothFeet) {
  for (int i = 0; i < kSamples; ++i) {
    Show("Idle", static_cast<float>(i) / kSamples);
    EXPECT_NEAR(At(Bone::LeftFoot).y, kAnkleHeight, 0.01f) << i;
    EXPECT_NEAR(At(Bone::RightFoot).y, kAnkleHeight, 0.01f) << i;
  }
}

// With the figure carried forward at the stated speed, a foot whose curve reads 1 lies on the
// floor and stays where it landed.
TEST_F(Posed, WalkAndRunPlantEachFootWhileItsCurveReadsOne) {
  for (const char* name : {"Walk", "Run"}) {
    const float speed = StrideSpeed(name);
    const float length = Clip(name)->length;
    ASSERT_GT(speed, 0.0f);
    for (const auto& [bone, curve] : {std::pair{Bone::LeftFoot, "LeftFootCurve"}, {Bone::RightFoot, "RightFootCurve"}}) {
      int planted = 0;
      bool in_stance = false;
      Vec3 landed{0.0f};
      for (int i = 0; i < 2 * kSamples; ++i) {  // two cycles, so a stance across the loop's end is whole
        const float t = static_cast<float>(i) / kSamples;
        Show(name, t);
        if (animator.GetFloat(curve) < 1.0f) {
          in_stance = false;
          continue;
        }
        ++planted;
        const Vec3 foot = At(bone) + Vec3(0.0f, 0.0f, speed * length * t);
        EXPECT_NEAR(foot.y, kAnkleHeight, 0.01f) << name << " " << curve << " at " << t;
        if (!in_stance) landed = foot;
        in_stance = true;
        EXPECT_LT(platform::math::Distance(platform::math::Flatten(foot), platform::math::Flatten(landed)), 0.01f)
            << name << " " << curve << " at " << t;
      }
      EXPECT_GT(planted, kSamples / 4) << name << " " << curve;
    }
  }
}

}  // namespace
}  // namespace content::figure
