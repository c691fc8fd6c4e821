// The draw order and the pointer's hits are kept between calls; every change of the scene
// must show in the very next call, within the same frame.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/ui/ui_fixture.hpp"

namespace platform {
namespace {

using testing::UiFixture;

// Two canvases: "back" (order 0) holds a wide image and an inactive panel over it; "front"
// (order 1) holds a small image at the top right of the wide one.
struct DrawOrderScene : UiFixture {
  // Members are built in the order written, so each parent exists before the elements placed in
  // it, and the fixture's world exists before them all. The overlaps matter to the probes below:
  // (320, 320) lies in both "wide" and "small", while (50, 50) lies in "wide", "panel" and "bare".
  SceneObject& back = CreateCanvas(world, "back", 0);
  SceneObject& front = CreateCanvas(world, "front", 1);
  Image& wide = ImageAt(back.transform(), "wide", 0, 0, 400, 400);
  SceneObject& panel = Element(back.transform(), "panel", 0, 0, 200, 200);
  Image& panel_face = ImageAt(panel.transform(), "panelFace", 0, 0, 200, 200);
  Image& small = ImageAt(front.transform(), "small", 300, 300, 50, 50);
  SceneObject& bare = Element(front.transform(), "bare", 0, 0, 100, 100);  // no graphic yet

  // Only the panel object is switched off; its face stays enabled. Activating the parent is then
  // enough to bring "panelFace" into the order.
  DrawOrderScene() { panel.SetActive(false); }

  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const Graphic* g : ui.GraphicsInDrawOrder()) names.push_back(g->gameObject().name);
    return names;
  }
  // A miss becomes the string "none", so a test row can state a hit and a miss in the same way.
  std::string HitAt(Vec2 p) const {
    const Graphic* g = ui.Raycast(p);
    return g != nullptr ? g->gameObject().name : "none";
  }
};

// One row: a change to the scene, the full draw order expected after it, and a probe point with
// the name expected there.
struct SceneChange {
  const char* name;
  std::function<void(DrawOrderScene&)> change;
  std::vector<std::string> order;
  Vec2 probe;
  std::string hit;
};

// GoogleTest finds this by the argument's namespace and prints the row's name in place of the raw
// bytes of the struct.
void PrintTo(const SceneChange& c, std::ostream* os) { *os << c.name; }

class SceneChanges : public DrawOrderScene, public ::testing::WithParamInterface<SceneChange> {};

TEST_P(SceneChanges, ShowInTheNextDrawOrderAndRaycastOfTheSameFrame) {
  // This is the only frame that runs. The change and all checks follow without another step, so a
  // list refreshed only once per frame would fail here.
  world.Step(0.02f);
  const SceneChange& c = GetParam();
  // Both lists cached before the change.
  ASSERT_EQ(Order(), (std::vector<std::string>{"wide", "small"}));
  (void)HitAt(c.probe);
  c.change(*this);
  EXPECT_EQ(Order(), c.order);
  EXPECT_EQ(HitAt(c.probe), c.hit);
  // The yes-or-no query must agree with the raycast, also when nothing is left under the probe, as
  // in "GraphicDestroyed".
  EXPECT_EQ(ui.IsPointerOverUi(c.probe), c.hit != "none");
}

// Each probe sits where the change alters the answer. Shrinking "small" to 10 x 10 leaves it
// 300..310, so (320, 320) falls through to "wide". "GraphicDestroyed" removes just the Image of
// "wide", and (50, 50) then meets an inactive panel and a "bare" without a graphic, hence "none".
// "RaycastTargetCleared" changes the hit but not the order, since the graphic is still drawn. The
// row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ui, SceneChanges,
    ::testing::Values(
        SceneChange{"Unchanged", [](DrawOrderScene&) {}, {"wide", "small"}, {320, 320}, "small"},
        SceneChange{"PanelActivated", [](DrawOrderScene& s) { s.panel.SetActive(true); },
                    {"wide", "panelFace", "small"}, {50, 50}, "panelFace"},
        SceneChange{"GraphicDisabled", [](DrawOrderScene& s) { s.small.SetEnabled(false); }, {"wide"},
                    {320, 320}, "wide"},
        SceneChange{"CanvasDisabled", [](DrawOrderScene& s) { s.front.GetComponent<Canvas>()->SetEnabled(false); },
                    {"wide"}, {320, 320}, "wide"},
        SceneChange{"ComponentAdded", [](DrawOrderScene& s) { s.bare.AddComponent<Image>(); },
                    {"wide", "small", "bare"}, {50, 50}, "bare"},
        SceneChange{"ObjectDestroyed", [](DrawOrderScene& s) { s.world.DestroyImmediate(s.small.gameObject()); },
                    {"wide"}, {320, 320}, "wide"},
        SceneChange{"GraphicDestroyed", [](DrawOrderScene& s) { s.world.DestroyImmediate(s.wide); }, {"small"},
                    {50, 50}, "none"},
        SceneChange{"Reparented",
                    [](DrawOrderScene& s) { s.wide.transform().SetParent(&s.front.transform(), true); },
                    {"small", "wide"}, {320, 320}, "wide"},
        SceneChange{"SortingOrderChanged", [](DrawOrderScene& s) { s.back.GetComponent<Canvas>()->sortingOrder = 2; },
                    {"small", "wide"}, {320, 320}, "wide"},
        SceneChange{"RaycastTargetCleared", [](DrawOrderScene& s) { s.small.raycastTarget = false; },
                    {"wide", "small"}, {320, 320}, "wide"},
        SceneChange{"RectResized", [](DrawOrderScene& s) { s.small.rectTransform()->SetSizeDelta({10, 10}); },
                    {"wide", "small"}, {320, 320}, "wide"},
        SceneChange{"ParentRectResized",
                    [](DrawOrderScene& s) {
                      // A stretched child follows its parent's new size.
                      s.small.rectTransform()->SetSizeDelta({10, 10});
                      // Being a child of "small", the fill draws after it and wins wherever both
                      // cover the point.
                      Image& fill = s.ImageAt(s.small.transform(), "fill", 0, 0, 0, 0);
                      fill.rectTransform()->Stretch();
                      (void)s.HitAt({390, 390});  // the small rects are cached
                      // The fill itself is not touched here. "small" grows from 300..310 to
                      // 300..400, and the fill must grow with it to reach (390, 390), even though
                      // its own old rect was already used by the raycast above.
                      s.small.rectTransform()->SetSizeDelta({100, 100});
                    },
                    {"wide", "small", "fill"}, {390, 390}, "fill"}),
    [](const auto& p) { return std::string(p.param.name); });

// The second press comes in the frame right after the first release, so the panel opened by that
// release must already take part in the hit test.
TEST_F(DrawOrderScene, APanelOpenedByATapTakesTheNextTap) {
  // It covers the same square as "small" but is added later to the same canvas, so it draws on top
  // and gets the tap.
  Button& open = ButtonAt(front.transform(), "open", 300, 300, 50, 50);
  open.onClick.AddCall(open, [this] { panel.SetActive(true); });
  Button& inside = panel_face.gameObject().AddComponent<Button>();
  inside.targetGraphic = panel_face;
  int inside_clicks = 0;
  inside.onClick.AddCall(inside, [&] { ++inside_clicks; });
  const std::int64_t f = world.time().frameCount() + 1;
  // The release in frame f + 1 opens the panel and the press in f + 2 lands on its face. With a
  // stale order that press would reach "wide", which has no button, and the count would stay 0.
  script.At(f).TouchBegin(0, {320, 320}).At(f + 1).TouchEnd(0).At(f + 2).TouchBegin(0, {50, 50}).At(f + 3).TouchEnd(0);
  Run(4);
  EXPECT_TRUE(panel.activeInHierarchy());
  EXPECT_EQ(inside_clicks, 1);
}

}  // namespace
}  // namespace platform
