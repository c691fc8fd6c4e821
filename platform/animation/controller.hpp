#pragma once

#include <array>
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

// One clip of a blend state, placed by a threshold on the blend parameter (one parameter) or by
// a position in the plane of the two (two parameters).
struct BlendMotion {
  std::shared_ptr<const AnimationClip> clip;
  float threshold = 0.0f;
  Vec2 position{0.0f};
};

// A state's motion blended from clips by one float parameter or two. With one, the two motions
// whose thresholds bracket the value share it linearly (beyond the ends the end motion plays
// alone); with two, each motion's weight falls off with the value's distance from its position
// toward each other motion (gradient bands), and the weights are normalised. The motions share
// the state's normalized time; the state lasts the weighted mean of their lengths. Curves, curve
// floats and root travel blend by the weights; events fire from the heaviest motion.
struct BlendTree {
  std::string parameter;
  std::string parameterY;  // empty: one parameter
  std::vector<BlendMotion> motions;
};

// A state's name is short ("Hanging Movement"): the state name test matches it. States of
// different groups may share a short name; then transitions, defaults, Play and CrossFade name
// the state as "group.name" ("Braced.Hanging Movement"), and a bare name that two states share
// is an error.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none, or a clip of no length: one second long
  float speed = 1.0f;
  std::string speedParameter;  // a float that multiplies the speed; empty for none
  std::optional<bool> loop;    // unset: the clip's own loop flag
  std::string tag;
  std::string group;
  BlendTree blend;  // when it has motions, they play instead of the clip
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.0f;  // the base layer always weighs 1
  // Each pass, after the pose and root motion: the IK goals reset, OnAnimatorIK(layer) on the
  // animator object's behaviours, then the body position and the limbs solved.
  bool ikPass = false;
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
    HumanBodyBones bone = HumanBodyBones::LastBone;  // LastBone: the object at path
  };
  struct CompiledCurve {
    std::uint32_t slot;
    std::uint32_t firstKey;  // into the clip's keys
    std::uint32_t keyCount;
  };
  // A clip's root travel: per axis the first key and the count (0: no curve on that axis).
  struct RootCurves {
    std::array<std::uint32_t, 3> firstKey{};
    std::array<std::uint32_t, 3> keyCount{};
    bool any() const { return keyCount[0] + keyCount[1] + keyCount[2] > 0; }
  };
  // One clip of a blend state.
  struct CompiledMotion {
    const AnimationClip* clip = nullptr;
    const Keyframe* keys = nullptr;
    float length = 1.0f;
    float threshold = 0.0f;
    Vec2 position{0.0f};
    std::vector<CompiledCurve> curves;
    RootCurves root;
  };
  static constexpr std::size_t kMaxMotions = 8;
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
    int nameHash;  // the short name
    int fullPathHash;  // "group.name"; the short name's hash when the state has no group
    int tagHash;
    const AnimationClip* clip;  // the first motion's, null for none
    float length;  // of the clip; of the first motion for a blend state
    float invLength;
    float speed;
    int speedParameter;
    bool loop;
    bool hasEvents;
    bool blend = false;    // its motions blend by parameters
    bool hasRoot = false;  // a motion has root travel
    bool coversAllSlots;  // one motion whose curves write every slot, so no default shows through
    // Clip seconds before which none of its own transitions can fire: the earliest exit point,
    // or 0 when one fires on its conditions alone.
    float quietUntil;
    // The first motion's curves and keys, so that a plain state's pass reaches them in one step.
    const CompiledCurve* curves = nullptr;
    std::uint32_t curveCount = 0;
    const Keyframe* keys = nullptr;
    std::vector<CompiledTransition> transitions;
    // The clip as one motion, or a blend state's motions; none without a clip.
    std::vector<CompiledMotion> motions;
    int blendParameter = -1;
    int blendParameterY = -1;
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
  bool hasRootMotion() const { return has_root_motion_; }
  // Writing the pose can run game code (an animated active flag runs run points).
  bool writesActive() const { return writes_active_; }
  // -1 when absent.
  int FindParameter(int hash) const;
  // By "group.name", or by a short name no other state of the layer has; -1 when absent,
  // kAmbiguousState when two states of the layer share that short name.
  static constexpr int kAmbiguousState = -2;
  int FindState(int layer, int hash) const;

 private:
  std::uint32_t SlotFor(const CurveTarget& target, bool& ok);
  bool CompileMotion(const AnimationClip& clip, CompiledLayer& layer, CompiledMotion& out);
  int BlendParameter(const AnimatorState& s, const std::string& param, bool& ok);
  // A state named by a transition or a default; logs what is wrong with the name.
  int NamedState(int layer, const std::string& state_name, const std::string& unknown);
  bool CompileTransition(const AnimatorLayer& layer, const AnimatorTransition& t, CompiledTransition& out);

  std::vector<Group> groups_;
  std::uint32_t slot_count_ = 0;
  std::vector<CompiledLayer> compiled_;
  std::vector<int> parameter_hashes_;
  bool has_ik_pass_ = false;
  bool has_root_motion_ = false;
  bool writes_active_ = false;
};

}  // namespace platform
