#include "content/ui_kit.hpp"

#include <memory>

#include "platform/render/texture.hpp"

namespace content {

using platform::Color;
using platform::Vec2;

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
  label.raycastTarget = false;
  return o;
}

platform::SceneObject& WireButton(platform::Transform& parent, std::string name, std::string caption,
                                  Vec2 position, Vec2 size, platform::Behaviour& target, std::string operation) {
  platform::SceneObject& o = platform::CreateUiObject(parent, std::move(name));
  auto* rect = o.GetComponent<platform::UiRect>();
  rect->SetSize(size);
  rect->SetAnchoredPosition(position);
  platform::Image& face = o.AddComponent<platform::Image>();
  face.color = Color{0.95f, 0.65f, 0.15f, 1.0f};
  // A rounded face whose corners keep their size at any button size.
  constexpr int kFace = 96, kCorner = 40;
  platform::textures::RoundedRect("UI/RoundedButton", kFace, kCorner);
  face.sprite = std::make_shared<platform::Sprite>("UI/RoundedButton", platform::Vec2(kFace), platform::Vec4(kCorner));
  face.type = platform::Image::Type::Sliced;
  platform::Button& button = o.AddComponent<platform::Button>();
  button.targetGraphic = face;
  button.onClick.AddCall(target, std::move(operation));
  Label(o.transform(), "Caption", std::move(caption), static_cast<int>(size.y * 0.4f), Vec2(0, 0), size);
  return o;
}

}  // namespace content
