/*
 * Assembles screen elements from UI objects, each created under a given parent and returned by
 * reference so the caller can adjust it further. The larger builders reuse the smaller ones:
 * buttons carry a Label, sliders are made of Icons, and CardPanel stacks a Panel, an Icon and a
 * Label. Input is decided here too, since labels and icons ignore raycasts unless a builder turns
 * them back on.
 */
#include "content/ui_kit.hpp"

#include <memory>

#include "platform/render/texture.hpp"
#include "platform/ui/slider.hpp"

namespace content {

using platform::Color;
using platform::Vec2;

namespace {

// A rounded face whose corners keep their size at any element size.
void Round(platform::Image& face) {
  // The sprite border equals the corner radius, so slicing stretches only the 96 - 2 * 40 = 16
  // pixel middle and leaves the arcs undistorted. Changing one without the other would bend the
  // corners.
  constexpr int kFace = 96, kCorner = 40;
  platform::textures::RoundedRect("UI/RoundedButton", kFace, kCorner);
  face.sprite = std::make_shared<platform::Sprite>("UI/RoundedButton", platform::Vec2(kFace), platform::Vec4(kCorner));
  face.type = platform::Image::Type::Sliced;
}

}  // namespace

platform::SceneObject& Panel(platform::Transform& parent, std::string name, Color color) {
  platform::SceneObject& o = platform::CreateUiObject(parent, std::move(name));
  o.GetComponent<platform::UiRect>()->Stretch();
  o.AddComponent<platform::Image>().color = color;
  return o;
}

platform::SceneObject& Label(platform::Transform& parent, std::string name, std::string text, int font_size,
                             Vec2 position, Vec2 size) {
  platform::SceneObject& o = platform::CreateUiObject(parent, std::move(name));
  auto* rect = o.GetComponent<platform::UiRect>();
  rect->SetSize(size);
  rect->SetAnchoredPosition(position);
  platform::Text& label = o.AddComponent<platform::Text>();
  label.text = std::move(text);
  label.fontSize = font_size;
  label.alignment = platform::TextAnchor::MiddleCenter;
  // Text must not catch the pointer, or a button's caption would take clicks meant for the face
  // beneath it.
  label.raycastTarget = false;
  return o;
}

platform::SceneObject& WireButton(platform::Transform& parent, std::string name, std::string caption,
                                  Vec2 position, Vec2 size, platform::Object& target, std::string operation,
                                  platform::MethodArg argument) {
  platform::SceneObject& o = platform::CreateUiObject(parent, std::move(name));
  auto* rect = o.GetComponent<platform::UiRect>();
  rect->SetSize(size);
  rect->SetAnchoredPosition(position);
  platform::Image& face = o.AddComponent<platform::Image>();
  face.color = Color{0.95f, 0.65f, 0.15f, 1.0f};
  Round(face);
  platform::Button& button = o.AddComponent<platform::Button>();
  button.targetGraphic = face;
  // The method is named by a string, so renaming it in the target's class means changing the
  // callers' strings as well.
  button.onClick.AddCall(target, std::move(operation), std::move(argument));
  // The caption fills the whole face, with its font at 40% of the height, cut to a whole number: a
  // height of 96 gives 38.
  Label(o.transform(), "Caption", std::move(caption), static_cast<int>(size.y * 0.4f), Vec2(0, 0), size);
  return o;
}

}  // namespace content

namespace content {

platform::SceneObject& Icon(platform::Transform& parent, std::string name, Color color, Vec2 position, Vec2 size,
                            bool round) {
  platform::SceneObject& o = platform::CreateUiObject(parent, std::move(name));
  auto* rect = o.GetComponent<platform::UiRect>();
  rect->SetSize(size);
  rect->SetAnchoredPosition(position);
  platform::Image& image = o.AddComponent<platform::Image>();
  image.color = color;
  image.raycastTarget = false;
  // A square uses a texture whose radius is half its side, a full circle, scaled whole with no
  // border. Other sizes, such as 200 by 60, take the sliced face, as stretching the circle would
  // give an ellipse.
  if (round && size.x == size.y) {
    constexpr int kCircle = 128;
    platform::textures::RoundedRect("UI/Circle", kCircle, kCircle / 2);
    image.sprite = std::make_shared<platform::Sprite>("UI/Circle", Vec2(kCircle), platform::Vec4(0));
  } else if (round) {
    Round(image);
  }
  return o;
}

platform::Slider& WireSlider(platform::Transform& parent, std::string name, Vec2 position, Vec2 size, float min,
                             float max, platform::Behaviour& target, std::string operation) {
  platform::SceneObject& o = Icon(parent, std::move(name), Color{0.2f, 0.22f, 0.3f, 1}, position, size);
  // Icon switched raycasts off, but the track has to receive the pointer for dragging.
  o.GetComponent<platform::Image>()->raycastTarget = true;
  platform::SceneObject& fill = Icon(o.transform(), "Fill", Color{0.3f, 0.8f, 0.45f, 1}, Vec2(0), size);
  fill.GetComponent<platform::UiRect>()->Stretch();
  // Equal sides make the handle a circle, 1.6 times the track's height: a track 20 high gets a
  // handle of 32, standing out 6 above and below.
  platform::SceneObject& handle = Icon(o.transform(), "Handle", Color::White(), Vec2(0), Vec2(size.y * 1.6f));
  auto* handle_rect = handle.GetComponent<platform::UiRect>();
  handle_rect->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  platform::Slider& slider = o.AddComponent<platform::Slider>();
  slider.fillRect = *fill.GetComponent<platform::UiRect>();
  slider.handleRect = *handle_rect;
  slider.dragArea = *o.GetComponent<platform::UiRect>();
  slider.SetMinValue(min);
  slider.SetMaxValue(max);
  // The call is added after the range is set, so a value change caused by setting the limits
  // cannot reach `target` during set-up.
  slider.onValueChanged.AddDynamicCall(target, std::move(operation));
  return slider;
}

void Pin(platform::SceneObject& element, Vec2 anchor, Vec2 offset) {
  auto* rect = element.GetComponent<platform::UiRect>();
  // The size is read first and set again below, because changing the anchors of a stretched
  // element can change what its size works out to.
  const Vec2 size = rect->size();
  rect->SetAnchors(anchor, anchor);
  // With the pivot equal to the anchor, the element's own matching corner sits at the offset:
  // anchor (1, 1) and offset (-20, -20) leave a 20 pixel gap at the top right.
  rect->SetPivot(anchor);
  rect->SetSize(size);
  rect->SetAnchoredPosition(offset);
}

platform::SceneObject& CardPanel(platform::Transform& canvas, const char* name, const char* title, Vec2 cardSize,
                                 platform::SceneObject*& panel) {
  panel = &Panel(canvas, name, palette::kDim);
  platform::SceneObject& card = Icon(panel->transform(), "Card", palette::kCard, Vec2(0), cardSize);
  // The title's centre lies 110 below the card's top edge, at y = 390 for a card 1000 high, and
  // its box leaves 30 free on either side.
  Label(card.transform(), "Title", title, 84, Vec2(0, cardSize.y * 0.5f - 110), Vec2(cardSize.x - 60, 120));
  // Hiding the panel hides the card and whatever is later added to it, so the caller shows the
  // whole through `panel`, not through the returned card.
  panel->SetActive(false);
  return card;
}

}  // namespace content
