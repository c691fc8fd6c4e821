#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/humanoid.hpp"
#include "platform/core/methods.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {

// How the value runs from a key to the next one.
enum class KeyMode : std::uint8_t {
  Constant,  // holds the key's value until the next key
  Linear,
  Smooth,  // cubic Hermite through the key's outTangent and the next key's inTangent
};

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  KeyMode mode = KeyMode::Linear;
  float inTangent = 0.0f;   // slope (value per second) arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

// `keys` sorted by time. Before the first key the first value holds, after the last the last.
float EvaluateCurve(std::span<const Keyframe> keys, float time);

// A float that a component offers to clips by name: a clip curve drives it through `set`, and
// `get` gives the value it had before the animator took it over.
struct FloatProperty {
  std::string name;
  std::function<Component*(SceneObject&)> find;
  std::function<float(const Component&)> get;
  std::function<void(Component&, float)> set;
};

template <class T>
FloatProperty ExposeFloat(std::string name, float T::*field);
template <class T>
FloatProperty ExposeFloat(std::string name, float (T::*get)() const, void (T::*set)(float));

// What a curve drives. Paths name objects below the animator's own ("" is the animator's object,
// "Panel/Needle" a grandchild), or a humanoid bone names the object through the animator's bone
// map; transform values are local, rotations Euler degrees or a quaternion (blended
// component-wise, then normalised). The root curve is the figure's travel since the clip's start,
// in the animator object's own frame; it moves nothing itself but drives root motion.
enum class Property : std::uint8_t {
  PositionX, PositionY, PositionZ,
  RotationX, RotationY, RotationZ,
  ScaleX, ScaleY, ScaleZ,
  Active,                          // the object is active while the value is above 0.5
  ColorR, ColorG, ColorB, ColorA,  // a UI graphic's colour
  FillAmount,                      // a UI image's fill
  UiPositionX, UiPositionY,        // a UI element's anchored position
  Float,                           // a component's FloatProperty
  Parameter,                       // one of the animator's float parameters
  QuaternionX, QuaternionY, QuaternionZ, QuaternionW,  // the local rotation
  RootX, RootY, RootZ,             // root travel, for root motion
};

struct CurveTarget {
  std::string path;
  HumanBodyBones bone = HumanBodyBones::LastBone;  // LastBone: the object at `path`
  Property property = Property::PositionX;
  std::string parameter;                               // Parameter
  std::shared_ptr<const FloatProperty> floatProperty;  // Float

  static CurveTarget Of(Property property, std::string path = {}) {
    CurveTarget t;
    t.path = std::move(path);
    t.property = property;
    return t;
  }
  static CurveTarget Bone(HumanBodyBones bone, Property property) {
    CurveTarget t = Of(property);
    t.bone = bone;
    return t;
  }
  static CurveTarget AnimatorFloat(std::string parameter_name) {
    CurveTarget t = Of(Property::Parameter);
    t.parameter = std::move(parameter_name);
    return t;
  }
  static CurveTarget Exposed(FloatProperty property, std::string path = {}) {
    CurveTarget t = Of(Property::Float, std::move(path));
    t.floatProperty = std::make_shared<const FloatProperty>(std::move(property));
    return t;
  }
};

// Keys of a vector curve (a bone's position, the root's travel) and of a rotation curve (Euler
// degrees, kept as a quaternion). Smooth keys get tangents through their neighbours.
struct Vec3Key {
  float time = 0.0f;
  Vec3 value{0.0f};
  KeyMode mode = KeyMode::Linear;
};
struct RotationKey {
  float time = 0.0f;
  Vec3 euler{0.0f};
  KeyMode mode = KeyMode::Linear;
};

// A call the clip makes on its animator's object when playback reaches `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string method;
  MethodArg argument;
};

// Keyframed curves and events: shared data, built once and played by any number of animators.
class AnimationClip final : public Asset {
 public:
  using Builder = std::function<void(AnimationClip&)>;
  struct Curve {
    CurveTarget target;
    std::uint32_t first = 0;  // into keys()
    std::uint32_t count = 0;
  };

  // Zero: the clip ends at its last key or event.
  float length = 0.0f;
  bool loop = false;

  // Keys are sorted by time here.
  void AddCurve(CurveTarget target, std::vector<Keyframe> keys);
  void AddEvent(float time, std::string method, MethodArg argument = {});
  // Humanoid clips. A bone's local rotation, as four quaternion curves; a bone's local position
  // (the hips' height and sway); the root's travel in x, y and z.
  void AddBoneRotation(HumanBodyBones bone, const std::vector<RotationKey>& keys);
  void AddBonePosition(HumanBodyBones bone, const std::vector<Vec3Key>& keys);
  void AddRootCurve(const std::vector<Vec3Key>& keys);

  // Sorts the events and settles the length; Register calls it after the builder.
  void Finish();

  const std::vector<Curve>& curves() const { return curves_; }
  std::span<const Keyframe> Keys(const Curve& c) const { return {keys_.data() + c.first, c.count}; }
  const Keyframe* keyData() const { return keys_.data(); }
  // In time order (ties keep the order they were added in).
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Builds a clip and stores it in Resources under `path`; its name is the last segment.
  static std::shared_ptr<AnimationClip> Register(std::string path, const Builder& build);
  static std::shared_ptr<AnimationClip> Make(std::string clip_name, const Builder& build);

 private:
  std::vector<Curve> curves_;
  std::vector<Keyframe> keys_;  // every curve's keys, contiguous
  std::vector<AnimationEvent> events_;
};

// ---- Templates -------------------------------------------------------------------------------

namespace animation_detail {
// Builds shared animation data; a registered one is named by the last segment of its path.
template <class T>
std::shared_ptr<T> Make(std::string name, const std::function<void(T&)>& build) {
  auto made = std::make_shared<T>();
  made->name = std::move(name);
  if (build) build(*made);
  made->Finish();
  return made;
}
template <class T>
std::shared_ptr<T> Register(std::string path, const std::function<void(T&)>& build) {
  const std::size_t slash = path.rfind('/');
  auto made = Make<T>(slash == std::string::npos ? path : path.substr(slash + 1), build);
  Resources::Add(std::move(path), made);
  return made;
}
}  // namespace animation_detail

template <class T>
FloatProperty ExposeFloat(std::string name, float T::*field) {
  return FloatProperty{std::move(name), [](SceneObject& o) -> Component* { return o.GetComponent<T>(); },
                       [field](const Component& c) { return static_cast<const T&>(c).*field; },
                       [field](Component& c, float v) { static_cast<T&>(c).*field = v; }};
}

template <class T>
FloatProperty ExposeFloat(std::string name, float (T::*get)() const, void (T::*set)(float)) {
  return FloatProperty{std::move(name), [](SceneObject& o) -> Component* { return o.GetComponent<T>(); },
                       [get](const Component& c) { return (static_cast<const T&>(c).*get)(); },
                       [set](Component& c, float v) { (static_cast<T&>(c).*set)(v); }};
}

}  // namespace platform
