#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/resources.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Button;
class Canvas;
class Texture;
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
  enum class Kind { Other, Image, Text };

  Color color;
  bool raycastTarget = true;

  Kind kind() const { return kind_; }
  UiRect* rectTransform() const;
  // The Button on this object, and the nearest live one on it or above it; null when none.
  Button* button() const;
  Button* buttonInParent() const;
  // The nearest canvas above (or on) this object; null when it is not on a canvas.
  Canvas* canvas() const;

 protected:
  explicit Graphic(Kind kind = Kind::Other) : kind_(kind) {}

 private:
  // The lookups above run for every graphic every frame; they are redone only when the
  // world's structure has changed since. The button above is looked up apart, as only the
  // pointer's hit asks for it.
  void RefreshLinks() const;

  Kind kind_;
  mutable std::uint64_t links_version_ = 0;
  mutable std::uint64_t button_in_parent_version_ = 0;
  mutable UiRect* rect_ = nullptr;
  mutable Button* button_ = nullptr;
  mutable Button* button_in_parent_ = nullptr;
};

// A sprite, tinted by the colour. fillAmount is kept in [0, 1]; a Filled image shows that
// fraction of itself.
class Image final : public Graphic {
 public:
  Image() : Graphic(Kind::Image) {}

  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fill_amount_; }
  void SetFillAmount(float v) { fill_amount_ = math::Clamp01(v); }

  // The renderer's lookup of the sprite's texture by name, kept while the sprite, its name
  // and the texture cache stay the same.
  struct ResolvedSprite {
    const Sprite* sprite = nullptr;
    std::string name;
    std::uint64_t generation = 0;
    const Texture* texture = nullptr;
  };
  mutable ResolvedSprite resolved;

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
  Text() : Graphic(Kind::Text) {}

  std::string text;
  int fontSize = 14;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace platform
