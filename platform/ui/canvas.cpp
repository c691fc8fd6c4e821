#include "platform/ui/canvas.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform {

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>(true) == nullptr;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t != nullptr; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return *root;
}

namespace {
// The screen rect: origin bottom-left, so world units are screen pixels.
void AddScreenRect(SceneObject& object) {
  if (object.GetComponent<UiRect>() != nullptr) return;
  UiRect& r = object.AddComponent<UiRect>();
  r.SetPivot(Vec2(0.0f));
  r.SetAnchors(Vec2(0.0f), Vec2(1.0f));
  r.SetSizeDelta(Vec2(0.0f));
  // The setters above keep the anchored position, which moves the object; a root canvas sits
  // at the origin.
  object.transform().SetLocalPosition(Vec3(0.0f));
}
}  // namespace

void Canvas::OnCreated() {
  AddScreenRect(gameObject());
  world().Service<UiSystem>();
  PlaceAtOrigin();
}

void Canvas::OnEnabled() { PlaceAtOrigin(); }

void Canvas::PlaceAtOrigin() {
  if (!isRootCanvas()) return;
  transform().SetPositionAndRotation(Vec3(0.0f), math::kIdentity);
}

SceneObject& CreateCanvas(World& world, std::string name, int sorting_order) {
  World::ConstructionScope scope(world);
  SceneObject& object = world.CreateObject(std::move(name));
  // The rect goes on now, not in OnCreated: inside a scene's construction scope OnCreated comes
  // only after the builder has laid out the children against it.
  AddScreenRect(object);
  object.AddComponent<Canvas>().sortingOrder = sorting_order;
  return object;
}

SceneObject& CreateUiObject(Transform& parent, std::string name) {
  SceneObject& object = parent.world().CreateObject(std::move(name), &parent);
  object.AddComponent<UiRect>().SetAnchoredPosition(Vec2(0.0f));
  return object;
}

}  // namespace platform
