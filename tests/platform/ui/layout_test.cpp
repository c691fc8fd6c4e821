/*
 * Checks the world positions, sizes and pointer hits that follow from a rect's anchors, pivot,
 * size delta and anchored position. Most tests share a fixture with one canvas, change a rect and
 * read the result at once; the screen resize test runs a frame before it reads. The last test
 * builds the same tree twice in a world of its own, inside and outside a construction scope, and
 * compares the two. Expected values are exact pixels, so the comparisons use plain equality.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.hpp"

namespace platform {
namespace {

using testing::UiFixture;

struct LayoutTest : UiFixture {
  SceneObject& canvas = CreateCanvas(world, "Canvas");
  // Expects an object that carries a UiRect, as the canvas and the elements made here do.
  UiRect& Rect(SceneObject& o) { return *o.GetComponent<UiRect>(); }
};

// The screen is 1080 x 1920 pixels; world positions on an overlay canvas are those pixels.
TEST_F(LayoutTest, AnchorsPivotAndOffsetPlaceTheTransformInPixels) {
  struct Case {
    Vec2 anchor_min, anchor_max, pivot, size_delta, anchored;
    Vec3 world;     // the pivot's world position
    Vec2 size;
  };
  // In the second row the anchor is the top right corner, so the pivot lands at (1080 - 20, 1920 -
  // 30) = (1060, 1890). In the third the anchors span the bottom edge: the size delta of -40 is
  // added to the span, 1080 - 40 = 1040, and the pivot sits halfway along it at x = 540. In the
  // last a zero delta fills the screen.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {540, 960, 0}, {100, 100}},
      {{1, 1}, {1, 1}, {1, 1}, {200, 80}, {-20, -30}, {1060, 1890, 0}, {200, 80}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {-40, 150}, {0, 10}, {540, 10, 0}, {1040, 150}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {540, 960, 0}, {1080, 1920}},
  };
  for (const Case& c : cases) {
    // A new element for each row, so no setting carries over from the row before.
    UiRect& r = Rect(CreateUiObject(canvas.transform(), "e"));
    r.SetAnchors(c.anchor_min, c.anchor_max);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.size_delta);
    r.SetAnchoredPosition(c.anchored);
    EXPECT_EQ(r.transform().position(), c.world);
    EXPECT_EQ(r.size(), c.size);
    EXPECT_EQ(r.anchoredPosition(), c.anchored);
  }
}

TEST_F(LayoutTest, NestedRectsAndMovedTransformsAgree) {
  // The panel's top right corner is (100 + 400, 200 + 300) = (500, 500); the child is anchored
  // there, 50 pixels in on both axes.
  UiRect& panel = Rect(Element(canvas.transform(), "panel", 100, 200, 400, 300));
  UiRect& child = Rect(CreateUiObject(panel.transform(), "child"));
  child.SetAnchor({1, 1});
  child.SetAnchoredPosition({-50, -50});
  EXPECT_EQ(child.transform().position(), Vec3(450, 450, 0));
  // A tween moving the transform is what anchoredPosition reports.
  child.transform().SetLocalPosition(child.transform().localPosition() + Vec3(10, 0, 0));
  EXPECT_EQ(child.anchoredPosition(), Vec2(-40, -50));
  // Growing the parent keeps the child on its anchor.
  panel.SetSizeDelta({600, 300});
  // The panel's pivot is its bottom left corner, so it grows to the right: the corner moves to x =
  // 700, and 700 - 40 = 660 keeps the offset left by the move above.
  EXPECT_EQ(child.transform().position(), Vec3(660, 450, 0));
}

TEST_F(LayoutTest, ScreenResizeKeepsElementsOnTheirAnchors) {
  UiRect& corner = Rect(CreateUiObject(canvas.transform(), "corner"));
  corner.SetAnchor({1, 1});
  corner.SetAnchoredPosition({-60, -60});
  // The new size is written straight into the screen and the rects are read after one frame. The
  // corner goes from (1020, 1860) to (720 - 60, 1280 - 60).
  world.screen().width = 720;
  world.screen().height = 1280;
  Run(1);
  EXPECT_EQ(corner.transform().position(), Vec3(660, 1220, 0));
  EXPECT_EQ(Rect(canvas).size(), Vec2(720, 1280));
}

TEST_F(LayoutTest, HitsFollowScaleAndZeroScaleHitsNothing) {
  Image& image = ImageAt(canvas.transform(), "img", 0, 0, 100, 100);
  UiRect& r = *image.rectTransform();
  // Scaling works about the pivot. With it in the centre the rect shrinks evenly on both sides,
  // which the ranges noted below rely on.
  r.SetPivot({0.5f, 0.5f});
  r.SetAnchoredPosition({200, 200});  // spans 150..250
  EXPECT_EQ(ui.Raycast({240, 240}), &image);
  image.transform().SetLocalScale(Vec3(0.5f));  // now 175..225
  EXPECT_EQ(ui.Raycast({240, 240}), nullptr);
  EXPECT_EQ(ui.Raycast({220, 180}), &image);
  // The probe is the pivot itself, the one point a rect collapsed to nothing could still be said
  // to contain.
  image.transform().SetLocalScale(Vec3(0.0f));
  EXPECT_EQ(ui.Raycast({200, 200}), nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Scenes and templates build inside a construction scope, where run points wait until the
// builder is done; the canvas's screen rect must be there before the children are laid out.
TEST(CanvasLayoutTest, ABuilderInsideAConstructionScopeLaysOutLikeOneOutside) {
  World world;
  Vec3 inside, outside;
  {
    World::ConstructionScope scope(world);
    SceneObject& canvas = CreateCanvas(world, "Inside");
    SceneObject& panel = CreateUiObject(canvas.transform(), "Panel");
    panel.GetComponent<UiRect>()->Stretch();
    SceneObject& button = CreateUiObject(panel.transform(), "Button");
    button.GetComponent<UiRect>()->SetAnchoredPosition({0, -160});
    // Read while the scope is still open, so a layout put off until the scope ends would give a
    // different position.
    inside = button.transform().position();
  }
  SceneObject& canvas = CreateCanvas(world, "Outside");
  SceneObject& panel = CreateUiObject(canvas.transform(), "Panel");
  panel.GetComponent<UiRect>()->Stretch();
  SceneObject& button = CreateUiObject(panel.transform(), "Button");
  button.GetComponent<UiRect>()->SetAnchoredPosition({0, -160});
  outside = button.transform().position();
  EXPECT_EQ(inside, outside);
  // Pins the value as well, so two equally wrong layouts can't pass: the stretched panel's centre
  // is (540, 960), and 960 - 160 = 800.
  EXPECT_EQ(outside, Vec3(540, 800, 0));
}

}  // namespace
}  // namespace platform
