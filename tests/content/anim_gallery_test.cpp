// The animation gallery plays the figure's clips in turn under their names, or holds one.
#include <gtest/gtest.h>

#include <string>

#include "content/content.hpp"
#include "content/figure/clips.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/graphic.hpp"

namespace {

struct Gallery {
  platform::World world;
  explicit Gallery(const std::string& clip) {
    content::RegisterAll();
    EXPECT_TRUE(content::SetGalleryClip(clip));
    world.LoadScene(content::kAnimGalleryScene);
    world.Step(0.02f);
  }
  std::string Shown() { return world.Find("ClipName")->GetComponent<platform::Text>()->text; }
  platform::Animator& Figure() { return *world.Find("Figure")->GetComponent<platform::Animator>(); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) world.Step(0.02f);
  }
};

TEST(AnimGallery, PlaysEveryClipInTurnUnderItsName) {
  Gallery g("");
  const std::vector<std::string> clips = content::GalleryClips();
  ASSERT_GE(clips.size(), 3u);
  EXPECT_EQ(g.Shown(), clips[0]);
  EXPECT_TRUE(g.Figure().GetCurrentAnimatorStateInfo(0).IsName(clips[0]));
  std::string last = g.Shown();
  int changes = 0;
  for (int i = 0; i < 600 && changes < 2; ++i) {
    g.world.Step(0.02f);
    if (g.Shown() != last) {
      ++changes;
      last = g.Shown();
      EXPECT_EQ(last, clips[static_cast<std::size_t>(changes)]);
      EXPECT_TRUE(g.Figure().GetCurrentAnimatorStateInfo(0).IsName(last));
    }
  }
  EXPECT_EQ(changes, 2);
}

TEST(AnimGallery, HeldOnAClipItPlaysThatClipOnlyAndRefusesAnUnknownOne) {
  Gallery g("Braced Hang To Crouch");
  g.Run(1.0f);
  EXPECT_EQ(g.Shown(), "Braced Hang To Crouch");
  g.Run(1.4f);  // past the clip's end (2 s), before its replay
  // The label names the events the clip fires at its end.
  EXPECT_EQ(g.Shown(), "Braced Hang To Crouch (EnableController, EnableIKSolver)");
  g.Run(7.6f);
  // Each replay starts from the figure's mark, so the climb does not drift away.
  EXPECT_LT(g.world.Find("Figure")->transform().position().y, content::figure::kBracedLedgeHeight + 0.01f);
  EXPECT_FALSE(content::SetGalleryClip("Moonwalk"));
  EXPECT_TRUE(content::SetGalleryClip(content::figure::kLocomotionState));
}

// The locomotion blend ramps the figure up to a run and back down.
TEST(AnimGallery, TheLocomotionBlendRampsUpToARunAndBack) {
  Gallery g(content::figure::kLocomotionState);
  float top = 0.0f;
  for (int i = 0; i < 400; ++i) {
    g.world.Step(0.02f);
    top = std::max(top, g.Figure().GetFloat("Velocity"));
  }
  EXPECT_NEAR(top, content::figure::kRunSpeed, 0.05f);
  EXPECT_LT(g.Figure().GetFloat("Velocity"), 0.5f);
}

}  // namespace
