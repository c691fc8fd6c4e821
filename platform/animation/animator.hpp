#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/controller.hpp"
#include "platform/core/world.hpp"

namespace platform {

class AnimatorService;

// What a layer is playing: its current state, or the state it is fading into.
struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;  // of "group.name"; the short name's when the state has no group
  int tagHash = 0;
  // Runs past 1 as the state plays on (each loop adds 1).
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds of the clip
  float speed = 1.0f;   // the state's own speed
  float speedMultiplier = 1.0f;
  bool loop = false;

  bool IsName(std::string_view name) const { return AnimatorHash(name) == shortNameHash; }
  bool IsTag(std::string_view tag) const { return AnimatorHash(tag) == tagHash; }
};

// Plays an AnimatorController on its object: parameters, one state machine per layer, curves
// written to the object and objects below it, animation events on its own object.
//
// It runs in the animator stage of the frame (after OnFrame and the tweens, before OnLateFrame).
// Each pass, per layer: the playing states advance; a running cross-fade moves on, or else the
// first transition whose conditions hold starts (any-state transitions first); the blended pose
// is written; layers with an IK pass call OnAnimatorIK(layer) on the object's live behaviours;
// then the events passed are fired in clip order. A state just entered (enabling, Play, a
// transition) shows its start time in its first pass. A frame longer than a loop fires each of
// its events once; events fire only while a state plays forward. Event times, exit points and
// fade ends count as reached within Time::kDueTolerance.
//
// Disabled (or on an inactive object) it holds its pose and fires nothing; enabled again it
// plays each layer's default state from the start. Parameters keep their values.
//
// Humanoid rigs. The API the figure, the climbing character and the obstacle kit build on:
// - Bones: SetBoneMap names which object below the animator plays each HumanBodyBones bone;
//   GetBoneTransform(bone) is that transform, or null when the rig does not map it. Bones are
//   ordinary transforms and hold the final pose (IK included) after the animator stage. The
//   pose the rig holds when the map is set is its rest pose (IK rotation goals are relative to
//   it), so build the rig, then set the map, before the first pass.
// - Clips (clip.hpp): AddBoneRotation (Euler-degree keys, blended as quaternions),
//   AddBonePosition (the hips), AddRootCurve (the figure's travel in x, y, z of its own frame),
//   AddCurve(CurveTarget::AnimatorFloat("LeftFootCurve"), ...) for curve-driven floats (the
//   blend of the playing clips' curves; a clip without the curve counts as the parameter's
//   default, 0 as written), AddEvent.
// - States (controller.hpp): a BlendTree blends clips by one float parameter (thresholds) or by
//   two (positions); `group` lets two states share a short name ("Braced.Hanging Movement").
// - Pass order, per frame: state machines and the blended pose; root motion (the blended root
//   travel between the two sampled times, turned into the object's frame, when applyRootMotion
//   is on; the base layer's only); target matching; then, for each layer with ikPass in layer
//   order, the IK pass: the goals and the body reset to the animated pose with weights 0,
//   OnAnimatorIK(layer) on the object's enabled behaviours, then the body position applied and
//   the four limbs solved as two-bone chains; then the animation events.
// - Rigs are unscaled: bone lengths and travel are read in world units.
class Animator final : public Behaviour {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1.0f;

  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // Resets parameters to their defaults and every layer to its default state. The targets of the
  // curves are found (by path below this object) at the next pass, and the values they hold then
  // are what the animator writes where a playing state has no curve for them.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // ---- Parameters (an unknown name, or one of another type, logs a warning) ----------------
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(int id, float value) { SetFloat(id, value, {}); }
  // Moves the float toward `value`, reaching it in about `damp_time` seconds over calls of `dt`.
  void SetFloat(std::string_view name, float value, float damp_time, float dt);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  // A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);

  // ---- Playing -------------------------------------------------------------------------------
  // layer -1: the first layer that has the state. An unknown state logs a warning.
  // Play jumps to the state at `normalized_time` (a running cross-fade is dropped).
  void Play(std::string_view state, int layer = -1, float normalized_time = 0.0f);
  void Play(int state_hash, int layer = -1, float normalized_time = 0.0f);
  // Fades from the current state over `normalized_duration` times its length.
  void CrossFade(std::string_view state, float normalized_duration, int layer = -1,
                 float normalized_offset = 0.0f);
  void CrossFade(int state_hash, float normalized_duration, int layer = -1, float normalized_offset = 0.0f);
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                            float normalized_offset = 0.0f);
  void CrossFadeInFixedTime(int state_hash, float seconds, int layer = -1, float normalized_offset = 0.0f);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being faded into; empty when the layer is not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const { return layer_count_; }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // ---- Humanoid -----------------------------------------------------------------------------
  void SetBoneMap(HumanBoneMap map);
  const HumanBoneMap& boneMap() const;
  bool isHuman() const;
  // Null when the rig does not map the bone (or its object is gone).
  Transform* GetBoneTransform(HumanBodyBones bone) const;

  // When on, the blended root travel of the playing states moves this object each pass; a
  // kinematic body on it follows. When off the clips play in place.
  bool applyRootMotion = false;

  // ---- Inverse kinematics (meant for OnAnimatorIK; a write outside the pass is accepted and
  // replaced by the next pass's reset) --------------------------------------------------------
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  // World space. Until set in the pass, the goal is where the animation puts the limb's end.
  void SetIKPosition(AvatarIKGoal goal, Vec3 position);
  Vec3 GetIKPosition(AvatarIKGoal goal) const;
  // The end bone's orientation relative to its rest orientation with the figure unturned: the
  // character's own rotation gives a rest-oriented hand or foot turned with the character.
  void SetIKRotation(AvatarIKGoal goal, Quat rotation);
  Quat GetIKRotation(AvatarIKGoal goal) const;
  // The hips in world space. Set in the pass, it moves the hips (and so the limbs) before the
  // limbs are solved; the goals read back keep their animated positions.
  Vec3 bodyPosition() const;
  void SetBodyPosition(Vec3 position);

  // ---- Target matching ---------------------------------------------------------------------
  // Moves this object over the window [start, end] of the current base-layer state's
  // normalized time (its fractional part on a looping state), each pass by its share of the
  // remaining error, so that `target`, as the clip poses it at `end`, arrives on the position
  // (per-axis weights) and rotation (rotation weight) at `end`. It adds to root motion and works
  // without it. Leaving the state before `end` completes the match at once. A call while a match
  // runs, or past `end`, is ignored.
  void MatchTarget(Vec3 matchPosition, Quat matchRotation, AvatarTarget target,
                   MatchTargetWeightMask weightMask, float startNormalizedTime,
                   float targetNormalizedTime = 1.0f);
  bool isMatchingTarget() const { return human_ != nullptr && human_->match.active; }
  // Where `target` will be at `targetNormalizedTime` of the current state as the clip poses it
  // (targetPosition, targetRotation).
  void SetTarget(AvatarTarget target, float targetNormalizedTime);
  Vec3 targetPosition() const;
  Quat targetRotation() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class AnimatorService;

  struct Param {
    float f = 0.0f;
    float velocity = 0.0f;  // of the damped SetFloat
    int i = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    float time = 0.0f;  // seconds into the clip, unwrapped
    float previous = 0.0f;
    bool fresh = true;      // entered since the last pass: shown at `time`, not advanced
    bool inclusive = true;  // this pass covers [previous, time], not (previous, time]
    // The state's compiled form in the controller held, so a pass reaches it in one step.
    const AnimatorController::CompiledState* compiled = nullptr;
  };
  static Playing Enter(const AnimatorController::CompiledLayer& layer, int state, float time) {
    return Playing{state, time, time, true, true, &layer.states[static_cast<std::size_t>(state)]};
  }
  // A state's motion weights: a blend state's by its parameters now; a plain state's one motion
  // weighs 1.
  using Weights = std::array<float, AnimatorController::kMaxMotions>;
  struct LayerRun {
    Playing current;
    Playing next;  // state -1: no transition
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float weight = 1.0f;
  };
  struct Target {
    Ref<Object> object;  // the component or scene object the group writes
  };
  struct PendingEvent {
    const AnimationClip* clip;
    std::uint32_t index;
  };
  // A mapped bone, resolved when the map is set; the pose the rig holds then is its rest pose.
  struct RigBone {
    Ref<Transform> transform;
    int parent = -1;      // the nearest mapped ancestor; -1: below the animator's object
    bool direct = true;   // its parent transform is that bone's (or the animator's object)
    bool underHips = false;
    Quat restModel = math::kIdentity;  // rest rotation in the animator object's frame
  };
  // The rig's world pose during a pass.
  struct BonePose {
    Vec3 position{0.0f};
    Quat rotation = math::kIdentity;
  };
  struct Goal {
    Vec3 position{0.0f};
    Quat rotation = math::kIdentity;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };
  struct Match {
    bool active = false;
    AvatarTarget target = AvatarTarget::Root;
    Vec3 position{0.0f};
    Quat rotation = math::kIdentity;
    MatchTargetWeightMask mask;
    float start = 0.0f;
    float end = 1.0f;
    int state = -1;          // base-layer state matched
    float loopBase = 0.0f;   // whole loops of the state before the window
    float last = 0.0f;       // fractional time the last pass reached
    std::array<float, AnimatorController::kMaxMotions> weights{1.0f};
  };

  void SetFloat(int id, float value, std::string_view name);
  // -1 / null (and a warning) when the controller has no parameter `id` of the given types.
  int ParamIndex(int id, std::string_view name, ParameterType a, ParameterType b) const;
  Param* Slot(int id, std::string_view name, ParameterType a, ParameterType b);
  const Param* Slot(int id, std::string_view name, ParameterType a, ParameterType b) const;
  Param* Slot(int id, std::string_view name, ParameterType t) { return Slot(id, name, t, t); }
  const Param* Slot(int id, std::string_view name, ParameterType t) const { return Slot(id, name, t, t); }
  int ResolveLayer(int state_hash, int layer, std::string_view name, int& state) const;
  void PlayAt(int state_hash, int layer, float normalized_time, std::string_view name);
  void StartFade(int state_hash, int layer, float duration, bool fixed, float offset, std::string_view name);
  void ResetLayers();
  void Bind();

  // The animator stage, called by the service with this frame's game and real deltas.
  void Animate(float game_dt, float real_dt);
  // Advances one playing state and collects the events it passed.
  void Step(Playing& p, float dt);
  void StepBlend(Playing& p, float dt);
  // The base layer's root travel this pass, blended as its pose is.
  Vec3 BaseRootTravel() const;
  Weights Weigh(const AnimatorController::CompiledState& s) const;
  // The state's root travel from its start to normalized time n, by the given motion weights.
  static Vec3 RootTravel(const AnimatorController::CompiledState& s, const float* weights, float n);
  // A playing state's root travel over this pass, in the object's frame.
  Vec3 PassTravel(const Playing& p) const;
  // False while no transition can fire yet, so the pass need not test them.
  bool MayLeave(const AnimatorController::CompiledLayer& layer, const Playing& p) const;
  bool TryTransitions(LayerRun& run, const AnimatorController::CompiledLayer& layer);
  bool Check(const AnimatorController::CompiledTransition& t, const Playing& p,
             const AnimatorController::CompiledState& from) const;
  void Begin(LayerRun& run, const AnimatorController::CompiledLayer& layer,
             const AnimatorController::CompiledTransition& t);
  void CollectEvents(const AnimatorController::CompiledState& s, const Playing& p, const float* weights);
  void Accumulate(const AnimatorController::CompiledState& s, const Playing& p, float weight, float* out);
  // The whole pose from one state that animates every slot.
  void Assign(const AnimatorController::CompiledState& s, const Playing& p);
  void Apply(const AnimatorController& c);
  void RunIkPass(const AnimatorController& c);

  // Humanoid (humanoid_animator.cpp).
  void BindRig();
  // The parent's world rotation of mapped bone b in this pass's pose.
  Quat ParentRotation(std::size_t b) const;
  void SetBoneRotation(std::size_t b, Quat world);
  void ForwardPose();
  void ResetGoals();
  void ApplyBodyAndSolve();
  void MoveByRoot(Vec3 root);
  void MatchStep(bool left_state);
  // Where `target` stands, in world space, at normalized time `n` of `state` (root travel from
  // `from`, when root motion is on).
  BonePose PredictTarget(AvatarTarget target, const AnimatorController::CompiledState& s, const float* weights,
                         float from, float n) const;
  // The local value a state gives the slot group of `object`'s `kind` at normalized time n; false
  // when nothing animates it.
  bool SampleLocal(const Object* object, AnimatedKind kind, const AnimatorController::CompiledState& s,
                   const float* weights, float n, float* out) const;
  void FireEvents();
  AnimatorStateInfo Info(int layer, const Playing& p) const;
  float StateSpeed(const AnimatorController::CompiledState& s) const;

  LayerRun& Run(std::size_t i) { return i == 0 ? base_layer_ : upper_layers_[i - 1]; }
  const LayerRun& Run(std::size_t i) const { return i == 0 ? base_layer_ : upper_layers_[i - 1]; }

  // What a pass reads is kept together at the front, inside the component: the base layer, a
  // small pose and its first targets.
  static constexpr std::size_t kInlineSlots = 4;
  static constexpr std::size_t kInlineTargets = 2;
  std::shared_ptr<const AnimatorController> controller_;
  struct Humanoid;
  std::unique_ptr<Humanoid> human_;  // see below
  LayerRun base_layer_;
  float* defaults_ = nullptr;  // slotCount() each
  float* values_ = nullptr;
  Target* targets_ = nullptr;  // one per group
  std::array<Target, kInlineTargets> inline_targets_;
  std::array<float, 2 * kInlineSlots> inline_floats_{};
  std::vector<PendingEvent> events_;
  int layer_count_ = 0;
  bool bound_ = false;
  bool registered_ = false;

  std::vector<Param> params_;
  std::vector<LayerRun> upper_layers_;
  std::vector<Target> more_targets_;
  std::vector<float> floats_;   // the defaults and values when they do not fit inline
  std::vector<float> scratch_;  // an upper layer's pose before it is weighed in

  // The humanoid part, made by SetBoneMap (or the first MatchTarget) so that other animators stay
  // small.
  struct Humanoid {
    HumanBoneMap boneMap;
    std::array<RigBone, kHumanBoneCount> rig;
    std::array<std::uint8_t, kHumanBoneCount> rigOrder{};  // parents before children
    std::size_t rigCount = 0;
    std::array<BonePose, kHumanBoneCount> pose;
    BonePose objectPose;  // the animator's object in this pass
    std::array<BonePose, kHumanBoneCount> animatedLocal;  // each IK pass starts from these
    std::array<Goal, kIKGoalCount> goals;
    Vec3 bodyPosition{0.0f};
    bool bodySet = false;
    Match match;
    Vec3 targetPosition{0.0f};
    Quat targetRotation = math::kIdentity;
  };
  Humanoid& Human();
  Goal* FindGoal(AvatarIKGoal goal);
  const Goal& GoalOf(AvatarIKGoal goal) const;
};

// Runs every live animator once per frame, in the order they went live.
class AnimatorService final : public WorldService {
 public:
  explicit AnimatorService(World& world) : WorldService(world) {}
  int order() const override { return service_order::kAnimation; }
  void Animate() override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  std::size_t animatorCount() const;

 private:
  std::vector<Animator*> animators_;  // null where one left during a pass
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace platform
