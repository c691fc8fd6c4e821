/*
 * Builds labels and buttons as UI objects under a given parent, with a button getting its caption
 * from the label helper.
 */
#include "platform/sdk/standin_ui.hpp"

#include <utility>

#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform::sdk::detail {

Text& AddLabel(Transform& parent, std::string name, std::string text, int size, Vec2 position, Vec2 box) {
  SceneObject& o = CreateUiObject(parent, std::move(name));
  UiRect* rect = o.GetComponent<UiRect>();
  rect->SetSize(box);
  rect->SetAnchoredPosition(position);
  Text& label = o.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.alignment = TextAnchor::MiddleCenter;
  // A caption covers its whole button, so it must let clicks through to the face beneath.
  label.raycastTarget = false;
  return label;
}

Button& AddButton(Transform& parent, std::string name, std::string caption, Vec2 position, Vec2 size, Color face,
                  std::function<void()> click) {
  SceneObject& o = CreateUiObject(parent, std::move(name));
  UiRect* rect = o.GetComponent<UiRect>();
  rect->SetSize(size);
  rect->SetAnchoredPosition(position);
  Image& image = o.AddComponent<Image>();
  image.color = face;
  Button& button = o.AddComponent<Button>();
  button.targetGraphic = image;
  button.onClick.AddCall(o, std::move(click));
  // The caption fills the button's box and its font is 40% of the height, cut to a whole number: a
  // height of 120 gives 48, and 150 gives 60.
  AddLabel(o.transform(), "Caption", std::move(caption), static_cast<int>(size.y * 0.4f), Vec2(0, 0), size).color =
      Color::Black();
  return button;
}

}  // namespace platform::sdk::detail
