/*
 * Attaches components to their object, filling in their links to it before the world hears of
 * them, and reports changes of the active flag to the world.
 */
#include "platform/core/scene_object.hpp"

#include "platform/core/world.hpp"

namespace platform {

SceneObject::SceneObject(World& world, std::string object_name)
    : name(std::move(object_name)), world_(&world) {}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  world_->HierarchyChanged(*this);
}

void SceneObject::MarkPersistent() { transform_->root().gameObject().persistent_ = true; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  // The first Transform attached becomes the object's own. This comes before the next assignment
  // so that the Transform also links to itself.
  if (transform_ == nullptr) transform_ = dynamic_cast<Transform*>(&c);
  c.transform_ = transform_;
  c.world_ = world_;
  world_->ComponentAttached(c);
}

void SceneObject::AttachWithRequired(std::unique_ptr<Component> component,
                                     std::span<const ComponentRequirement> required) {
  World::ConstructionScope scope(*world_);
  // Attached before the checks: if A requires B and B requires A, B's check finds A present and
  // the recursion ends.
  Attach(std::move(component));
  for (const ComponentRequirement& r : required)
    if (!r.present(*this)) r.add(*this);
}

Time& Component::time() const { return object_->world().time(); }
const std::string& Component::GetName() const { return object_->name; }
bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

}  // namespace platform
