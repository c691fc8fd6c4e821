#pragma once

#include <string>

#include "platform/core/behaviour.hpp"

namespace platform {

class SceneObject;
class Transform;
class World;

// A screen-space overlay: world units are pixels, origin at the bottom-left corner, y up.
// A root canvas sits at the world origin and its rect is the screen. Canvases draw (and take
// pointer hits) by sortingOrder, higher on top; equal orders go by creation, later on top.
// Within a canvas, later in hierarchy order (depth first, children after their parent) draws
// on top. A canvas inside another canvas is part of it.
class Canvas final : public Behaviour {
 public:
  int sortingOrder = 0;

  bool isRootCanvas() const;
  // The outermost canvas this one belongs to.
  Canvas& rootCanvas();

  // Gives the object a full-screen rect and makes sure the world has its UI service.
  void OnCreated() override;
  void OnEnabled() override;

 private:
  void PlaceAtOrigin();
};

// Builders for content: a root canvas object, and a UI element (an object with a UiRect)
// under a parent.
SceneObject& CreateCanvas(World& world, std::string name = "Canvas", int sorting_order = 0);
SceneObject& CreateUiObject(Transform& parent, std::string name);

}  // namespace platform
