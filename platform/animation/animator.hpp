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
  // False while no transition can fire yet, so the pass need not test them.
  bool MayLeave(const AnimatorController::CompiledLayer& layer, const Playing& p) const;
  bool TryTransitions(LayerRun& run, const AnimatorController::CompiledLayer& layer);
  bool Check(const AnimatorController::CompiledTransition& t, const Playing& p,
             const AnimatorController::CompiledState& from) const;
  void Begin(LayerRun& run, const AnimatorController::CompiledLayer& layer,
             const AnimatorController::CompiledTransition& t);
  void CollectEvents(const AnimatorController::CompiledState& s, const Playing& p);
  void Accumulate(const AnimatorController::CompiledState& s, const Playing& p, float weight, float* out);
  // The whole pose from one state that animates every slot.
  void Assign(const AnimatorController::CompiledState& s, const Playing& p);
  void Apply(const AnimatorController& c);
  void RunIkPass(const AnimatorController& c);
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
