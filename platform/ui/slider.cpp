/*
 * Turns pointer positions into values, and values into anchors for the fill and handle. Value
 * changes from the setters and the pointer meet in Set, which clamps, drops a value equal to the
 * current one, moves the parts and then reports.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"

namespace platform {

float Slider::Clamped(float v) const {
  // std::clamp needs its low bound first, so the bounds are ordered here and a range with min
  // above max still works.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return whole_numbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamped(v);
  if (next == value_) return;
  value_ = next;
  // The parts move before the event, so a listener already sees them at the new value.
  UpdateParts();
  if (notify) onValueChanged.Invoke(MethodArg(value_));
}

void Slider::SetMinValue(float v) {
  min_ = v;
  SetValue(value_);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
  whole_numbers_ = on;
  SetValue(value_);
}

float Slider::normalizedValue() const {
  if (min_ == max_) return 0.0f;
  // Also holds for a reversed range: min 10, max 0 and value 4 give -6 / -10 = 0.6.
  return math::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * math::Clamp01(t)); }

void Slider::OnPointerDown(const PointerEventData& data) { FollowPointer(data.position); }

void Slider::OnDrag(const PointerEventData& data) { FollowPointer(data.position); }

void Slider::FollowPointer(Vec2 screen) {
  if (!interactable || !isActiveAndEnabled()) return;
  const UiRect* area = dragArea ? dragArea.get() : GetComponent<UiRect>();
  Vec2 local;
  if (area == nullptr || !area->ScreenToLocal(screen, local)) return;
  const Rect r = area->rect();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const float length = vertical ? r.size.y : r.size.x;
  if (length <= 0.0f) return;
  // With r.min.x = -50 and length 200, local.x = 100 gives 0.75, or 0.25 for RightToLeft.
  float t = vertical ? (local.y - r.min.y) / length : (local.x - r.min.x) / length;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::UpdateParts() {
  const float t = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // Works on a copy of the anchor and replaces only the sliding axis, so the other keeps its
  // layout.
  auto along = [&](Vec2 v, float x) {
    (vertical ? v.y : v.x) = x;
    return v;
  };
  if (UiRect* fill = fillRect.get()) {
    Vec2 lo = fill->anchorMin();
    Vec2 hi = fill->anchorMax();
    // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    lo = along(lo, reversed ? 1.0f - t : 0.0f);
    hi = along(hi, reversed ? 1.0f : t);
    fill->SetAnchors(lo, hi);
  }
  if (UiRect* handle = handleRect.get()) {
    const float at = reversed ? 1.0f - t : t;
    handle->SetAnchors(along(handle->anchorMin(), at), along(handle->anchorMax(), at));
  }
}

}  // namespace platform
