#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace platform {

enum class Space { World, Self };

// Position, rotation and scale relative to the parent, plus the hierarchy. World values are
// cached and recomputed on the first read after a change: a change of a transform's local
// values or of its parent marks it and its whole subtree dirty. A dirty transform's
// descendants are always dirty, so marking stops at the first one that already is.
class Transform final : public Component {
 public:
  Vec3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return local_rotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q);
  // Degrees, each in [0, 360).
  Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetEulerAngles(Vec3 e) { SetRotation(math::Euler(e)); }
  Vec3 localEulerAngles() const { return math::EulerAngles(local_rotation_); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(math::Euler(e)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return math::Rotate(rotation(), math::kForward); }
  Vec3 right() const { return math::Rotate(rotation(), math::kRight); }
  Vec3 up() const { return math::Rotate(rotation(), math::kUp); }
  // Turns the object so that its forward axis is `f` (up kept as near world up as it can).
  void SetForward(Vec3 f) { SetRotation(math::LookRotation(f, math::kUp)); }

  Transform* parent() const { return parent_; }
  // With world_position_stays the world pose is kept; otherwise the local values are kept.
  void SetParent(Transform* new_parent, bool world_position_stays = true);
  Transform& root();
  const Transform& root() const;
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  // A child by name, or a path of names separated by '/'. Null when absent.
  Transform* Find(std::string_view path) const;
  // True when `ancestor` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& ancestor) const;

  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  // Directions ignore scale; vectors do not.
  Vec3 TransformDirection(Vec3 d) const { return math::Rotate(rotation(), d); }
  Vec3 InverseTransformDirection(Vec3 d) const { return math::Rotate(math::Inverse(rotation()), d); }
  Vec3 TransformVector(Vec3 v) const;
  Vec3 InverseTransformVector(Vec3 v) const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  void LookAt(Vec3 world_position, Vec3 world_up = math::kUp);
  void LookAt(const Transform& target, Vec3 world_up = math::kUp) { LookAt(target.position(), world_up); }
  // Euler degrees applied as one rotation (z, then x, then y) about the chosen axes.
  void Rotate(Vec3 euler_degrees, Space relative_to = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space relative_to = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void Translate(Vec3 translation, Space relative_to = Space::Self);

  // Bumped on every change of this transform's own local values.
  std::uint64_t version() const { return version_; }

 private:
  friend class World;
  void Touch() {
    ++version_;
    MarkDirty();
  }
  // Which cached world values need recomputing.
  enum Dirty : std::uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8, kAll = 15 };
  void MarkDirty();
  const Mat4& WorldMatrix() const;
  const Mat4& InverseWorldMatrix() const;

  Vec3 local_position_{0.0f};
  Quat local_rotation_ = math::kIdentity;
  Vec3 local_scale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
  mutable std::uint8_t dirty_ = kAll;
  mutable Mat4 world_matrix_{1.0f};
  mutable Mat4 inverse_world_matrix_{1.0f};
  mutable Quat world_rotation_ = math::kIdentity;
  mutable Vec3 world_scale_{1.0f};
};

}  // namespace platform
