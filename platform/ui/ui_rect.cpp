/*
 * Computes rects from anchors, pivot and size, and writes the resulting positions to the
 * Transforms. The setters for those values go through Change, which notes the old rect and
 * anchored position, applies the edit, then re-places this rect and the rects below it. The
 * anchored position is not stored but read back from the transform, so each step down the tree
 * needs the parent's old rect to recover it.
 */
#include "platform/ui/ui_rect.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"

namespace platform {
namespace {
// Bumped by every change of any rect's anchors, pivot or size: a child's rect follows its
// parent's, so one counter for all keeps every cached rect honest.
std::uint64_t g_layout_changes = 1;
}  // namespace

bool UiRect::IsCanvasRoot() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas != nullptr && canvas->isRootCanvas();
}

Rect UiRect::ParentRect() const {
  // Only the direct parent counts: under a parent without a UiRect, the rect is laid out against
  // the screen.
  if (const Transform* parent = transform().parent())
    if (const UiRect* pr = parent->gameObject().GetComponent<UiRect>()) return pr->rect();
  const Screen& s = world().screen();
  return {Vec2(0.0f), Vec2(static_cast<float>(s.width), static_cast<float>(s.height))};
}

Rect UiRect::OwnRect(const Rect& parent) const {
  // Parent width 800, anchors 0 to 1 and sizeDelta -20 give width 780; pivot 0.5 then puts min.x
  // at -390.
  const Vec2 size = parent.size * (anchor_max_ - anchor_min_) + size_delta_;
  return {-pivot_ * size, size};
}

Vec2 UiRect::AnchorPoint(const Rect& parent) const {
  const Vec2 anchor = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
  return parent.min + parent.size * anchor;
}

Rect UiRect::rect() const {
  const Screen& s = world().screen();
  const std::uint64_t structure = world().structureVersion();
  // The counter starts at 1 and a fresh cache holds 0, so the first call always computes.
  if (cache_.layout == g_layout_changes && cache_.structure == structure && cache_.width == s.width &&
      cache_.height == s.height)
    return cache_.rect;
  Rect r;
  if (IsCanvasRoot()) {
    const Vec2 size(static_cast<float>(s.width), static_cast<float>(s.height));
    r = {-pivot_ * size, size};
  } else {
    r = OwnRect(ParentRect());
  }
  cache_ = {g_layout_changes, structure, s.width, s.height, r};
  return r;
}

Vec2 UiRect::anchoredPosition() const {
  return Vec2(transform().localPosition()) - AnchorPoint(ParentRect());
}

void UiRect::SetAnchoredPosition(Vec2 p) {
  const Vec2 at = AnchorPoint(ParentRect()) + p;
  const Vec3 local = transform().localPosition();
  transform().SetLocalPosition(Vec3(at, local.z));
}

template <class F>
void UiRect::Change(F&& change) {
  // Both must be read before the edit: afterwards the old rect is gone and the anchor point may
  // have moved.
  const Rect old_own = rect();
  const Vec2 placed = anchoredPosition();
  change();
  ++g_layout_changes;
  if (!IsCanvasRoot()) SetAnchoredPosition(placed);
  ChildrenFollow(old_own);
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  Change([&] {
    anchor_min_ = min;
    anchor_max_ = max;
  });
}

void UiRect::Stretch() {
  Change([&] {
    anchor_min_ = Vec2(0.0f);
    anchor_max_ = Vec2(1.0f);
    size_delta_ = Vec2(0.0f);
  });
  // Change has just restored the old offset, which would leave the filled rect shifted.
  SetAnchoredPosition(Vec2(0.0f));
}

void UiRect::SetPivot(Vec2 v) {
  Change([&] { pivot_ = v; });
}

void UiRect::SetSizeDelta(Vec2 v) {
  Change([&] { size_delta_ = v; });
}

// Inverts OwnRect: for size 500 in a parent 800 wide with anchors 0 to 0.5, sizeDelta becomes 500
// - 400 = 100.
void UiRect::SetSize(Vec2 size) { SetSizeDelta(size - ParentRect().size * (anchor_max_ - anchor_min_)); }

void UiRect::ParentChanged(const Rect& old_parent) {
  const Rect old_own = IsCanvasRoot() ? rect() : OwnRect(old_parent);
  // The old parent rect recovers the offset, and SetAnchoredPosition applies it to the new one.
  // With the anchor at the right edge and local x 350, a parent edge going from 400 to 500 keeps
  // the offset of -50 and moves x to 450.
  if (!IsCanvasRoot()) SetAnchoredPosition(Vec2(transform().localPosition()) - AnchorPoint(old_parent));
  ChildrenFollow(old_own);
}

void UiRect::ChildrenFollow(const Rect& old_own) {
  // A child without a UiRect ends the walk, as rects below it do not depend on this one.
  for (Transform* child : transform().children())
    if (UiRect* r = child->gameObject().GetComponent<UiRect>()) r->ParentChanged(old_own);
}

void UiRect::ScreenResized(Vec2 old_screen) {
  const Rect old_screen_rect{Vec2(0.0f), old_screen};
  if (IsCanvasRoot()) {
    // rect() already answers for the new screen, so the old root rect is rebuilt from the old
    // size.
    ChildrenFollow({-pivot_ * old_screen, old_screen});
  } else {
    ParentChanged(old_screen_rect);
  }
}

std::array<Vec3, 4> UiRect::GetWorldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint(Vec3(r.min, 0.0f)), t.TransformPoint(Vec3(r.min.x, r.max().y, 0.0f)),
          t.TransformPoint(Vec3(r.max(), 0.0f)), t.TransformPoint(Vec3(r.max().x, r.min.y, 0.0f))};
}

bool UiRect::ScreenToLocal(Vec2 screen, Vec2& local) const {
  const Vec3 scale = transform().lossyScale();
  // A zero scale has no inverse, so the point cannot be mapped back; `local` is then left
  // untouched.
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  local = Vec2(transform().InverseTransformPoint(Vec3(screen, transform().position().z)));
  return true;
}

bool UiRect::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  return ScreenToLocal(screen, local) && rect().Contains(local);
}

}  // namespace platform
