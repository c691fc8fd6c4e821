#pragma once

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"

namespace platform {

class SceneObject;

// One component class that another requires on its object: how to tell whether the object has
// one (the class or one derived from it) and how to add one with its defaults.
struct ComponentRequirement {
  bool (*present)(const SceneObject&);
  void (*add)(SceneObject&);
};
template <class R>
constexpr ComponentRequirement Require();

// A component class declares what its object must also carry with a static function
//   static std::span<const ComponentRequirement> RequiredComponents();
// (a table of Require<R>(), defined where the required classes are complete). AddComponent then
// adds each missing one, with its defaults, after the new component and before any of their
// creation runs; a requirement the object already meets, or one that comes back round a cycle,
// adds nothing.
template <class T>
concept HasRequiredComponents = requires {
  { T::RequiredComponents() } -> std::convertible_to<std::span<const ComponentRequirement>>;
};

// A named node of the scene: a transform plus components, with an active flag. The world owns
// it; everyone else holds a Ref.
class SceneObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  const std::string& GetName() const override { return name; }
  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }

  // activeSelf is the object's own flag; activeInHierarchy also needs every ancestor active.
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  // Setting the flag it already has does nothing.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Objects marked persistent survive a scene load. Marking a child marks its root.
  void MarkPersistent();
  bool persistent() const { return persistent_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    if constexpr (HasRequiredComponents<T>)
      AttachWithRequired(std::move(component), T::RequiredComponents());
    else
      Attach(std::move(component));
    return ref;
  }

  // "None" (null) when absent. T may be an interface a component implements.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first in child order. Inactive objects are
  // skipped (with their subtrees) unless include_inactive is set.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    T* found = nullptr;
    VisitSubtree(include_inactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    VisitSubtree(include_inactive, [&](const SceneObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object first, then its ancestors nearest first.
  template <class T>
  T* GetComponentInParent(bool include_inactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;

  SceneObject(World& world, std::string object_name);
  void Attach(std::unique_ptr<Component> component);
  // Attaches, then adds what is missing, all inside one construction scope: every creation run
  // comes after the whole set is on the object, in the order they were attached.
  void AttachWithRequired(std::unique_ptr<Component> component, std::span<const ComponentRequirement> required);

  // Visits objects depth-first; the visitor returns false to stop.
  template <class F>
  bool VisitSubtree(bool include_inactive, F&& visit) const;

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool persistent_ = false;
  std::size_t world_index_ = 0;
};

}  // namespace platform

#include "platform/core/transform.hpp"

namespace platform {

template <class R>
constexpr ComponentRequirement Require() {
  return {[](const SceneObject& o) { return o.GetComponent<R>() != nullptr; },
          [](SceneObject& o) { o.AddComponent<R>(); }};
}

template <class F>
bool SceneObject::VisitSubtree(bool include_inactive, F&& visit) const {
  if (!include_inactive && !active_in_hierarchy_) return true;
  if (!visit(*this)) return false;
  for (Transform* child : transform_->children())
    if (!child->gameObject().VisitSubtree(include_inactive, visit)) return false;
  return true;
}

template <class T>
T* SceneObject::GetComponentInParent(bool include_inactive) const {
  for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
    const SceneObject& o = t->gameObject();
    if (!include_inactive && !o.activeInHierarchy()) continue;
    if (T* found = o.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return object_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return object_->GetComponentInChildren<T>(include_inactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool include_inactive) const {
  return object_->GetComponentsInChildren<T>(include_inactive);
}
template <class T>
T* Component::GetComponentInParent(bool include_inactive) const {
  return object_->GetComponentInParent<T>(include_inactive);
}

}  // namespace platform
