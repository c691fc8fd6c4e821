/*
 * Keeps the draw order of the graphics under live root canvases and turns one pointer into down,
 * drag, up and click calls. SampleInput drives the gesture: Press hit-tests and stores the
 * handlers, Move feeds the drag handler, and Release ends the gesture and decides whether it was a
 * click. Hit tests walk the cached draw order backwards, so the topmost graphic wins.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/small_sort.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform {
namespace {

// The nearest live handler of type H on `object` or above it, as the component that holds it.
template <class H>
Component* FindHandler(SceneObject* object) {
  for (Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      // The handler interfaces are not Components, so only a dynamic_cast across the object's
      // bases can find them.
      if (dynamic_cast<H*>(c.get()) == nullptr) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && !b->isActiveAndEnabled()) continue;
      return c.get();
    }
  }
  return nullptr;
}

template <class H>
H* As(const Ref<Object>& ref) {
  // An empty reference gives null here, so callers need one check for both no handler and wrong
  // type.
  return dynamic_cast<H*>(ref.get());
}

}  // namespace

UiSystem::UiSystem(World& world) : WorldService(world), input_(world.Service<Input>()) {
  screen_w_ = world.screen().width;
  screen_h_ = world.screen().height;
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  GraphicsInDrawOrder(out);
  return out;
}

namespace {
// Depth first, children after their parent, active objects only.
void CollectGraphics(const SceneObject& o, std::vector<Graphic*>& out) {
  // An inactive object cuts off its whole subtree.
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g != nullptr && g->isActiveAndEnabled()) out.push_back(g);
  for (const Transform* child : o.transform().children()) CollectGraphics(child->gameObject(), out);
}
}  // namespace

const std::vector<Graphic*>& UiSystem::DrawOrder() const {
  const std::uint64_t version = world().structureVersion();
  if (roots_version_ != version) {
    roots_version_ = version;
    world().FindObjectsOfType(roots_);
    // Nested canvases are dropped because the walk from their root already collects their
    // graphics; keeping them would list those twice.
    std::erase_if(roots_, [](const Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); });
  }
  // sortingOrder is a plain field, so the few roots are sorted afresh on every call.
  sorted_ = roots_;
  StableSortSmall(sorted_, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  // Comparing the sorted canvases catches a sortingOrder change that leaves the structure version
  // alone. With orders 0 and 5, changing 5 to -1 swaps the two and rebuilds the list, while
  // changing it to 3 reuses it.
  if (drawn_version_ != version || drawn_canvases_ != sorted_) {
    drawn_version_ = version;
    drawn_canvases_ = sorted_;
    drawn_.clear();
    for (const Canvas* c : sorted_) CollectGraphics(c->gameObject(), drawn_);
  }
  return drawn_;
}

void UiSystem::GraphicsInDrawOrder(std::vector<Graphic*>& out) const { out = DrawOrder(); }

std::vector<Graphic*> UiSystem::RaycastAll(Vec2 screen) const {
  std::vector<Graphic*> hits;
  const std::vector<Graphic*>& drawn = DrawOrder();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    const UiRect* r = g->rectTransform();
    if (r != nullptr && r->ContainsScreenPoint(screen)) hits.push_back(g);
  }
  return hits;
}

// The top hit of RaycastAll, without building the list: players' taps and the pointer ask every frame.
Graphic* UiSystem::Raycast(Vec2 screen) const {
  const std::vector<Graphic*>& drawn = DrawOrder();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    const UiRect* r = g->rectTransform();
    if (r != nullptr && r->ContainsScreenPoint(screen)) return g;
  }
  return nullptr;
}

void UiSystem::SampleInput() {
  // Comes first so that this frame's hit tests use rects placed for the current screen size.
  TrackScreen();

  PointerEventData data;
  bool pressed = false, released = false, canceled = false;
  if (input_.touchCount() > 0) {
    // Only the first touch is followed, and the mouse is read only when there are no touches.
    const Touch t = input_.GetTouch(0);
    data.pointerId = t.fingerId;
    data.position = t.position;
    data.delta = t.deltaPosition;
    pressed = t.phase == TouchPhase::Began;
    released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    canceled = t.phase == TouchPhase::Canceled;
  } else {
    data.position = input_.mousePosition();
    data.delta = input_.mouseDelta();
    pressed = input_.GetMouseButtonDown(0);
    released = input_.GetMouseButtonUp(0);
  }

  if (pressed) {
    if (down_) Release(data, true);  // a lost release: end the old gesture without a click
    Press(data);
    return;
  }
  if (!down_) return;
  // The event data is built anew each frame, so the press position has to be carried over.
  data.pressPosition = press_position_;
  Move(data);
  // When another finger than the one that pressed is released, the gesture ends without a click.
  if (released) Release(data, canceled || data.pointerId != pointer_id_);
}

void UiSystem::Press(const PointerEventData& data) {
  down_ = true;
  dragging_ = false;
  click_eligible_ = true;
  pointer_id_ = data.pointerId;
  press_position_ = data.position;
  Graphic* hit = Raycast(data.position);
  SceneObject* object = hit != nullptr ? &hit->gameObject() : nullptr;
  // Handlers are fixed at the press, so a drag keeps its handler even after the pointer leaves the
  // object.
  click_handler_ = FindHandler<IPointerClickHandler>(object);
  drag_handler_ = FindHandler<IDragHandler>(object);
  Component* down = FindHandler<IPointerDownHandler>(object);
  up_handler_ = FindHandler<IPointerUpHandler>(object);
  PointerEventData d = data;
  d.pressPosition = data.position;
  if (auto* h = dynamic_cast<IPointerDownHandler*>(down)) Guard(down, "OnPointerDown", [&] { h->OnPointerDown(d); });
}

void UiSystem::Move(PointerEventData& data) {
  IDragHandler* drag = As<IDragHandler>(drag_handler_);
  // Holding still sends no OnDrag, even in the middle of a drag.
  if (drag == nullptr || data.delta == Vec2(0.0f)) return;
  if (!dragging_) {
    // Measured straight from the press point, not along the path, and only until the drag starts;
    // coming back closer does not stop it.
    const bool far_enough = glm::length(data.position - press_position_) >= kDragThreshold;
    if (drag->UsesDragThreshold() && !far_enough) return;
    dragging_ = true;
    // A drag rules out the click unless one component handles both; that one can still get it,
    // with `dragging` set.
    if (click_handler_.get() != drag_handler_.get()) click_eligible_ = false;
  }
  data.dragging = true;
  Guard(drag_handler_.get(), "OnDrag", [&] { drag->OnDrag(data); });
}

void UiSystem::Release(const PointerEventData& data, bool canceled) {
  down_ = false;
  const bool was_dragging = dragging_;
  dragging_ = false;
  // Up runs before any click, and also for a canceled gesture.
  if (auto* up = As<IPointerUpHandler>(up_handler_)) Guard(up_handler_.get(), "OnPointerUp", [&] { up->OnPointerUp(data); });
  if (!canceled && click_eligible_ && click_handler_) {
    // The click needs the release to lead to the same handler, not the same graphic: pressing a
    // button's label and releasing on its icon still counts.
    Graphic* hit = Raycast(data.position);
    Component* now = FindHandler<IPointerClickHandler>(hit != nullptr ? &hit->gameObject() : nullptr);
    if (now != nullptr && now == click_handler_.get()) {
      PointerEventData d = data;
      // Move marks only frames with movement, so a drag released while still is marked here.
      d.dragging = was_dragging;
      auto* h = dynamic_cast<IPointerClickHandler*>(now);
      Guard(now, "OnPointerClick", [&] { h->OnPointerClick(d); });
    }
  }
  click_handler_ = nullptr;
  drag_handler_ = nullptr;
  up_handler_ = nullptr;
}

void UiSystem::TrackScreen() {
  const Screen& s = world().screen();
  if (s.width == screen_w_ && s.height == screen_h_) return;
  const Vec2 old(static_cast<float>(screen_w_), static_cast<float>(screen_h_));
  screen_w_ = s.width;
  screen_h_ = s.height;
  for (UiRect* r : world().FindObjectsOfType<UiRect>(true)) {
    const Transform* parent = r->transform().parent();
    // Only the topmost rects are told, since ScreenResized passes the change down. Calling it on a
    // nested rect as well would apply the shift twice.
    if (parent == nullptr || parent->gameObject().GetComponent<UiRect>() == nullptr) r->ScreenResized(old);
  }
}

}  // namespace platform
