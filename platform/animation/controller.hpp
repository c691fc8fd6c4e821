#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/bindings.hpp"
#include "platform/animation/clip.hpp"
#include "platform/core/resources.hpp"

namespace platform {

// The hash animators use for state, tag and parameter names (32-bit FNV-1a).
int AnimatorHash(std::string_view name);

enum class ParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode : std::uint8_t {
  If,        // a bool or trigger is set
  IfNot,     // a bool is clear
  Greater,   // float or int
  Less,      // float or int
  Equals,    // int
  NotEqual,  // int
};

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

// A transition fires when all its conditions hold and, with an exit time, in the frame the
// source state's normalized time reaches it (below 1: each loop; 1 or more: once reached). One
// with neither conditions nor an exit time never fires. Triggers it reads are consumed.
struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  // Seconds when fixedDuration, else a fraction of the length of the state being left.
  float duration = 0.0f;
  bool fixedDuration = false;
  float offset = 0.0f;              // normalized start time of the target state
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none, or a clip of no length: one second long
  float speed = 1.0f;
  std::string speedParameter;  // a float that multiplies the speed; empty for none
  std::optional<bool> loop;    // unset: the clip's own loop flag
  std::string tag;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.0f;  // the base layer always weighs 1
  bool ikPass = false;         // run OnAnimatorIK(layer) on the animator's object each pass
  std::string defaultState;    // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
};

// A state machine description: parameters and layers of states and transitions. Shared data:
// built once by a builder function, then played by any number of animators.
class AnimatorController final : public Asset {
 public:
  using Builder = std::function<void(AnimatorController&)>;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  AnimatorLayer& AddLayer(std::string layer_name, float weight = 1.0f);
  void AddFloat(std::string param, float value = 0.0f);
  void AddInt(std::string param, int value = 0);
  void AddBool(std::string param, bool value = false);
  void AddTrigger(std::string param);

  // Resolves names into the compiled form the animators run. A transition, condition or curve
  // naming something unknown is logged as an error and left out; false when anything was.
  bool Finish();

  // Builds a controller and stores it in Resources under `path`; its name is the last segment.
  static std::shared_ptr<AnimatorController> Register(std::string path, const Builder& build);
  static std::shared_ptr<AnimatorController> Make(std::string controller_name, const Builder& build);

  // ---- The compiled form (read by Animator) --------------------------------------------------
  using GroupKind = AnimatedKind;
  struct Group {
    GroupKind kind;
    std::uint32_t firstSlot = 0;
    std::uint32_t width = 1;
    int parameter = -1;                       // Parameter
    const FloatProperty* property = nullptr;  // Float
    std::string path;
  };
  struct CompiledCurve {
    std::uint32_t slot;
    std::uint32_t firstKey;  // into the clip's keys
    std::uint32_t keyCount;
  };
  struct CompiledCondition {
    ConditionMode mode;
    int parameter;
    float threshold;
  };
  struct CompiledTransition {
    int to;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
    bool fixedDuration;
    float offset;
    bool canTransitionToSelf;
  };
  struct CompiledState {
    int nameHash;
    int tagHash;
    const AnimationClip* clip;
    const Keyframe* keys;
    float length;
    float invLength;
    float speed;
    int speedParameter;
    bool loop;
    bool hasEvents;
    bool coversAllSlots;  // its curves write every slot, so no default shows through
    // Clip seconds before which none of its own transitions can fire: the earliest exit point,
    // or 0 when one fires on its conditions alone.
    float quietUntil;
    std::vector<CompiledCurve> curves;
    std::vector<CompiledTransition> transitions;
  };
  struct CompiledLayer {
    int defaultState;
    float weight;
    bool ikPass;
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> anyState;
    std::vector<std::uint32_t> slots;  // every slot a state of this layer animates
  };

  const std::vector<Group>& groups() const { return groups_; }
  std::uint32_t slotCount() const { return slot_count_; }
  const std::vector<CompiledLayer>& compiledLayers() const { return compiled_; }
  const std::vector<int>& parameterHashes() const { return parameter_hashes_; }
  bool hasIkPass() const { return has_ik_pass_; }
  // Writing the pose can run game code (an animated active flag runs run points).
  bool writesActive() const { return writes_active_; }
  // -1 when absent.
  int FindParameter(int hash) const;
  int FindState(int layer, int hash) const;

 private:
  std::uint32_t SlotFor(const CurveTarget& target, bool& ok);
  bool CompileTransition(const AnimatorLayer& layer, const AnimatorTransition& t, CompiledTransition& out);

  std::vector<Group> groups_;
  std::uint32_t slot_count_ = 0;
  std::vector<CompiledLayer> compiled_;
  std::vector<int> parameter_hashes_;
  bool has_ik_pass_ = false;
  bool writes_active_ = false;
};

}  // namespace platform
