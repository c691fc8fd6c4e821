// The humanoid part of the animator: the bone map, root motion, target matching and the IK pass.
#include <algorithm>
#include <cmath>

#include "platform/animation/animator.hpp"
#include "platform/animation/two_bone_ik.hpp"
#include "platform/core/log.hpp"

namespace platform {

using State = AnimatorController::CompiledState;
using B = HumanBodyBones;

namespace {

constexpr std::size_t Index(B b) { return static_cast<std::size_t>(b); }

// Upper, lower and end bone of each goal, in AvatarIKGoal order.
constexpr std::array<std::array<B, 3>, kIKGoalCount> kLimbs{{
    {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
    {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot},
    {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
    {B::RightUpperArm, B::RightLowerArm, B::RightHand},
}};

B BoneOf(AvatarTarget t) {
  switch (t) {
    case AvatarTarget::Root:
      return B::LastBone;
    case AvatarTarget::Body:
      return B::Hips;
    case AvatarTarget::LeftFoot:
      return B::LeftFoot;
    case AvatarTarget::RightFoot:
      return B::RightFoot;
    case AvatarTarget::LeftHand:
      return B::LeftHand;
    case AvatarTarget::RightHand:
      return B::RightHand;
  }
  return B::LastBone;
}

float Fraction(const State& s, float n, float loop_base) {
  return s.loop ? n - loop_base : std::clamp(n, 0.0f, 1.0f);
}

}  // namespace

// ---- The bone map --------------------------------------------------------------------------------

void Animator::SetBoneMap(HumanBoneMap map) {
  bone_map_ = std::move(map);
  BindRig();
  bound_ = false;  // curves on bones find their objects again
}

void Animator::BindRig() {
  rig_ = {};
  rig_count_ = 0;
  Transform& self = transform();
  const Quat to_model = math::Inverse(self.rotation());
  for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
    const std::string& path = bone_map_.paths[b];
    if (path.empty()) continue;
    Transform* t = self.Find(path);
    if (t == nullptr) {
      Log::Warning("Animator on " + gameObject().ToString() + ": no bone object at '" + path + "'.");
      continue;
    }
    rig_[b].transform = t;
    rig_[b].restModel = to_model * t->rotation();
  }
  std::array<int, kHumanBoneCount> depth{};
  for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
    Transform* t = rig_[b].transform.get();
    if (t == nullptr) continue;
    rig_order_[rig_count_++] = static_cast<std::uint8_t>(b);
    Transform* up = t->parent();
    rig_[b].direct = true;
    while (up != nullptr && up != &self) {
      ++depth[b];
      const auto mapped = std::find_if(rig_.begin(), rig_.end(),
                                       [&](const RigBone& r) { return r.transform.get() == up; });
      if (mapped != rig_.end()) {
        rig_[b].parent = static_cast<int>(mapped - rig_.begin());
        break;
      }
      rig_[b].direct = false;
      up = up->parent();
    }
    const Transform* hips = rig_[Index(B::Hips)].transform.get();
    rig_[b].underHips = hips != nullptr && t != hips && t->IsChildOf(*hips);
  }
  // Parents before children: a parent is nearer the animator's object.
  for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
    int d = 0;
    for (const Transform* up = rig_[b].transform.get(); up != nullptr && up != &self; up = up->parent()) ++d;
    depth[b] = d;
  }
  std::stable_sort(rig_order_.begin(), rig_order_.begin() + static_cast<std::ptrdiff_t>(rig_count_),
                   [&](std::uint8_t a, std::uint8_t b) { return depth[a] < depth[b]; });
}

bool Animator::isHuman() const { return rig_count_ > 0; }

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  return bone < B::LastBone ? rig_[Index(bone)].transform.get() : nullptr;
}

// ---- IK goals --------------------------------------------------------------------------------------

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  goals_[static_cast<std::size_t>(goal)].positionWeight = math::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[static_cast<std::size_t>(goal)].rotationWeight = math::Clamp01(weight);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  return goals_[static_cast<std::size_t>(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  return goals_[static_cast<std::size_t>(goal)].rotationWeight;
}
void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  goals_[static_cast<std::size_t>(goal)].position = position;
}
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const { return goals_[static_cast<std::size_t>(goal)].position; }
void Animator::SetIKRotation(AvatarIKGoal goal, Quat rotation) {
  goals_[static_cast<std::size_t>(goal)].rotation = glm::normalize(rotation);
}
Quat Animator::GetIKRotation(AvatarIKGoal goal) const { return goals_[static_cast<std::size_t>(goal)].rotation; }

Vec3 Animator::bodyPosition() const { return body_position_; }
void Animator::SetBodyPosition(Vec3 position) {
  body_position_ = position;
  body_set_ = true;
}

// ---- The IK pass ---------------------------------------------------------------------------------

void Animator::ForwardPose() {
  const Transform& self = transform();
  object_pose_ = {self.position(), self.rotation()};
  for (std::size_t i = 0; i < rig_count_; ++i) {
    const std::size_t b = rig_order_[i];
    const Transform& t = *rig_[b].transform.get();
    BonePose up = object_pose_;
    if (!rig_[b].direct)
      up = {t.parent()->position(), t.parent()->rotation()};
    else if (rig_[b].parent >= 0)
      up = pose_[static_cast<std::size_t>(rig_[b].parent)];
    pose_[b] = {up.position + math::Rotate(up.rotation, t.localPosition()), up.rotation * t.localRotation()};
  }
}

void Animator::ResetGoals() {
  for (std::size_t g = 0; g < kIKGoalCount; ++g) {
    const std::size_t end = Index(kLimbs[g][2]);
    Goal& goal = goals_[g];
    goal.positionWeight = goal.rotationWeight = 0.0f;
    if (rig_[end].transform.get() == nullptr) continue;
    goal.position = pose_[end].position;
    goal.rotation = glm::normalize(pose_[end].rotation * math::Inverse(rig_[end].restModel));
  }
  const std::size_t hips = Index(B::Hips);
  body_position_ = rig_[hips].transform.get() != nullptr ? pose_[hips].position : object_pose_.position;
  body_set_ = false;
}

Quat Animator::ParentRotation(std::size_t b) const {
  if (!rig_[b].direct) return rig_[b].transform.get()->parent()->rotation();
  return rig_[b].parent >= 0 ? pose_[static_cast<std::size_t>(rig_[b].parent)].rotation : object_pose_.rotation;
}

void Animator::SetBoneRotation(std::size_t b, Quat world) {
  pose_[b].rotation = world;
  Transform& t = *rig_[b].transform.get();
  if (rig_[b].direct)
    t.SetLocalRotation(glm::normalize(math::Inverse(ParentRotation(b)) * world));
  else
    t.SetRotation(world);
}

void Animator::ApplyBodyAndSolve() {
  const std::size_t hips = Index(B::Hips);
  if (body_set_ && rig_[hips].transform.get() != nullptr) {
    const Vec3 shift = body_position_ - pose_[hips].position;
    Transform& t = *rig_[hips].transform.get();
    t.SetLocalPosition(t.localPosition() + math::Rotate(math::Inverse(ParentRotation(hips)), shift));
    pose_[hips].position += shift;
    for (std::size_t b = 0; b < kHumanBoneCount; ++b)
      if (rig_[b].underHips) pose_[b].position += shift;
  }
  for (std::size_t g = 0; g < kIKGoalCount; ++g) {
    const Goal& goal = goals_[g];
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
    const std::size_t u = Index(kLimbs[g][0]), l = Index(kLimbs[g][1]), e = Index(kLimbs[g][2]);
    if (rig_[u].transform.get() == nullptr || rig_[l].transform.get() == nullptr ||
        rig_[e].transform.get() == nullptr)
      continue;
    TwoBoneChain chain{pose_[u].position, pose_[l].position, pose_[e].position,
                       pose_[u].rotation, pose_[l].rotation, pose_[e].rotation};
    if (goal.positionWeight > 0.0f) {
      // Knees bend forward, elbows back, when the animated limb is straight.
      const Vec3 forward = math::Rotate(object_pose_.rotation, math::kForward);
      SolveTwoBone(chain, glm::mix(chain.end, goal.position, goal.positionWeight), g < 2 ? forward : -forward);
    }
    Quat end_rotation = chain.endRotation;
    if (goal.rotationWeight > 0.0f)
      end_rotation = math::Slerp(end_rotation, goal.rotation * rig_[e].restModel, goal.rotationWeight);
    SetBoneRotation(u, chain.upperRotation);
    SetBoneRotation(l, chain.lowerRotation);
    SetBoneRotation(e, end_rotation);
    pose_[l].position = chain.lower;
    pose_[e].position = chain.end;
  }
}

// ---- Root motion and target matching ---------------------------------------------------------

void Animator::MoveByRoot(Vec3 root) {
  if (root == Vec3(0.0f)) return;
  Transform& t = transform();
  t.SetPosition(t.position() + math::Rotate(t.rotation(), root));
}

bool Animator::SampleLocal(const Object* object, AnimatedKind kind, const State& s, const float* weights,
                           float n, float* out) const {
  const auto& groups = controller_->groups();
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    const AnimatorController::Group& g = groups[gi];
    if (g.kind != kind || targets_[gi].object.get() != object) continue;
    const float* d = defaults_ + g.firstSlot;
    for (std::uint32_t k = 0; k < g.width; ++k) out[k] = d[k];
    for (std::size_t m = 0; m < s.motions.size(); ++m) {
      const AnimatorController::CompiledMotion& motion = s.motions[m];
      if (weights[m] == 0.0f) continue;
      const float t = (s.loop ? n - std::floor(n) : std::clamp(n, 0.0f, 1.0f)) * motion.length;
      for (const AnimatorController::CompiledCurve& c : motion.curves) {
        if (c.slot < g.firstSlot || c.slot >= g.firstSlot + g.width) continue;
        const float v = EvaluateCurve({motion.keys + c.firstKey, c.keyCount}, t);
        out[c.slot - g.firstSlot] += weights[m] * (v - d[c.slot - g.firstSlot]);
      }
    }
    return true;
  }
  return false;
}

Animator::BonePose Animator::PredictTarget(AvatarTarget target, const State& s, const float* weights, float from,
                                           float n) const {
  const Transform& self = transform();
  const Quat turn = self.rotation();
  Vec3 at = self.position();
  if (applyRootMotion && s.hasRoot) at += math::Rotate(turn, RootTravel(s, weights, n) - RootTravel(s, weights, from));
  const Transform* bone = GetBoneTransform(BoneOf(target));
  if (bone == nullptr) return {at, turn};
  // The chain from the animator's object down to the bone, posed as the state has it at n.
  std::array<const Transform*, 32> chain{};
  std::size_t depth = 0;
  for (const Transform* t = bone; t != nullptr && t != &self && depth < chain.size(); t = t->parent())
    chain[depth++] = t;
  BonePose model;
  for (std::size_t i = depth; i-- > 0;) {
    const Transform* t = chain[i];
    float v[4];
    const Vec3 p = SampleLocal(t, AnimatedKind::Position, s, weights, n, v) ? Vec3(v[0], v[1], v[2])
                                                                              : t->localPosition();
    Quat r = t->localRotation();
    if (SampleLocal(t, AnimatedKind::Quaternion, s, weights, n, v))
      r = NormalizedQuat(v);
    else if (SampleLocal(t, AnimatedKind::Rotation, s, weights, n, v))
      r = math::Euler(Vec3(v[0], v[1], v[2]));
    model.position += math::Rotate(model.rotation, p);
    model.rotation = model.rotation * r;
  }
  return {at + math::Rotate(turn, model.position), turn * model.rotation};
}

void Animator::MatchTarget(Vec3 matchPosition, Quat matchRotation, AvatarTarget target,
                           MatchTargetWeightMask weightMask, float startNormalizedTime, float targetNormalizedTime) {
  if (match_.active || controller_ == nullptr || base_layer_.current.state < 0) return;
  const Playing& p = base_layer_.current;
  const State& s = *p.compiled;
  const float n = p.time * s.invLength;
  const float loop_base = s.loop ? std::floor(n) : 0.0f;
  const float now = Fraction(s, n, loop_base);
  if (now > targetNormalizedTime) return;
  match_ = Match{true,      target,         matchPosition,        glm::normalize(matchRotation),
                 weightMask, startNormalizedTime, targetNormalizedTime, p.state,
                 loop_base, now,            p.weights};
}

void Animator::SetTarget(AvatarTarget target, float targetNormalizedTime) {
  if (controller_ == nullptr || base_layer_.current.state < 0 || !bound_) return;
  const Playing& p = base_layer_.current;
  const State& s = *p.compiled;
  const float n = p.time * s.invLength;
  const float loop_base = s.loop ? std::floor(n) : 0.0f;
  const BonePose at = PredictTarget(target, s, p.weights.data(), n, loop_base + targetNormalizedTime);
  target_position_ = at.position;
  target_rotation_ = at.rotation;
}

void Animator::MatchStep(bool left_state) {
  const State& s = controller_->compiledLayers()[0].states[static_cast<std::size_t>(match_.state)];
  float share = 1.0f;
  float now = match_.last;
  if (!left_state) {
    const Playing& p = base_layer_.current;
    now = Fraction(s, p.time * s.invLength, match_.loopBase);
    match_.weights = p.weights;
    if (now < match_.start) {
      match_.last = now;
      return;
    }
    const float from = std::max(match_.last, match_.start);
    if (now < match_.end && match_.end > from) share = (now - from) / (match_.end - from);
    match_.last = now;
  }
  // Where the part will be at the end time, as the clip poses it there.
  BonePose at = PredictTarget(match_.target, s, match_.weights.data(), match_.loopBase + now,
                              match_.loopBase + match_.end);
  Transform& self = transform();
  const Vec3 origin = self.position();
  if (match_.mask.rotationWeight > 0.0f) {
    const Quat error = match_.rotation * math::Inverse(at.rotation);
    const Quat turn = math::Slerp(math::kIdentity, error, share * math::Clamp01(match_.mask.rotationWeight));
    self.SetRotation(glm::normalize(turn * self.rotation()));
    at.position = origin + math::Rotate(turn, at.position - origin);
  }
  const Vec3 error = (match_.position - at.position) * match_.mask.positionXYZWeight;
  self.SetPosition(origin + error * share);
  if (share >= 1.0f) match_.active = false;
}

}  // namespace platform
