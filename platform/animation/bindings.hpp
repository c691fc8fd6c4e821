#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/animation/clip.hpp"

namespace platform {

// A group of animated floats on one target: a transform's position, an image's colour...
enum class AnimatedKind : std::uint8_t {
  Position, Rotation, Scale, Active, Color, Fill, UiPosition, Float, Parameter,
  Quaternion,  // a local rotation, normalised when written
  Root,        // root travel: kept by the states for root motion, never a slot
};

// Where a curve's property lands: its group's kind and the float it takes within the group.
struct PropertyPlacement {
  AnimatedKind kind;
  std::uint32_t index;
};
PropertyPlacement PlaceProperty(Property p);

// One row per kind of group: how many floats it takes, how an animator finds its target below
// the transform `at` and reads the values it holds (the pose where no curve plays), and how the
// pose is written back. A new animatable property is one row here and one placement.
struct PropertyBinding {
  std::uint32_t width;
  // Null when `at` has nothing of this kind. Not used for Parameter, which the animator keeps.
  Object* (*bind)(Transform& at, const FloatProperty* property, float* values);
  void (*write)(Object& target, const FloatProperty* property, const float* values);
};
inline constexpr std::size_t kAnimatedKindCount = static_cast<std::size_t>(AnimatedKind::Root) + 1;
extern const std::array<PropertyBinding, kAnimatedKindCount> kPropertyBindings;
inline const PropertyBinding& BindingOf(AnimatedKind kind) { return kPropertyBindings[static_cast<std::size_t>(kind)]; }

// Four blended quaternion floats (x, y, z, w) as a unit rotation; identity when they cancel.
Quat NormalizedQuat(const float* v);

}  // namespace platform
