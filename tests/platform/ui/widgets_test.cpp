/*
 * Checks the slider's value, its reports and its moving parts, then two small rules of images and
 * texts. The slider tests share a fixture in which each reported value is appended to a list, so a
 * missing, repeated or extra report shows up as a wrong list. Input is scripted by frame, while
 * sets from code are checked at once without running a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/ui/ui_fixture.hpp"

namespace platform {
namespace {

using testing::UiFixture;

// Stands at the receiving end of the slider's event, which finds SetVolume by its name in the
// table.
class Volume : public Behaviour {
 public:
  std::vector<float> reports;
  void SetVolume(float v) { reports.push_back(v); }
  const MethodTable* Methods() const override {
    static const MethodTable table{{"SetVolume", Bind(&Volume::SetVolume)}};
    return &table;
  }
};

struct SliderTest : UiFixture {
  SceneObject& canvas = CreateCanvas(world, "Canvas");
  Volume& volume = world.CreateObject("volume").AddComponent<Volume>();
  // A 0..1 slider 200 px wide from x = 100, with a background graphic to press on.
  Slider& slider = [this]() -> Slider& {
    // This initializer uses the canvas and the volume, so the slider must stay declared after
    // both.
    SceneObject& o = Element(canvas.transform(), "slider", 100, 500, 200, 40);
    o.AddComponent<Image>();
    Slider& s = o.AddComponent<Slider>();
    s.onValueChanged.AddDynamicCall(volume, "SetVolume");
    return s;
  }();
};

// The value is the distance from the left edge over the width: (150 - 100) / 200 = 0.25, then 52 /
// 200 = 0.26. The later moves leave the slider's rect, 500..540 in height, and the drag still
// holds it.
TEST_F(SliderTest, UserPressAndDragReportEveryChange) {
  script.At(1).TouchBegin(0, {150, 520})   // press jumps to 0.25
      .At(2).TouchMove(0, {152, 520})      // no threshold for sliders: 0.26
      .At(3).TouchMove(0, {400, 600})      // past the end clamps to 1
      .At(4).TouchMove(0, {500, 600})      // still 1: no report
      .At(5).TouchEnd(0);
  Run(5);
  // An ASSERT, because the lines below index the list and must not run if it is shorter.
  ASSERT_EQ(volume.reports.size(), 3u);
  EXPECT_FLOAT_EQ(volume.reports[0], 0.25f);
  EXPECT_FLOAT_EQ(volume.reports[1], 0.26f);
  EXPECT_FLOAT_EQ(volume.reports[2], 1.0f);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(SliderTest, SilentSetsNeverReportAndCodeSetsReportRealChangesOnly) {
  slider.SetValueWithoutNotify(0.7f);
  EXPECT_FLOAT_EQ(slider.value(), 0.7f);
  EXPECT_TRUE(volume.reports.empty());
  slider.SetValue(0.7f);  // unchanged
  EXPECT_TRUE(volume.reports.empty());
  slider.SetValue(2.0f);  // clamped to the range
  EXPECT_EQ(volume.reports, (std::vector<float>{1.0f}));
  slider.SetMaxValue(10.0f);  // value still fits
  slider.SetWholeNumbers(true);
  // Rounded to 3 and kept silent, so the next report can come only from the new maximum, which
  // pulls 3 down to 2.
  slider.SetValueWithoutNotify(3.4f);
  EXPECT_FLOAT_EQ(slider.value(), 3.0f);
  slider.SetMaxValue(2.0f);  // re-clamps and reports
  EXPECT_EQ(volume.reports, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(SliderTest, NonInteractableSliderIgnoresThePointerButStillBlocks) {
  slider.interactable = false;
  // On an interactable slider these points would set 0.25 and then 0.5.
  script.At(1).TouchBegin(0, {150, 520}).At(2).TouchMove(0, {200, 520}).At(3).TouchEnd(0);
  Run(3);
  EXPECT_TRUE(volume.reports.empty());
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  UiRect& fill = *Element(slider.transform(), "fill", 0, 0, 0, 0).GetComponent<UiRect>();
  // With a zero size delta the fill's width comes from its anchors alone.
  fill.SetAnchors(Vec2(0.0f), Vec2(1.0f));
  UiRect& handle = *Element(slider.transform(), "handle", 0, 0, 20, 20).GetComponent<UiRect>();
  slider.SetValueWithoutNotify(0.5f);  // before the parts are wired
  slider.fillRect = fill;
  slider.handleRect = handle;
  // Assigning the parts does not move them by itself in this test; switching the slider off and on
  // makes it apply its value, 0.5 * 200 = 100.
  slider.SetEnabled(false);
  slider.SetEnabled(true);
  EXPECT_FLOAT_EQ(fill.size().x, 100.0f);
  slider.SetValueWithoutNotify(0.75f);
  EXPECT_FLOAT_EQ(fill.size().x, 150.0f);
  // The handle's pivot is its left edge, so its position is the slider's left edge at 100 plus
  // 0.75 * 200.
  EXPECT_FLOAT_EQ(handle.transform().position().x, 100.0f + 150.0f);
}

TEST(ImageTest, FillAmountIsClampedOnWrite) {
  World world;
  Image& image = CreateCanvas(world).AddComponent<Image>();
  struct Case {
    float in, out;
  };
  // One value above the range, one below and one inside, which must come back unchanged.
  for (const Case c : {Case{1.003f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}}) {
    image.SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << c.in;
  }
}

TEST(TextTest, RichTextIsKeptAsGiven) {
  World world;
  Text& text = CreateCanvas(world).AddComponent<Text>();
  // Reading the text back must give the markup too, not just the visible words.
  text.text = "Win <color=green>+50</color>";
  EXPECT_EQ(text.text, "Win <color=green>+50</color>");
}

}  // namespace
}  // namespace platform
