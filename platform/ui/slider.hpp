#pragma once

#include "platform/core/object.hpp"
#include "platform/core/wired_event.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform {

// A value in [minValue, maxValue] set by dragging along the slider's rect (or the drag
// area's, when set). onValueChanged gets the new value as a float argument (dynamic calls)
// whenever the value really changes through SetValue, the range setters or the pointer;
// SetValueWithoutNotify never reports. Pressing jumps the value to the pointer; dragging
// follows it from the first movement, with no threshold.
class Slider final : public Behaviour, public IPointerDownHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  WiredEvent onValueChanged;
  bool interactable = true;
  Direction direction = Direction::LeftToRight;
  // Optional parts kept in step with the value: the fill's anchors stretch from the start to
  // the value; the handle's anchors sit at the value.
  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;
  Ref<UiRect> dragArea;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_numbers_; }
  void SetWholeNumbers(bool on);

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  bool UsesDragThreshold() const override { return false; }
  // Places the fill and handle for the value set while building.
  void OnEnabled() override { UpdateParts(); }

 private:
  void Set(float v, bool notify);
  float Clamped(float v) const;
  void FollowPointer(Vec2 screen);
  void UpdateParts();

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool whole_numbers_ = false;
};

}  // namespace platform
