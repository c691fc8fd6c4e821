// The UI half of the renderer: live graphics of the root canvases, in draw order, become
// triangles batched by texture, and text items the backend lays out.
#include <algorithm>
#include <cmath>

#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform {
namespace {

// Button states tint the target graphic's colour.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// Appends UI geometry to one draw list. Triangles must run before any vertex is added, because
// VertexUv counts into the last batch.
struct UiBuilder {
  UiDrawList& out;

  // Only the last batch can be extended, which preserves draw order: textures A, A, B, A make
  // three batches. A null texture is a key like any other, and a text batch in between also forces
  // a new one.
  void Triangles(const Texture* texture) {
    if (out.batches.empty() || out.batches.back().kind != UiBatch::Kind::Triangles ||
        out.batches.back().texture != texture) {
      UiBatch b;
      b.texture = texture;
      b.first = static_cast<std::uint32_t>(out.vertices.size());
      out.batches.push_back(b);
    }
  }
  // Texture coordinates come from the place within the full rect, so a partly filled image shows a
  // cut of its picture and not a squeezed one. Both sizes must be above zero, which CollectUi
  // checks.
  void Vertex(Vec2 p, Vec2 min, Vec2 size, Color c) { VertexUv(p, {(p.x - min.x) / size.x, (p.y - min.y) / size.y}, c); }
  void VertexUv(Vec2 p, Vec2 uv, Color c) {
    out.vertices.push_back({p, uv, c});
    ++out.batches.back().count;
  }
  // Nine quads: the corners keep the sprite's border size, the edges and middle stretch.
  void Sliced(Vec2 min, Vec2 size, Vec4 border, Vec2 texture_size, Color c) {
    // Borders wider than the rect shrink together so the corners still meet.
    const float fit = std::min({1.0f, size.x / std::max(border.x + border.z, 1e-3f),
                                size.y / std::max(border.y + border.w, 1e-3f)});
    // The border holds left, bottom, right and top in x, y, z and w. With left and right borders
    // of 20 on a rect 30 wide, fit is 0.75 and each corner takes 15.
    const float xs[4] = {min.x, min.x + border.x * fit, min.x + size.x - border.z * fit, min.x + size.x};
    const float ys[4] = {min.y, min.y + border.y * fit, min.y + size.y - border.w * fit, min.y + size.y};
    // These use the unshrunk border, so a corner made smaller by fit still shows all of its art.
    const float us[4] = {0.0f, border.x / texture_size.x, 1.0f - border.z / texture_size.x, 1.0f};
    const float vs[4] = {0.0f, border.y / texture_size.y, 1.0f - border.w / texture_size.y, 1.0f};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // A strip is empty where the border is zero or where shrunken corners meet; it adds no
        // triangles.
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        const Vec2 a{xs[i], ys[j]}, b{xs[i + 1], ys[j + 1]};
        const Vec2 ta{us[i], vs[j]}, tb{us[i + 1], vs[j + 1]};
        VertexUv(a, ta, c);
        VertexUv({a.x, b.y}, {ta.x, tb.y}, c);
        VertexUv(b, tb, c);
        VertexUv(a, ta, c);
        VertexUv(b, tb, c);
        VertexUv({b.x, a.y}, {tb.x, ta.y}, c);
      }
  }
  // Here a and b bound the piece to draw, while min and size describe the whole rect for the
  // texture coordinates. The six vertices form two triangles, as there is no index list.
  void Quad(Vec2 a, Vec2 b, Vec2 min, Vec2 size, Color c) {
    Vertex(a, min, size, c);
    Vertex({a.x, b.y}, min, size, c);
    Vertex(b, min, size, c);
    Vertex(a, min, size, c);
    Vertex(b, min, size, c);
    Vertex({b.x, a.y}, min, size, c);
  }
  // A pie from the origin side, sweeping amount x 360 degrees.
  void Radial(const Image& image, Vec2 min, Vec2 size, Color c) {
    constexpr int kSteps = 96;
    const Vec2 centre = min + size * 0.5f;
    const float start = static_cast<float>(image.fillOrigin % 4) * 90.0f + 180.0f;  // bottom, right, top, left
    const float sweep = image.fillAmount() * 360.0f * (image.fillClockwise ? 1.0f : -1.0f);
    auto edge = [&](float degrees) {
      const float r = degrees * math::kDeg2Rad;
      const Vec2 d{std::sin(r), std::cos(r)};  // 0 degrees points up, clockwise positive
      // The ray stops at whichever side it meets first. For a 100 x 40 rect at 90 degrees, sx is
      // 50 and sy is 1e30, which gives the middle of the right side. The large value stands for a
      // side the ray runs parallel to.
      const float sx = std::abs(d.x) > 1e-6f ? size.x * 0.5f / std::abs(d.x) : 1e30f;
      const float sy = std::abs(d.y) > 1e-6f ? size.y * 0.5f / std::abs(d.y) : 1e30f;
      return centre + d * std::min(sx, sy);
    };
    // A quarter sweep takes 24 steps of 3.75 degrees. The minimum of 1 keeps the divisions below
    // valid.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 360.0f * kSteps)));
    for (int i = 0; i < steps; ++i) {
      const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
      const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
      Vertex(centre, min, size, c);
      Vertex(edge(a0), min, size, c);
      Vertex(edge(a1), min, size, c);
    }
  }
};

bool HasBorder(const Sprite& s) { return s.border.x > 0 || s.border.y > 0 || s.border.z > 0 || s.border.w > 0; }

// Remembers the lookup in the image, a miss included, to spare a map search per frame. The raw
// pointer holds because the cache owns the texture and lets go only in ClearCache, which changes
// the generation. Comparing the name as well catches a renamed sprite.
const Texture* SpriteTexture(const Image& image) {
  const Sprite* sprite = image.sprite.get();
  if (sprite == nullptr) return nullptr;
  Image::ResolvedSprite& r = image.resolved;
  const std::uint64_t generation = textures::CacheGeneration();
  if (r.sprite != sprite || r.generation != generation || r.name != sprite->name) {
    r.sprite = sprite;
    r.generation = generation;
    r.name = sprite->name;
    r.texture = textures::Find(sprite->name).get();
  }
  return r.texture;
}

}  // namespace

// Rebuilds the list from empty on each call. Batches keep raw pointers to textures and Text
// objects, so the list must be used before those can die.
void Renderer::CollectUi(UiDrawList& out) {
  out.Clear();
  const Screen& screen = world().screen();
  out.screenSize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
  UiSystem* ui = world().FindService<UiSystem>();
  if (ui == nullptr) return;

  // The button under a held pointer shows pressed.
  const Button* pressed = nullptr;
  if (ui->pointerDown()) {
    Input& input = Input::Of(world());
    const Vec2 at = input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
    // The hit may be a label inside the button, so the button is looked up through the parents.
    if (Graphic* hit = ui->Raycast(at)) pressed = hit->buttonInParent();
  }

  UiBuilder b{out};
  for (Graphic* g : ui->DrawOrder()) {
    const UiRect* rect = g->rectTransform();
    if (rect == nullptr) continue;
    Color color = g->color;
    // Only the button's target graphic is tinted, not its other children, and disabled takes
    // precedence over pressed.
    if (const Button* button = g->button(); button != nullptr && button->targetGraphic.get() == g) {
      if (!button->interactable)
        color = color * kDisabledTint;
      else if (button == pressed)
        color = color * kPressedTint;
    }
    // Tested after tinting, so the final alpha decides.
    if (color.a <= 0.0f) continue;
    const auto corners = rect->GetWorldCorners();
    const Vec2 min{corners[0].x, corners[0].y};
    const Vec2 size{corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    if (size.x <= 0.0f || size.y <= 0.0f) continue;

    if (g->kind() == Graphic::Kind::Text) {
      const auto* text = static_cast<const Text*>(g);
      if (text->text.empty()) continue;
      UiBatch batch;
      batch.kind = UiBatch::Kind::Text;
      batch.text = text;
      batch.rectMin = min;
      batch.rectSize = size;
      batch.color = color;
      const Vec2 layout = rect->size();
      // Ratio of world height to layout height: a 50 unit layout drawn 100 high gives 2. A layout
      // without height falls back to 1.
      batch.scale = layout.y > 0.0f ? size.y / layout.y : 1.0f;
      out.batches.push_back(batch);
      continue;
    }
    if (g->kind() != Graphic::Kind::Image) continue;
    const auto* image = static_cast<const Image*>(g);
    const Texture* texture = SpriteTexture(*image);
    b.Triangles(texture);
    const float fill = image->fillAmount();
    // Slicing needs the texture's size and a border; without either, a sliced image becomes a
    // plain quad below.
    if (image->type == Image::Type::Sliced && texture != nullptr && HasBorder(*image->sprite)) {
      b.Sliced(min, size, image->sprite->border,
               {static_cast<float>(texture->width()), static_cast<float>(texture->height())}, color);
    } else if (image->type != Image::Type::Filled || fill >= 1.0f) {
      b.Quad(min, min + size, min, size, color);
    } else if (fill <= 0.0f) {
      continue;
    } else if (image->fillMethod == Image::FillMethod::Horizontal) {
      const float w = size.x * fill;
      // With min.x 10, width 200 and fill 0.25, the bar is 50 wide and starts at 160 for origin 1,
      // otherwise at 10.
      const float x0 = image->fillOrigin == 1 ? min.x + size.x - w : min.x;
      b.Quad({x0, min.y}, {x0 + w, min.y + size.y}, min, size, color);
    } else if (image->fillMethod == Image::FillMethod::Vertical) {
      const float h = size.y * fill;
      const float y0 = image->fillOrigin == 1 ? min.y + size.y - h : min.y;
      b.Quad({min.x, y0}, {min.x + size.x, y0 + h}, min, size, color);
    } else {
      b.Radial(*image, min, size, color);
    }
  }
}

}  // namespace platform
