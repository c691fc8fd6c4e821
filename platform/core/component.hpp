#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.hpp"

namespace platform {

class SceneObject;
class Time;
class Transform;
class World;

// Base of everything attached to a scene object. A component always belongs to exactly one
// object; the object (and through it the world) owns it.
class Component : public Object {
 public:
  SceneObject& gameObject() const { return *object_; }
  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  // The world's clocks (shorthand for world().time()).
  Time& time() const;

  // A component's name is its object's name.
  const std::string& GetName() const override;
  bool CompareTag(std::string_view tag) const;

  // Lookups on the component's own object (see SceneObject).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent(bool include_inactive = false) const;

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  // The object's, kept here: hot loops reach them without a trip through the object.
  Transform* transform_ = nullptr;
  World* world_ = nullptr;
  bool awake_pending_ = false;  // created inside a construction scope, run points not yet delivered
};

}  // namespace platform
