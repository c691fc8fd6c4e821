#pragma once

#include <memory>
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/resources.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Canvas;
class UiRect;

// A picture asset; the renderer resolves it by name.
class Sprite final : public Asset {
 public:
  explicit Sprite(std::string sprite_name, Vec2 pixel_size = Vec2(0.0f), Vec4 slice_border = Vec4(0.0f))
      : size(pixel_size), border(slice_border) {
    name = std::move(sprite_name);
  }
  Vec2 size;
  // Left, bottom, right, top in pixels: the edges a Sliced image keeps unstretched.
  Vec4 border;
};

// Anything drawn on a canvas. A live graphic with raycastTarget takes pointer hits over its
// rect (whatever its colour's alpha) and hides what lies beneath it from the pointer.
class Graphic : public Behaviour {
 public:
  Color color;
  bool raycastTarget = true;

  UiRect* rectTransform() const;
  // The nearest canvas above (or on) this object; null when it is not on a canvas.
  Canvas* canvas() const;
};

// A sprite, tinted by the colour. fillAmount is kept in [0, 1]; a Filled image shows that
// fraction of itself.
class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fill_amount_; }
  void SetFillAmount(float v) { fill_amount_ = math::Clamp01(v); }

 private:
  float fill_amount_ = 1.0f;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// A text label. The text is kept exactly as set, rich-text tags (<color=green>…</color>)
// included; the renderer interprets them when richText is on.
class Text final : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace platform
