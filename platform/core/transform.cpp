/*
 * Treats the local position, rotation and scale as the source and derives world values from them
 * on demand. World matrix, inverse, rotation and scale are cached, each with its own dirty bit,
 * and are recomputed on the first read after being marked. World-space setters convert their
 * argument into the parent's space and end in the local setters. Reparenting relinks the tree,
 * marks the moved subtree and then tells the world.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace platform {

void Transform::SetLocalPosition(Vec3 p) {
  local_position_ = p;
  Touch();
}

void Transform::SetLocalRotation(Quat q) {
  // Renormalised on each set, so rounding from repeated Rotate calls does not build up in the
  // length.
  local_rotation_ = math::Normalize(q);
  Touch();
}

void Transform::SetLocalScale(Vec3 s) {
  local_scale_ = s;
  Touch();
}

// The early return relies on a rule: a transform with every bit set has no descendant with a clear
// one. The getters keep it by refreshing an ancestor value before clearing their own bit. If even
// one bit is clear, the walk must go down again.
void Transform::MarkDirty() {
  if (dirty_ == kAll) return;  // its subtree is dirty already
  dirty_ = kAll;
  for (Transform* child : children_) child->MarkDirty();
}

// Each world value is computed by the same formula as an uncached walk of the parent chain
// would use, so cached and fresh values agree bit for bit.
const Mat4& Transform::WorldMatrix() const {
  if ((dirty_ & kMatrix) != 0) {
    const Mat4 m = math::TRS(local_position_, local_rotation_, local_scale_);
    world_matrix_ = parent_ != nullptr ? parent_->WorldMatrix() * m : m;
    dirty_ &= ~kMatrix;
  }
  return world_matrix_;
}

const Mat4& Transform::InverseWorldMatrix() const {
  if ((dirty_ & kInverse) != 0) {
    inverse_world_matrix_ = math::Inverse(WorldMatrix());
    dirty_ &= ~kInverse;
  }
  return inverse_world_matrix_;
}

Vec3 Transform::position() const {
  return parent_ != nullptr ? math::TransformPoint(parent_->WorldMatrix(), local_position_) : local_position_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
  if ((dirty_ & kRotation) != 0) {
    // The ancestors' values come up to date first: a wholly dirty transform must not have a
    // clean descendant, or marking would stop above it.
    if (parent_ != nullptr) parent_->rotation();
    Quat q = local_rotation_;
    // For root A, child B and this C, q goes from C to B*C to A*(B*C). The parent's cached value
    // would give (A*B)*C, which can round differently.
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) q = t->local_rotation_ * q;
    world_rotation_ = q;
    dirty_ &= ~kRotation;
  }
  return world_rotation_;
}

void Transform::SetRotation(Quat q) {
  // World rotation is parent * local, so the local one is the parent's inverse times q, in that
  // order.
  SetLocalRotation(parent_ != nullptr ? math::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::lossyScale() const {
  if ((dirty_ & kScale) != 0) {
    if (parent_ != nullptr) parent_->lossyScale();  // as in rotation()
    Vec3 s = local_scale_;
    // A plain per-axis product that ignores rotation: local (3,1,1) under (2,1,1) gives (6,1,1)
    // even if this transform is turned. Under a rotated, unevenly scaled chain it can therefore
    // differ from what the matrix does.
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) s *= t->local_scale_;
    world_scale_ = s;
    dirty_ &= ~kScale;
  }
  return world_scale_;
}

Mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

Mat4 Transform::worldToLocalMatrix() const { return InverseWorldMatrix(); }

Vec3 Transform::TransformPoint(Vec3 p) const { return math::TransformPoint(WorldMatrix(), p); }

Vec3 Transform::InverseTransformPoint(Vec3 p) const { return math::TransformPoint(InverseWorldMatrix(), p); }

Vec3 Transform::TransformVector(Vec3 v) const { return math::TransformDirection(WorldMatrix(), v); }

Vec3 Transform::InverseTransformVector(Vec3 v) const { return math::TransformDirection(InverseWorldMatrix(), v); }

void Transform::SetParent(Transform* new_parent, bool world_position_stays) {
  if (new_parent == parent_) return;
  // Refuse cycles: a transform cannot move under its own descendant.
  if (new_parent != nullptr && new_parent->IsChildOf(*this)) return;

  // Read before relinking, because all three depend on the old parent chain.
  const Vec3 world_pos = position();
  const Quat world_rot = rotation();
  const Vec3 world_scale = lossyScale();

  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = new_parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  // The caches still describe the old chain. Marking here also keeps the dirty rule when the new
  // parent is wholly dirty, since later marking from above would stop at it.
  MarkDirty();

  if (world_position_stays) {
    SetPosition(world_pos);
    SetRotation(world_rot);
    const Vec3 parent_scale = parent_ != nullptr ? parent_->lossyScale() : Vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives local 3, which lossyScale multiplies back to
    // 6.
    SetLocalScale(Vec3(math::SafeDivide(world_scale.x, parent_scale.x, world_scale.x),
                       math::SafeDivide(world_scale.y, parent_scale.y, world_scale.y),
                       math::SafeDivide(world_scale.z, parent_scale.z, world_scale.z)));
  }
  Touch();
  world().HierarchyChanged(gameObject());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

const Transform& Transform::root() const {
  const Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

int Transform::GetSiblingIndex() const {
  // A root also reports 0, so the index alone does not tell it from a first child.
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Matches one path segment per level, among direct children only. "Arm/Hand" looks for a child
// "Arm", then "Hand" below it; if the first "Arm" has no "Hand", the loop tries the next child of
// that name.
Transform* Transform::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name != head) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as a child of itself; that is how SetParent also
  // refuses to make a transform its own parent.
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::LookAt(Vec3 world_position, Vec3 world_up) {
  const Vec3 dir = world_position - position();
  // A zero direction defines no facing, so the rotation is left as it was.
  if (math::IsZero(dir)) return;
  SetRotation(math::LookRotation(dir, world_up));
}

void Transform::Rotate(Vec3 euler_degrees, Space relative_to) {
  const Quat delta = math::Euler(euler_degrees);
  if (relative_to == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the world case puts delta on
    // the left to turn about world axes.
    SetLocalRotation(local_rotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::Rotate(Vec3 axis, float degrees, Space relative_to) {
  if (relative_to == Space::Self) {
    SetLocalRotation(local_rotation_ * math::AngleAxis(degrees, axis));
  } else {
    SetRotation(math::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat q = math::AngleAxis(degrees, axis);
  // Only the offset from the point is rotated: position (3,0,0) turned 180 degrees about y around
  // (1,0,0) has offset (2,0,0), which becomes (-2,0,0) and lands at (-1,0,0).
  SetPosition(point + math::Rotate(q, position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(Vec3 translation, Space relative_to) {
  const Vec3 world_delta = relative_to == Space::Self ? TransformDirection(translation) : translation;
  SetPosition(position() + world_delta);
}

}  // namespace platform
