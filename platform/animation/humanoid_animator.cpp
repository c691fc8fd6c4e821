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

// Root gives LastBone, for which GetBoneTransform returns null, so PredictTarget answers with the
// pose of the animator's object itself.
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

// For a looping state the loop base stays fixed while a match runs, so the value passes 1 instead
// of wrapping: with base 2, n = 3.1 gives 1.1, which is past any end time up to 1 and completes
// the match. A state that doesn't loop holds at 1.
float Fraction(const State& s, float n, float loop_base) {
  return s.loop ? n - loop_base : std::clamp(n, 0.0f, 1.0f);
}

}  // namespace

// ---- The bone map --------------------------------------------------------------------------------

Animator::Humanoid& Animator::Human() {
  // Created on first use, by target matching as well as by a bone map, so a non-null human_
  // doesn't mean that there is a rig; isHuman() checks rigCount for that.
  if (human_ == nullptr) human_ = std::make_unique<Humanoid>();
  return *human_;
}

const HumanBoneMap& Animator::boneMap() const {
  static const HumanBoneMap kNone;
  return human_ != nullptr ? human_->boneMap : kNone;
}

Vec3 Animator::targetPosition() const { return human_ != nullptr ? human_->targetPosition : Vec3(0.0f); }
Quat Animator::targetRotation() const { return human_ != nullptr ? human_->targetRotation : math::kIdentity; }

void Animator::SetBoneMap(HumanBoneMap map) {
  Human().boneMap = std::move(map);
  BindRig();
  bound_ = false;  // curves on bones find their objects again
}

// Needs human_ to exist. Finds the bones first, then links each to its nearest mapped ancestor,
// then sorts them by depth. The rotations the bones have at the moment of the call become the rest
// pose that IK goal rotations are measured against.
void Animator::BindRig() {
  Humanoid& h = *human_;
  h.rig = {};
  h.rigCount = 0;
  Transform& self = transform();
  // Taking out the object's own rotation makes restModel independent of the way the object faces
  // when the rig is bound.
  const Quat to_model = math::Inverse(self.rotation());
  for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
    const std::string& path = h.boneMap.paths[b];
    if (path.empty()) continue;
    Transform* t = self.Find(path);
    if (t == nullptr) {
      Log::Warning("Animator on " + gameObject().ToString() + ": no bone object at '" + path + "'.");
      continue;
    }
    h.rig[b].transform = t;
    h.rig[b].restModel = to_model * t->rotation();
  }
  // A separate loop, because the search for a mapped ancestor needs every bone's transform to be
  // in place already.
  for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
    Transform* t = h.rig[b].transform.get();
    if (t == nullptr) continue;
    h.rigOrder[h.rigCount++] = static_cast<std::uint8_t>(b);
    Transform* up = t->parent();
    // Direct means that nothing unmapped lies between the bone and its mapped parent or the
    // animator's object. With "Hips/Spine/Chest" and Spine unmapped, Chest gets Hips as parent but
    // isn't direct, so its parent pose has to come from the Spine transform.
    h.rig[b].direct = true;
    while (up != nullptr && up != &self) {
      const auto mapped = std::find_if(h.rig.begin(), h.rig.end(),
                                       [&](const RigBone& r) { return r.transform.get() == up; });
      if (mapped != h.rig.end()) {
        h.rig[b].parent = static_cast<int>(mapped - h.rig.begin());
        break;
      }
      h.rig[b].direct = false;
      up = up->parent();
    }
    const Transform* hips = h.rig[Index(B::Hips)].transform.get();
    // Follows the scene hierarchy, not the mapped parents. The hips are left out because
    // ApplyBodyAndSolve shifts their own pose separately.
    h.rig[b].underHips = hips != nullptr && t != hips && t->IsChildOf(*hips);
  }
  // Parents before children: a parent is nearer the animator's object.
  std::array<int, kHumanBoneCount> depth{};
  for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
    int d = 0;
    for (const Transform* up = h.rig[b].transform.get(); up != nullptr && up != &self; up = up->parent()) ++d;
    depth[b] = d;
  }
  // Only the first rigCount entries are filled. ForwardPose depends on this order: it reads a
  // parent's pose from the same pass.
  std::stable_sort(h.rigOrder.begin(), h.rigOrder.begin() + static_cast<std::ptrdiff_t>(h.rigCount),
                   [&](std::uint8_t a, std::uint8_t b) { return depth[a] < depth[b]; });
}

bool Animator::isHuman() const { return human_ != nullptr && human_->rigCount > 0; }

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  // The comparison also keeps LastBone from indexing past the rig. An unmapped bone gives null
  // too.
  return human_ != nullptr && bone < B::LastBone ? human_->rig[Index(bone)].transform.get() : nullptr;
}

// ---- IK goals --------------------------------------------------------------------------------------
// Without a rig there are no limbs: writes do nothing and reads give the defaults.

Animator::Goal* Animator::FindGoal(AvatarIKGoal goal) {
  return human_ != nullptr ? &human_->goals[static_cast<std::size_t>(goal)] : nullptr;
}
const Animator::Goal& Animator::GoalOf(AvatarIKGoal goal) const {
  static const Goal kNone;
  return human_ != nullptr ? human_->goals[static_cast<std::size_t>(goal)] : kNone;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (Goal* g = FindGoal(goal)) g->positionWeight = math::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  if (Goal* g = FindGoal(goal)) g->rotationWeight = math::Clamp01(weight);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return GoalOf(goal).positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return GoalOf(goal).rotationWeight; }
void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  if (Goal* g = FindGoal(goal)) g->position = position;
}
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const { return GoalOf(goal).position; }
void Animator::SetIKRotation(AvatarIKGoal goal, Quat rotation) {
  const float n = glm::dot(rotation, rotation);
  // A quaternion of almost no length has no direction to normalise, so it is ignored and the
  // earlier goal rotation stays. Otherwise it is scaled to unit length: a squared length of 4 is
  // multiplied by 1/2.
  if (Goal* g = FindGoal(goal); g != nullptr && n > 1e-12f) g->rotation = rotation * (1.0f / std::sqrt(n));
}
Quat Animator::GetIKRotation(AvatarIKGoal goal) const { return GoalOf(goal).rotation; }

Vec3 Animator::bodyPosition() const { return human_ != nullptr ? human_->bodyPosition : Vec3(0.0f); }
void Animator::SetBodyPosition(Vec3 position) {
  if (human_ == nullptr) return;
  human_->bodyPosition = position;
  // Without this flag ApplyBodyAndSolve leaves the hips where the animation put them. ResetGoals
  // clears it, so the position must be set again after each reset.
  human_->bodySet = true;
}

// ---- The IK pass ---------------------------------------------------------------------------------

void Animator::ForwardPose() {
  // Fills h.pose with world poses composed from the local transforms. ResetGoals and
  // ApplyBodyAndSolve work from these, so this has to run after the pose is written and before
  // either of them.
  Humanoid& h = *human_;
  const Transform& self = transform();
  h.objectPose = {self.position(), self.rotation()};
  for (std::size_t i = 0; i < h.rigCount; ++i) {
    const std::size_t b = h.rigOrder[i];
    const Transform& t = *h.rig[b].transform.get();
    BonePose up = h.objectPose;
    // Below an unmapped object the parent pose is read from the scene. Otherwise it is the mapped
    // parent's, computed earlier in this loop, or the animator object's when there is no mapped
    // parent.
    if (!h.rig[b].direct)
      up = {t.parent()->position(), t.parent()->rotation()};
    else if (h.rig[b].parent >= 0)
      up = h.pose[static_cast<std::size_t>(h.rig[b].parent)];
    h.pose[b] = {up.position + math::Rotate(up.rotation, t.localPosition()), up.rotation * t.localRotation()};
  }
}

void Animator::ResetGoals() {
  Humanoid& h = *human_;
  for (std::size_t g = 0; g < kIKGoalCount; ++g) {
    const std::size_t end = Index(kLimbs[g][2]);
    Goal& goal = h.goals[g];
    // Cleared before the check for a bone, so that weights from an earlier pass never carry over.
    goal.positionWeight = goal.rotationWeight = 0.0f;
    if (h.rig[end].transform.get() == nullptr) continue;
    goal.position = h.pose[end].position;
    // Removing the rest rotation makes goals independent of how the rig's bones are oriented: a
    // hand in its rest pose gets the rotation of the animator's object. ApplyBodyAndSolve
    // multiplies restModel back in.
    goal.rotation = glm::normalize(h.pose[end].rotation * math::Inverse(h.rig[end].restModel));
  }
  const std::size_t hips = Index(B::Hips);
  h.bodyPosition = h.rig[hips].transform.get() != nullptr ? h.pose[hips].position : h.objectPose.position;
  h.bodySet = false;
}

// For a direct bone the answer comes from h.pose, so a parent's new rotation must be stored there
// before its child is set.
Quat Animator::ParentRotation(std::size_t b) const {
  const Humanoid& h = *human_;
  if (!h.rig[b].direct) return h.rig[b].transform.get()->parent()->rotation();
  return h.rig[b].parent >= 0 ? h.pose[static_cast<std::size_t>(h.rig[b].parent)].rotation : h.objectPose.rotation;
}

void Animator::SetBoneRotation(std::size_t b, Quat world) {
  Humanoid& h = *human_;
  // Stored first, so that the next bone down the limb converts its world rotation against this new
  // value. Cached positions aren't touched here; the caller updates them.
  h.pose[b].rotation = world;
  Transform& t = *h.rig[b].transform.get();
  if (h.rig[b].direct)
    t.SetLocalRotation(glm::normalize(math::Inverse(ParentRotation(b)) * world));
  else
    t.SetRotation(world);
}

void Animator::ApplyBodyAndSolve() {
  Humanoid& h = *human_;
  const std::size_t hips = Index(B::Hips);
  if (h.bodySet && h.rig[hips].transform.get() != nullptr) {
    const Vec3 shift = h.bodyPosition - h.pose[hips].position;
    Transform& t = *h.rig[hips].transform.get();
    // The shift is in world space, while the local position is in the space of the hips' parent,
    // hence the inverse rotation.
    t.SetLocalPosition(t.localPosition() + math::Rotate(math::Inverse(ParentRotation(hips)), shift));
    h.pose[hips].position += shift;
    // The scene hierarchy carries these bones along with the hips; their cached poses need the
    // same shift or the limbs would be solved from the old places.
    for (std::size_t b = 0; b < kHumanBoneCount; ++b)
      if (h.rig[b].underHips) h.pose[b].position += shift;
  }
  for (std::size_t g = 0; g < kIKGoalCount; ++g) {
    const Goal& goal = h.goals[g];
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
    const std::size_t u = Index(kLimbs[g][0]), l = Index(kLimbs[g][1]), e = Index(kLimbs[g][2]);
    // All three bones are required, even for a goal that has only a rotation weight.
    if (h.rig[u].transform.get() == nullptr || h.rig[l].transform.get() == nullptr ||
        h.rig[e].transform.get() == nullptr)
      continue;
    TwoBoneChain chain{h.pose[u].position, h.pose[l].position, h.pose[e].position,
                       h.pose[u].rotation, h.pose[l].rotation, h.pose[e].rotation};
    if (goal.positionWeight > 0.0f) {
      // Knees bend forward, elbows back, when the animated limb is straight.
      const Vec3 forward = math::Rotate(h.objectPose.rotation, math::kForward);
      // The weight moves the target, not the result: at 0.5 the chain reaches for the point
      // halfway between the animated end and the goal.
      SolveTwoBone(chain, glm::mix(chain.end, goal.position, goal.positionWeight), g < 2 ? forward : -forward);
    }
    // Read after the solve, so the rotation weight blends from the end rotation the chain has by
    // then.
    Quat end_rotation = chain.endRotation;
    if (goal.rotationWeight > 0.0f)
      end_rotation = math::Slerp(end_rotation, goal.rotation * h.rig[e].restModel, goal.rotationWeight);
    // Upper, lower, end: each local rotation is derived from the parent's rotation set just
    // before.
    SetBoneRotation(u, chain.upperRotation);
    SetBoneRotation(l, chain.lowerRotation);
    SetBoneRotation(e, end_rotation);
    // The upper bone only turns in place, so just the two positions below it change.
    h.pose[l].position = chain.lower;
    h.pose[e].position = chain.end;
  }
}

// ---- Root motion and target matching ---------------------------------------------------------

void Animator::MoveByRoot(Vec3 root) {
  if (root == Vec3(0.0f)) return;
  Transform& t = transform();
  // The travel is given in the object's own space and turns with its current rotation.
  t.SetPosition(t.position() + math::Rotate(t.rotation(), root));
}

// Samples what the state would give one property of an object, without writing to the scene. False
// means that no group animates it and out is untouched. The buffer must hold the group's width.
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
      // The motions share the normalized time but each has its own length: in a looping state n =
      // 2.25 reads a 2 second clip at 0.5 s.
      const float t = (s.loop ? n - std::floor(n) : std::clamp(n, 0.0f, 1.0f)) * motion.length;
      for (const AnimatorController::CompiledCurve& c : motion.curves) {
        if (c.slot < g.firstSlot || c.slot >= g.firstSlot + g.width) continue;
        const float v = EvaluateCurve({motion.keys + c.firstKey, c.keyCount}, t);
        // Adding weighted differences from the default lets a motion without this curve count as
        // the default. With default 1, and value 3 at weight 0.5 from one of two equal motions,
        // the result is 1 + 0.5 * 2 = 2.
        out[c.slot - g.firstSlot] += weights[m] * (v - d[c.slot - g.firstSlot]);
      }
    }
    return true;
  }
  return false;
}

// Gives the world pose the part will have at normalized time n if the object goes on from where it
// stands now, at time from. Root and parts without a bone get the object's pose.
Animator::BonePose Animator::PredictTarget(AvatarTarget target, const State& s, const float* weights, float from,
                                           float n) const {
  const Transform& self = transform();
  const Quat turn = self.rotation();
  Vec3 at = self.position();
  // Only the travel still ahead counts; what was covered up to from is already in the object's
  // position.
  if (applyRootMotion && s.hasRoot) at += math::Rotate(turn, RootTravel(s, weights, n) - RootTravel(s, weights, from));
  const Transform* bone = GetBoneTransform(BoneOf(target));
  if (bone == nullptr) return {at, turn};
  // The chain from the animator's object down to the bone, posed as the state has it at n.
  std::array<const Transform*, 32> chain{};
  std::size_t depth = 0;
  for (const Transform* t = bone; t != nullptr && t != &self && depth < chain.size(); t = t->parent())
    chain[depth++] = t;
  BonePose model;
  // The chain was collected from the bone upwards, so it is walked backwards to compose parents
  // first. Objects the state doesn't animate keep their present local pose.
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
    // The position goes first: the offset lies in the parent's frame, before this object's own
    // rotation is added.
    model.position += math::Rotate(model.rotation, p);
    model.rotation = model.rotation * r;
  }
  return {at + math::Rotate(turn, model.position), turn * model.rotation};
}

void Animator::MatchTarget(Vec3 matchPosition, Quat matchRotation, AvatarTarget target,
                           MatchTargetWeightMask weightMask, float startNormalizedTime, float targetNormalizedTime) {
  // A running match isn't replaced; the new request is dropped.
  if (isMatchingTarget() || controller_ == nullptr || base_layer_.current.state < 0) return;
  const Playing& p = base_layer_.current;
  const State& s = *p.compiled;
  const float n = p.time * s.invLength;
  const float loop_base = s.loop ? std::floor(n) : 0.0f;
  const float now = Fraction(s, n, loop_base);
  // Too late in this loop, or in the clip, to reach the target time.
  if (now > targetNormalizedTime) return;
  Human().match = Match{true,      target,         matchPosition,        glm::normalize(matchRotation),
                 weightMask, startNormalizedTime, targetNormalizedTime, p.state,
                 loop_base, now,            Weigh(s)};
}

void Animator::SetTarget(AvatarTarget target, float targetNormalizedTime) {
  // SampleLocal looks objects up in the bound targets, so an unbound animator leaves the last
  // result as it was.
  if (controller_ == nullptr || base_layer_.current.state < 0 || !bound_) return;
  const Playing& p = base_layer_.current;
  const State& s = *p.compiled;
  const float n = p.time * s.invLength;
  const float loop_base = s.loop ? std::floor(n) : 0.0f;
  const BonePose at = PredictTarget(target, s, Weigh(s).data(), n, loop_base + targetNormalizedTime);
  Human().targetPosition = at.position;
  human_->targetRotation = at.rotation;
}

void Animator::MatchStep(bool left_state) {
  Humanoid& h = *human_;
  // Taken from the match, not from the current state, which may be another one once left_state is
  // true.
  const State& s = controller_->compiledLayers()[0].states[static_cast<std::size_t>(h.match.state)];
  float share = 1.0f;
  float now = h.match.last;
  // When the state has been left, the last time and weights stored are used with a share of 1, so
  // the remaining error is closed in this step.
  if (!left_state) {
    const Playing& p = base_layer_.current;
    now = Fraction(s, p.time * s.invLength, h.match.loopBase);
    h.match.weights = Weigh(s);
    // The window hasn't opened: only the time is noted.
    if (now < h.match.start) {
      h.match.last = now;
      return;
    }
    const float from = std::max(h.match.last, h.match.start);
    // The share is of the error still left, which spreads the correction evenly over the window.
    // With end 0.6, a step from 0.3 to 0.4 closes a third of it, and the next, to 0.5, half of the
    // rest. At or past the end the share stays 1.
    if (now < h.match.end && h.match.end > from) share = (now - from) / (h.match.end - from);
    h.match.last = now;
  }
  // Where the part will be at the end time, as the clip poses it there.
  BonePose at = PredictTarget(h.match.target, s, h.match.weights.data(), h.match.loopBase + now,
                              h.match.loopBase + h.match.end);
  Transform& self = transform();
  const Vec3 origin = self.position();
  // Rotation comes before position, because turning the object swings the part around its origin;
  // the predicted position is turned along, so the offset below is measured from the new place.
  if (h.match.mask.rotationWeight > 0.0f) {
    const Quat error = h.match.rotation * math::Inverse(at.rotation);
    const Quat turn = math::Slerp(math::kIdentity, error, share * math::Clamp01(h.match.mask.rotationWeight));
    self.SetRotation(glm::normalize(turn * self.rotation()));
    at.position = origin + math::Rotate(turn, at.position - origin);
  }
  // A mask of (1, 0, 1) corrects the ground plane and leaves the height to the animation.
  const Vec3 error = (h.match.position - at.position) * h.match.mask.positionXYZWeight;
  self.SetPosition(origin + error * share);
  if (share >= 1.0f) h.match.active = false;
}

}  // namespace platform
