/*
 * Drives the UI with scripted touches and mouse events and checks which handlers run, in what
 * order and with what arguments. A test lays out elements, wires their events to the fixture's
 * recorder, queues input for coming frames, steps the world and then reads the record. Frame
 * numbers in a script count from the start of the world, so a test that begins with At(1) relies
 * on no frame having run before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/pointer.hpp"
#include "tests/platform/ui/ui_fixture.hpp"

namespace platform {
namespace {

using testing::UiFixture;

// Records what the events deliver. Buttons reach it by method name through its table, drags
// through a member pointer.
class Counter : public Behaviour {
 public:
  std::vector<std::string> calls;
  std::int64_t frame_seen = -1;
  void Hit() { calls.push_back("Hit"); }
  void Pick(int i) { calls.push_back("Pick " + std::to_string(i)); }
  // std::to_string writes six decimals, so 0.5 is recorded as "Level 0.500000".
  void Level(float v) { calls.push_back("Level " + std::to_string(v)); }
  void OnDrag(const PointerEventData& d) { drags.push_back(d.delta); }
  void OnFrame() override {
    // Keeps the first frame whose OnFrame found a call already recorded; -1 means that has not
    // happened yet.
    if (!calls.empty() && frame_seen < 0) frame_seen = world().time().frameCount();
  }
  std::vector<Vec2> drags;

  // The strings here must match the names given to AddCall. OnDrag needs no entry because it is
  // subscribed by pointer.
  const MethodTable* Methods() const override {
    static const MethodTable table{
        {"Hit", Bind(&Counter::Hit)}, {"Pick", Bind(&Counter::Pick)}, {"Level", Bind(&Counter::Level)}};
    return &table;
  }
};

struct PointerTest : UiFixture {
  SceneObject& canvas = CreateCanvas(world, "Canvas");
  Counter& counter = world.CreateObject("counter").AddComponent<Counter>();
};

TEST_F(PointerTest, ClickRunsWiredCallsInOrderWithTheirArgumentsBeforeOnFrame) {
  Button& b = ButtonAt(canvas.transform(), "b", 100, 100, 200, 100);
  b.onClick.AddCall(counter, "Pick", MethodArg(3));
  b.onClick.AddCall(counter, "Hit");
  b.onClick.AddCall(counter, "Level", MethodArg(0.5f));
  Tap({150, 150});
  EXPECT_EQ(counter.calls, (std::vector<std::string>{"Pick 3", "Hit", "Level 0.500000"}));
  // The press is in frame 1 and the release in frame 2. If clicks ran after OnFrame, this would
  // still be -1, as no third frame has run.
  EXPECT_EQ(counter.frame_seen, 2);  // the release frame's OnFrame already sees it
  Tap({50, 50});                     // outside
  EXPECT_EQ(counter.calls.size(), 3u);
}

TEST_F(PointerTest, OnlyTheTopmostTargetIsHit) {
  // Overlapping buttons: the later sibling draws on top; a canvas with a higher sorting order
  // is above one made later with a lower order.
  SceneObject& front = CreateCanvas(world, "Front", 5);
  SceneObject& back = CreateCanvas(world, "Back", 0);
  Button& under = ButtonAt(back.transform(), "under", 0, 0, 300, 300);
  Button& over = ButtonAt(back.transform(), "over", 100, 100, 300, 300);
  Button& top = ButtonAt(front.transform(), "top", 250, 250, 100, 100);
  under.onClick.AddCall(counter, "Pick", MethodArg(1));
  over.onClick.AddCall(counter, "Pick", MethodArg(2));
  top.onClick.AddCall(counter, "Pick", MethodArg(3));
  // (50, 50) is covered by "under" alone, (150, 150) by "under" and "over", and (275, 275) by all
  // three buttons, yet each tap adds one call.
  Tap({50, 50});
  Tap({150, 150});
  Tap({275, 275});
  EXPECT_EQ(counter.calls, (std::vector<std::string>{"Pick 1", "Pick 2", "Pick 3"}));
}

TEST_F(PointerTest, EnabledFullScreenImageBlocksAndDisabledOneDoesNot) {
  Button& b = ButtonAt(canvas.transform(), "b", 100, 100, 200, 100);
  b.onClick.AddCall(counter, "Hit");
  SceneObject& cover_canvas = CreateCanvas(world, "Cover", 10);
  Image& cover = cover_canvas.AddComponent<Image>();  // the canvas's own rect is the screen
  cover.color = Color::Clear();                      // see-through still blocks
  Tap({150, 150});
  EXPECT_TRUE(counter.calls.empty());
  cover.SetEnabled(false);
  Tap({150, 150});
  EXPECT_EQ(counter.calls.size(), 1u);
  // The earlier switch is put back before the next one is tried, here and below, so each tap that
  // gets through has a single cause.
  cover.SetEnabled(true);
  cover.raycastTarget = false;
  Tap({150, 150});
  EXPECT_EQ(counter.calls.size(), 2u);
  cover.raycastTarget = true;
  cover_canvas.SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(counter.calls.size(), 3u);
}

// The icon spans 100..150, so all three taps hit it and the search for a button starts from there.
// The first finds "inner". The second finds it too, but it is not interactable: it runs nothing,
// and "outer" is not tried. The third skips the disabled "inner" and reaches "outer". Three taps
// therefore give two calls.
TEST_F(PointerTest, ClickGoesToNearestButtonAboveTheHitAndNonInteractableSwallowsIt) {
  Button& outer = ButtonAt(canvas.transform(), "outer", 0, 0, 500, 500);
  outer.onClick.AddCall(counter, "Pick", MethodArg(1));
  Button& inner = ButtonAt(outer.transform(), "inner", 100, 100, 100, 100);
  inner.onClick.AddCall(counter, "Pick", MethodArg(2));
  Image& icon = ImageAt(inner.transform(), "icon", 0, 0, 50, 50);  // a graphic without a button
  (void)icon;
  Tap({120, 120});
  inner.interactable = false;
  Tap({120, 120});
  inner.SetEnabled(false);  // a disabled button is passed over
  Tap({120, 120});
  EXPECT_EQ(counter.calls, (std::vector<std::string>{"Pick 2", "Pick 1"}));
}

TEST_F(PointerTest, ReleaseElsewhereOrCancelledTouchDoesNotClick) {
  Button& a = ButtonAt(canvas.transform(), "a", 0, 0, 100, 100);
  a.onClick.AddCall(counter, "Pick", MethodArg(1));
  Button& b = ButtonAt(canvas.transform(), "b", 200, 0, 100, 100);
  b.onClick.AddCall(counter, "Pick", MethodArg(2));
  // Pressed on "a" and released over "b": a click needs both ends on the same button, so neither
  // one runs.
  script.At(1).TouchBegin(0, {50, 50}).At(2).TouchMove(0, {250, 50}).At(3).TouchEnd(0);
  // Here the finger never leaves "a", so the cancel alone must prevent the click.
  script.At(4).TouchBegin(0, {50, 50}).At(5).TouchCancel(0);
  Run(5);
  EXPECT_TRUE(counter.calls.empty());
}

TEST_F(PointerTest, MouseClicksWhenNoFingerIsDown) {
  Button& b = ButtonAt(canvas.transform(), "b", 0, 0, 100, 100);
  b.onClick.AddCall(counter, "Hit");
  // The move comes before the press in the same frame, so that the press lands at (40, 40).
  script.At(1).MouseMove({40, 40}).MouseDown(0).At(2).MouseUp(0);
  Run(2);
  EXPECT_EQ(counter.calls.size(), 1u);
}

TEST_F(PointerTest, DragDeliversPixelDeltasPastTheThresholdAndCancelsAClickBeneath) {
  Image& panel = ImageAt(canvas.transform(), "panel", 0, 0, 1080, 1920);
  PointerEvents& events = panel.gameObject().AddComponent<PointerEvents>();
  // The touch starts on the button, which has no drag handler, so the drag has to find this one on
  // the parent.
  events.onDrag.Add(counter, &Counter::OnDrag);
  Button& b = ButtonAt(panel.transform(), "b", 0, 0, 200, 200);  // no drag handler of its own
  b.onClick.AddCall(counter, "Hit");
  script.At(1).TouchBegin(0, {50, 50})
      .At(2).TouchMove(0, {55, 50})    // within the threshold: no drag yet
      .At(3).TouchMove(0, {65, 48})    // past it
      .At(4).TouchMove(0, {65, 48})    // still: nothing
      .At(5).TouchMove(0, {60, 40})
      .At(6).TouchEnd(0);
  Run(6);
  // Each delta is measured from the frame before, not from the press: (65, 48) - (55, 50) = (10,
  // -2), where the press point would give (15, -2). The 5 pixels moved under the threshold are not
  // made up later.
  EXPECT_EQ(counter.drags, (std::vector<Vec2>{{10, -2}, {-5, -8}}));
  // The release at (60, 40) is still inside the button, so it is the drag that stops the click and
  // not the place of release.
  EXPECT_TRUE(counter.calls.empty());  // the drag belonged to the panel, not the button
  Tap({50, 50});                       // a still tap still clicks
  EXPECT_EQ(counter.calls.size(), 1u);
}

TEST_F(PointerTest, DestroyedDragSubscriberIsNotCalled) {
  Image& panel = ImageAt(canvas.transform(), "panel", 0, 0, 1080, 1920);
  PointerEvents& events = panel.gameObject().AddComponent<PointerEvents>();
  events.onDrag.Add(counter, &Counter::OnDrag);
  // The subscription is left in place, and the 40 pixel move goes well past the threshold, so the
  // event does fire with its subscriber gone.
  world.Destroy(counter.gameObject());
  script.At(1).TouchBegin(0, {50, 50}).At(2).TouchMove(0, {90, 50}).At(3).TouchEnd(0);
  Run(3);  // a crash or sanitizer report here is the failure
  // Shows that the touch was still followed through to its release.
  EXPECT_FALSE(ui.pointerDown());
}

}  // namespace
}  // namespace platform
