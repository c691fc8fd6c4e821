#pragma once

#include <array>
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {

// An axis-aligned rectangle: min corner and size.
struct Rect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

// The layout of a UI element inside its parent's rect (or the screen, for a root):
//   size = parent size * (anchorMax - anchorMin) + sizeDelta
//   the pivot sits at the point lerp(anchorMin, anchorMax, pivot) of the parent rect, moved by
//   anchoredPosition.
// The object's Transform holds the result: layout writes its local position, and
// anchoredPosition is read back from it, so a tween or code moving the transform and the
// layout never disagree. World units are pixels on an overlay canvas (origin bottom-left, y
// up), so a UI element's transform position is its screen position.
//
// Changing a rect's size, anchors or pivot keeps the anchoredPosition of its children (and of
// itself). A fresh rect takes its transform where it is. The rect of an object holding a root
// Canvas is always the whole screen.
class UiRect final : public Component {
 public:
  Vec2 anchorMin() const { return anchor_min_; }
  Vec2 anchorMax() const { return anchor_max_; }
  void SetAnchorMin(Vec2 v) { SetAnchors(v, anchor_max_); }
  void SetAnchorMax(Vec2 v) { SetAnchors(anchor_min_, v); }
  void SetAnchors(Vec2 min, Vec2 max);
  // Both anchors on one point of the parent.
  void SetAnchor(Vec2 point) { SetAnchors(point, point); }
  // Anchors at the parent's corners, no margins: the rect fills its parent.
  void Stretch();

  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 sizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vec2 v);
  // The sizeDelta that gives this size under the current anchors.
  void SetSize(Vec2 size);

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  // In the object's local space (the pivot at the origin).
  Rect rect() const;
  Vec2 size() const { return rect().size; }
  // Corners in world space (pixels on an overlay canvas): bottom-left, top-left, top-right,
  // bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // A screen pixel in this rect's local space; false when the element has no area (zero scale).
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // The screen changed size: keep every element's anchoredPosition under the new parent rects.
  // Called by the UI service on root rects with the previous screen size.
  void ScreenResized(Vec2 old_screen);

 private:
  bool IsCanvasRoot() const;
  // The parent's rect in the parent's local space (the screen for a root).
  Rect ParentRect() const;
  Rect OwnRect(const Rect& parent) const;
  Vec2 AnchorPoint(const Rect& parent) const;
  // Re-places this rect after its parent rect changed from `old_parent`.
  void ParentChanged(const Rect& old_parent);
  void ChildrenFollow(const Rect& old_own);
  template <class F>
  void Change(F&& change);

  // rect() walks up to the canvas and is read for every corner and hit test, so it is kept
  // until any rect's layout values, the world's structure or the screen size change.
  struct RectCache {
    std::uint64_t layout = 0;
    std::uint64_t structure = 0;
    int width = -1;
    int height = -1;
    Rect rect;
  };
  mutable RectCache cache_;

  Vec2 anchor_min_{0.5f};
  Vec2 anchor_max_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 size_delta_{100.0f};
};

}  // namespace platform
