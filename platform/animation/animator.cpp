/*
 * Plays a controller's state machine and writes the animated values into the scene.
 * AnimatorService::Animate drives the enabled animators; for each, Animator::Animate steps the
 * layers' states and fades, tries transitions, and mixes curves into a flat array of value slots,
 * which Apply writes to the objects found by Bind. Root motion, target matching, IK and events
 * follow in that order. State times are seconds that grow past the state's length and are wrapped
 * or clamped where they are read. SetController discards the binding, and the next pass makes a
 * new one.
 */
#include "platform/animation/animator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.hpp"

namespace platform {

using Layer = AnimatorController::CompiledLayer;
using State = AnimatorController::CompiledState;
using Transition = AnimatorController::CompiledTransition;
using GroupKind = AnimatorController::GroupKind;

namespace {

// An empty name means that the caller had only the hash: id 42 then reads #42, while the name Run
// appears in single quotes.
std::string Named(std::string_view name, int id) {
  // Appended bit by bit: GCC 12 misreads "literal" + string&& under -O3 (-Wrestrict).
  std::string out(1, name.empty() ? '#' : '\'');
  if (name.empty()) return out.append(std::to_string(id));
  return out.append(name).append(1, '\'');
}

// Times within this of an event or an exit point have reached it: fifty frames of 0.02 s must
// still make one second.
constexpr float kTolerance = static_cast<float>(Time::kDueTolerance);

float ClipTime(const State& s, float t) {
  // Time grows past the length: 5 s in a 2 s clip reads as 2 s, or as 1 s if it loops. Rounding
  // down also wraps times below zero, -0.5 s to 1.5 s, for backward play.
  if (!s.loop) return std::clamp(t, 0.0f, s.length);
  return t - std::floor(t / s.length) * s.length;
}

// Seconds into motion m at state time t: a blend state's motions share its normalized time.
float MotionTime(const State& s, std::size_t m, float t) {
  const float length = s.motions[m].length;
  // A first motion as long as its state needs no normalizing. Otherwise a 1 s motion in a looping
  // 2 s state at 3 s has n = 1.5 and reads at 0.5 s.
  if (m == 0 && length == s.length) return ClipTime(s, t);
  const float n = t * s.invLength;
  return s.loop ? (n - std::floor(n)) * length : std::clamp(n, 0.0f, 1.0f) * length;
}

// Seconds of the blend at its current weights, for its pace; a plain state's own length.
float BlendedLength(const State& s, const float* weights) {
  if (!s.blend) return s.length;
  float length = 0.0f;
  for (std::size_t m = 0; m < s.motions.size(); ++m) length += weights[m] * s.motions[m].length;
  // A blend of zero length falls back to the state's own, since StepBlend divides by the result.
  return length > 0.0f ? length : s.length;
}

}  // namespace

// ---- Set-up --------------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  if (human_ != nullptr) human_->match = Match{};  // it named a state of the old controller
  params_.clear();
  upper_layers_.clear();
  layer_count_ = 0;
  bound_ = false;
  if (controller_ == nullptr) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    Param v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
  layer_count_ = static_cast<int>(controller_->compiledLayers().size());
  upper_layers_.resize(layer_count_ > 1 ? static_cast<std::size_t>(layer_count_ - 1) : 0);
  // Weights are set here and not in ResetLayers, so one changed by SetLayerWeight outlasts
  // disabling and enabling.
  for (int i = 0; i < layer_count_; ++i)
    Run(static_cast<std::size_t>(i)).weight =
        controller_->compiledLayers()[static_cast<std::size_t>(i)].weight;
  ResetLayers();
}

void Animator::ResetLayers() {
  if (controller_ == nullptr) return;
  for (std::size_t i = 0; i < static_cast<std::size_t>(layer_count_); ++i) {
    LayerRun& run = Run(i);
    const Layer& layer = controller_->compiledLayers()[i];
    // A layer without a default state gets an empty Playing, whose negative state index makes
    // Animate pass it over.
    run.current = layer.defaultState >= 0 ? Enter(layer, layer.defaultState, 0.0f) : Playing{};
    run.next = Playing{};
  }
}

void Animator::OnEnabled() {
  ResetLayers();
  if (!registered_) {
    world().Service<AnimatorService>().Add(*this);
    registered_ = true;
  }
}

void Animator::OnDisabled() {
  if (!registered_) return;
  registered_ = false;
  if (auto* service = world().FindService<AnimatorService>()) service->Remove(*this);
}

void Animator::Bind() {
  const AnimatorController& c = *controller_;
  const auto& groups = c.groups();
  for (Target& t : inline_targets_) t.object = nullptr;
  more_targets_.clear();
  if (groups.size() > kInlineTargets) more_targets_.resize(groups.size());
  targets_ = groups.size() > kInlineTargets ? more_targets_.data() : inline_targets_.data();
  const std::size_t n = c.slotCount();
  floats_.clear();
  inline_floats_.fill(0.0f);
  // One block holds both halves, n defaults and then n values: with n = 100 the values start at
  // index 100.
  if (n > kInlineSlots) floats_.assign(2 * n, 0.0f);
  defaults_ = n > kInlineSlots ? floats_.data() : inline_floats_.data();
  values_ = defaults_ + n;
  scratch_.assign(c.compiledLayers().size() > 1 ? n : 0, 0.0f);
  events_.reserve(16);
  // Set before the search: a target that is not found is warned about once and stays null, rather
  // than being looked for again in the next pass.
  bound_ = true;
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    const AnimatorController::Group& g = groups[gi];
    float* d = &defaults_[g.firstSlot];
    if (g.kind == GroupKind::Parameter) {
      d[0] = c.parameters[static_cast<std::size_t>(g.parameter)].defaultFloat;
      continue;
    }
    Transform* at = g.bone != HumanBodyBones::LastBone ? GetBoneTransform(g.bone)
                    : g.path.empty()                  ? &transform()
                                                      : transform().Find(g.path);
    Object* target = at != nullptr ? BindingOf(g.kind).bind(*at, g.property, d) : nullptr;
    if (target == nullptr) {
      if (g.bone != HumanBodyBones::LastBone)
        Log::Warning("Animator on " + gameObject().ToString() + ": the rig maps no bone " +
                     HumanBoneName(g.bone) + ".");
      else
        Log::Warning("Animator on " + gameObject().ToString() + ": nothing to animate at '" + g.path + "'.");
      continue;
    }
    targets_[gi].object = target;
  }
}

// ---- Parameters ----------------------------------------------------------------------------------

int Animator::ParamIndex(int id, std::string_view name, ParameterType a, ParameterType b) const {
  // A parameter of another type is treated like a missing one: a warning and -1, on which setters
  // do nothing and getters return 0 or false.
  const int i = controller_ != nullptr ? controller_->FindParameter(id) : -1;
  if (i >= 0) {
    const ParameterType t = controller_->parameters[static_cast<std::size_t>(i)].type;
    if (t == a || t == b) return i;
  }
  Log::Warning("Animator on " + gameObject().ToString() + ": no parameter " + Named(name, id) +
               " of that type.");
  return -1;
}

Animator::Param* Animator::Slot(int id, std::string_view name, ParameterType a, ParameterType b) {
  const int i = ParamIndex(id, name, a, b);
  return i < 0 ? nullptr : &params_[static_cast<std::size_t>(i)];
}

const Animator::Param* Animator::Slot(int id, std::string_view name, ParameterType a, ParameterType b) const {
  const int i = ParamIndex(id, name, a, b);
  return i < 0 ? nullptr : &params_[static_cast<std::size_t>(i)];
}

void Animator::SetFloat(int id, float value, std::string_view name) {
  if (Param* p = Slot(id, name, ParameterType::Float)) {
    p->f = value;
    // An instant set also drops the smoothing speed, so that a later damped call starts from rest.
    p->velocity = 0.0f;
  }
}

// Moves part of the way per call and keeps its speed in the parameter, so it is to be called each
// frame with the target value, as Character::OnFrame does.
void Animator::SetFloat(std::string_view name, float value, float damp_time, float dt) {
  if (Param* p = Slot(StringToHash(name), name, ParameterType::Float))
    p->f = math::SmoothDamp(p->f, value, p->velocity, damp_time, std::numeric_limits<float>::infinity(), dt);
}

// A trigger is a flag that the transitions using it clear: the bool calls take either.
namespace {
constexpr ParameterType kFloat = ParameterType::Float;
constexpr ParameterType kInt = ParameterType::Int;
constexpr ParameterType kBool = ParameterType::Bool;
constexpr ParameterType kTrigger = ParameterType::Trigger;
}  // namespace

float Animator::GetFloat(std::string_view name) const {
  const Param* p = Slot(StringToHash(name), name, kFloat);
  return p != nullptr ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const {
  const Param* p = Slot(id, {}, kFloat);
  return p != nullptr ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = Slot(StringToHash(name), name, kInt)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
  if (Param* p = Slot(id, {}, kInt)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = Slot(StringToHash(name), name, kInt);
  return p != nullptr ? p->i : 0;
}
int Animator::GetInteger(int id) const {
  const Param* p = Slot(id, {}, kInt);
  return p != nullptr ? p->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = Slot(StringToHash(name), name, kBool, kTrigger)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
  if (Param* p = Slot(id, {}, kBool, kTrigger)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = Slot(StringToHash(name), name, kBool, kTrigger);
  return p != nullptr && p->b;
}
bool Animator::GetBool(int id) const {
  const Param* p = Slot(id, {}, kBool, kTrigger);
  return p != nullptr && p->b;
}
void Animator::SetTrigger(std::string_view name) {
  // Stays set over later passes until Begin takes a transition that names it or a call clears it,
  // so a trigger set during a fade can still act afterwards.
  if (Param* p = Slot(StringToHash(name), name, kTrigger)) p->b = true;
}
void Animator::SetTrigger(int id) {
  if (Param* p = Slot(id, {}, kTrigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = Slot(StringToHash(name), name, kTrigger)) p->b = false;
}
void Animator::ResetTrigger(int id) {
  if (Param* p = Slot(id, {}, kTrigger)) p->b = false;
}

// ---- Playing -------------------------------------------------------------------------------------

int Animator::ResolveLayer(int state_hash, int layer, std::string_view name, int& state) const {
  state = -1;
  if (controller_ != nullptr) {
    if (layer >= 0) {
      state = controller_->FindState(layer, state_hash);
    } else {
      // A negative layer searches them from the bottom. An ambiguous name ends the search like a
      // match, so it leads to the warning and not to a state of a higher layer.
      for (layer = 0; layer < layerCount(); ++layer)
        if ((state = controller_->FindState(layer, state_hash)) != -1) break;
    }
  }
  if (state >= 0) return layer;
  if (state == AnimatorController::kAmbiguousState)
    Log::Warning("Animator on " + gameObject().ToString() + ": more than one state is named " +
                 Named(name, state_hash) + "; name it as group.name.");
  else
    Log::Warning("Animator on " + gameObject().ToString() + ": no state " + Named(name, state_hash) + ".");
  return -1;
}

void Animator::Play(std::string_view state, int layer, float normalized_time) {
  PlayAt(StringToHash(state), layer, normalized_time, state);
}

void Animator::Play(int state_hash, int layer, float normalized_time) {
  PlayAt(state_hash, layer, normalized_time, {});
}

void Animator::PlayAt(int state_hash, int layer, float normalized_time, std::string_view name) {
  int s;
  const int li = ResolveLayer(state_hash, layer, name, s);
  if (li < 0) return;
  const Layer& l = controller_->compiledLayers()[static_cast<std::size_t>(li)];
  LayerRun& run = Run(static_cast<std::size_t>(li));
  run.current = Enter(l, s, normalized_time * l.states[static_cast<std::size_t>(s)].length);
  // Drops a running fade, so the new state shows at full weight at once.
  run.next = Playing{};
}

void Animator::StartFade(int state_hash, int layer, float duration, bool fixed, float offset,
                         std::string_view name) {
  int s;
  const int li = ResolveLayer(state_hash, layer, name, s);
  if (li < 0) return;
  const Layer& l = controller_->compiledLayers()[static_cast<std::size_t>(li)];
  LayerRun& run = Run(static_cast<std::size_t>(li));
  // A blend state being left lasts its blended length.
  const float from_length =
      run.current.state >= 0 ? BlendedLength(*run.current.compiled, Weigh(*run.current.compiled).data()) : 0.0f;
  const float t = offset * l.states[static_cast<std::size_t>(s)].length;
  // During a running fade this replaces the state being faded in; the fade starts over from the
  // current one.
  run.next = Enter(l, s, t);
  run.fadeElapsed = 0.0f;
  // A relative duration is a fraction of the state being left: 0.25 of 2 s gives 0.5 s, while a
  // fixed 0.25 stays 0.25 s.
  run.fadeDuration = fixed ? duration : duration * from_length;
  // With nothing to fade from, or no time to do it, the new state takes over at once.
  if (run.current.state < 0 || run.fadeDuration <= 0.0f) {
    run.current = run.next;
    run.next = Playing{};
  }
}

void Animator::CrossFade(std::string_view state, float normalized_duration, int layer,
                         float normalized_offset) {
  StartFade(StringToHash(state), layer, normalized_duration, false, normalized_offset, state);
}
void Animator::CrossFade(int state_hash, float normalized_duration, int layer, float normalized_offset) {
  StartFade(state_hash, layer, normalized_duration, false, normalized_offset, {});
}
void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalized_offset) {
  StartFade(StringToHash(state), layer, seconds, true, normalized_offset, state);
}
void Animator::CrossFadeInFixedTime(int state_hash, float seconds, int layer, float normalized_offset) {
  StartFade(state_hash, layer, seconds, true, normalized_offset, {});
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
  AnimatorStateInfo info;
  if (controller_ == nullptr || layer < 0 || layer >= layerCount() || p.state < 0) return info;
  const State& s = controller_->compiledLayers()[static_cast<std::size_t>(layer)]
                       .states[static_cast<std::size_t>(p.state)];
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  // Not wrapped: 5 s into a 2 s state gives 2.5, two whole loops and a half.
  info.normalizedTime = p.time / s.length;
  info.length = BlendedLength(s, Weigh(s).data());
  info.speed = s.speed;
  info.speedMultiplier = s.speedParameter >= 0 ? params_[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, Run(static_cast<std::size_t>(layer)).current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, Run(static_cast<std::size_t>(layer)).next);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && Run(static_cast<std::size_t>(layer)).next.state >= 0;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? Run(static_cast<std::size_t>(layer)).weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is refused; Animate writes it at full strength and does not read its weight.
  if (layer > 0 && layer < layerCount()) Run(static_cast<std::size_t>(layer)).weight = math::Clamp01(weight);
}

// ---- The pass ------------------------------------------------------------------------------------

inline float Animator::StateSpeed(const State& s) const {
  return s.speedParameter >= 0 ? s.speed * params_[static_cast<std::size_t>(s.speedParameter)].f : s.speed;
}

inline void Animator::Step(Playing& p, float dt) {
  const State& s = *p.compiled;
  if (s.blend) {
    StepBlend(p, dt);
    return;
  }
  // The time before the step marks the start of this pass's span, used for events, exit times and
  // root motion.
  p.previous = p.time;
  // A state just entered is shown at its start time without advancing. Its event span then
  // includes the start point, where an event at 0 s would otherwise be lost.
  p.inclusive = p.fresh;
  if (!p.fresh) p.time += dt * StateSpeed(s);
  p.fresh = false;
  if (s.hasEvents) CollectEvents(s, p, nullptr);
}

// A blend state runs at the pace of its blended length.
void Animator::StepBlend(Playing& p, float dt) {
  const State& s = *p.compiled;
  const Weights w = Weigh(s);
  p.previous = p.time;
  p.inclusive = p.fresh;
  // A state of 1 s whose blend lasts 2 s advances at half pace, so one normalized loop takes 2 s.
  if (!p.fresh) p.time += dt * StateSpeed(s) * (s.length / BlendedLength(s, w.data()));
  p.fresh = false;
  if (s.hasEvents) CollectEvents(s, p, w.data());
}

Vec3 Animator::PassTravel(const Playing& p) const {
  const State& s = *p.compiled;
  if (!s.hasRoot) return Vec3(0.0f);
  const Weights w = Weigh(s);
  // Both ends use the present weights, so a change of weights alone moves nothing.
  return RootTravel(s, w.data(), p.time * s.invLength) - RootTravel(s, w.data(), p.previous * s.invLength);
}

Animator::Weights Animator::Weigh(const State& s) const {
  Weights w{};
  const std::size_t n = s.motions.size();
  if (!s.blend) {
    w[0] = 1.0f;
    return w;
  }
  const float x = s.blendParameter >= 0 ? params_[static_cast<std::size_t>(s.blendParameter)].f : 0.0f;
  if (s.blendParameterY < 0) {
    // The nearest threshold at or below the value and the nearest above share it.
    int below = -1, above = -1;
    for (std::size_t m = 0; m < n; ++m) {
      const float t = s.motions[m].threshold;
      if (t <= x && (below < 0 || t > s.motions[static_cast<std::size_t>(below)].threshold)) below = static_cast<int>(m);
      if (t > x && (above < 0 || t < s.motions[static_cast<std::size_t>(above)].threshold)) above = static_cast<int>(m);
    }
    if (below < 0 || above < 0) {
      w[static_cast<std::size_t>(below >= 0 ? below : above)] = 1.0f;
      return w;
    }
    const float lo = s.motions[static_cast<std::size_t>(below)].threshold;
    const float hi = s.motions[static_cast<std::size_t>(above)].threshold;
    // Thresholds 0 and 2 with x = 0.5 give f = 0.25, hence weights 0.75 and 0.25. hi is above x
    // and lo is not, so the divisor is positive.
    const float f = (x - lo) / (hi - lo);
    w[static_cast<std::size_t>(below)] = 1.0f - f;
    w[static_cast<std::size_t>(above)] = f;
    return w;
  }
  // Gradient bands: each motion's weight falls to 0 on the way to any other motion.
  const Vec2 v(x, params_[static_cast<std::size_t>(s.blendParameterY)].f);
  float sum = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    float h = 1.0f;
    const Vec2 pi = s.motions[i].position;
    for (std::size_t j = 0; j < n && h > 0.0f; ++j) {
      if (j == i) continue;
      const Vec2 pij = s.motions[j].position - pi;
      const float d = glm::dot(pij, pij);
      // Motions at (0, 0) and (1, 0) with v at (0.25, 0) get h = 0.75 and 0.25. Two motions at one
      // position have d = 0 and do not limit each other, which avoids a division by zero.
      if (d > 0.0f) h = std::min(h, 1.0f - glm::dot(v - pi, pij) / d);
    }
    w[i] = std::max(0.0f, h);
    sum += w[i];
  }
  if (sum > 0.0f) {
    // Scaled to a sum of 1: with more than two motions the bands can overlap, and a larger sum
    // would overdrive the pose.
    for (std::size_t i = 0; i < n; ++i) w[i] /= sum;
    return w;
  }
  // No band reaches v, so the nearest motion plays alone rather than none.
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (glm::length(v - s.motions[i].position) < glm::length(v - s.motions[nearest].position)) nearest = i;
  w[nearest] = 1.0f;
  return w;
}

Vec3 Animator::RootTravel(const State& s, const float* weights, float n) {
  Vec3 travel(0.0f);
  for (std::size_t m = 0; m < s.motions.size(); ++m) {
    const AnimatorController::CompiledMotion& motion = s.motions[m];
    if (weights[m] == 0.0f || !motion.root.any()) continue;
    const float loops = s.loop ? std::floor(n) : 0.0f;
    const float t = (s.loop ? n - loops : std::clamp(n, 0.0f, 1.0f)) * motion.length;
    for (int a = 0; a < 3; ++a) {
      const std::span<const Keyframe> keys{motion.keys + motion.root.firstKey[a], motion.root.keyCount[a]};
      if (keys.empty()) continue;
      // Each whole loop adds the travel of one pass through the clip.
      const float lap = EvaluateCurve(keys, motion.length) - EvaluateCurve(keys, 0.0f);
      // With a curve rising evenly from 0 to 3, n = 2.5 in a loop gives 2 * 3 + 1.5 = 7.5, so the
      // difference that PassTravel takes does not jump back at the loop's seam.
      travel[a] += weights[m] * (loops * lap + EvaluateCurve(keys, t));
    }
  }
  return travel;
}

void Animator::CollectEvents(const State& s, const Playing& p, const float* weights) {
  // A state running backwards fires no events.
  if (p.time < p.previous) return;
  // In a blend just the motion of greatest weight fires, the first on a tie, so that a walk and a
  // run mixed together do not both sound their steps.
  std::size_t m = 0;
  if (weights != nullptr)
    for (std::size_t i = 1; i < s.motions.size(); ++i)
      if (weights[i] > weights[m]) m = i;
  const AnimationClip* clip = s.motions[m].clip;
  if (clip == nullptr) return;
  const auto& events = clip->events();
  // An event at 1.5 s of a 2 s motion falls at 0.75 s of a 1 s state.
  const float scale = s.length / s.motions[m].length;  // motion seconds to state seconds
  bool inclusive = p.inclusive;
  // Both ends shift by the tolerance, so the spans of successive passes meet without overlap and
  // an event on the border fires in one of them. A fresh state reaches back over its start
  // instead.
  float lo = p.previous + (inclusive ? -kTolerance : kTolerance);
  const float hi = p.time + kTolerance;
  auto take = [&](float at, std::size_t i) {
    if ((inclusive ? at >= lo : at > lo) && at <= hi) events_.push_back({clip, static_cast<std::uint32_t>(i)});
  };
  if (!s.loop) {
    for (std::size_t i = 0; i < events.size(); ++i) take(events[i].time * scale, i);
    return;
  }
  // As with repeated delayed calls, a frame longer than the loop fires each event once.
  if (hi - lo >= s.length) {
    // Exactly one loop with the lower end left out, so an event has one time inside it.
    lo = hi - s.length;
    inclusive = false;
  }
  // Tries the loops the span touches: in a 1 s loop from 0.9 to 1.1, an event at 0.05 s fails as
  // 0.05 and is taken as 1.05.
  const float first = std::max(0.0f, std::floor(lo / s.length));  // nothing before the start
  const float last = std::floor(hi / s.length);
  for (float k = first; k <= last; k += 1.0f)
    for (std::size_t i = 0; i < events.size(); ++i) take(k * s.length + events[i].time * scale, i);
}

inline bool Animator::Check(const Transition& t, const Playing& p, const State& from) const {
  if (t.hasExitTime) {
    // Exit times are compared in fractions of the state's length, with the tolerance added at both
    // ends so that one crossing is not seen in two passes.
    const float prev = (p.previous + kTolerance) * from.invLength;
    const float now = (p.time + kTolerance) * from.invLength;
    bool reached;
    if (t.exitTime < 1.0f && from.loop) {
      // Exit time 0.75 with prev 1.7 and now 1.8: k = floor(1.05) = 1, and the point 1.75 lies
      // past prev, so it was crossed in this pass.
      const float k = std::floor(now - t.exitTime);  // the last loop whose exit point is behind us
      reached = k >= 0.0f && t.exitTime + k > prev;
    } else if (t.exitTime < 1.0f) {
      reached = prev < t.exitTime && t.exitTime <= now;
    } else {
      // From 1 on, the point stays reached once passed, so the conditions may become true later.
      // Below 1 they must hold in the very pass that crosses it.
      reached = now >= t.exitTime;
    }
    if (!reached) return false;
  } else if (t.conditions.empty()) {
    return false;
  }
  for (const AnimatorController::CompiledCondition& c : t.conditions) {
    const Param& v = params_[static_cast<std::size_t>(c.parameter)];
    const bool is_int =
        controller_->parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::Int;
    const float x = is_int ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If:
        holds = v.b;
        break;
      case ConditionMode::IfNot:
        holds = !v.b;
        break;
      case ConditionMode::Greater:
        holds = x > c.threshold;
        break;
      case ConditionMode::Less:
        holds = x < c.threshold;
        break;
      case ConditionMode::Equals:
        holds = v.i == static_cast<int>(c.threshold);
        break;
      case ConditionMode::NotEqual:
        holds = v.i != static_cast<int>(c.threshold);
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::Begin(LayerRun& run, const Layer& layer, const Transition& t) {
  // Triggers are cleared here, once the transition is certain, and not in Check, where a later
  // condition could still fail.
  for (const AnimatorController::CompiledCondition& c : t.conditions)
    if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger)
      params_[static_cast<std::size_t>(c.parameter)].b = false;
  const State& from = layer.states[static_cast<std::size_t>(run.current.state)];
  const float start = t.offset * layer.states[static_cast<std::size_t>(t.to)].length;
  run.next = Enter(layer, t.to, start);
  run.fadeElapsed = 0.0f;
  run.fadeDuration = t.fixedDuration ? t.duration : t.duration * BlendedLength(from, Weigh(from).data());
  if (run.fadeDuration <= 0.0f) {
    run.current = run.next;
    run.next = Playing{};
  }
}

inline bool Animator::MayLeave(const Layer& layer, const Playing& p) const {
  // Before quietUntil the state's own transitions are not looked at, which saves the checks. It
  // does not cover the any-state ones, so a layer that has them is checked whenever no fade runs.
  return !layer.anyState.empty() ||
         p.time + kTolerance >= p.compiled->quietUntil;
}

inline bool Animator::TryTransitions(LayerRun& run, const Layer& layer) {
  const State& from = *run.current.compiled;
  // Any-state transitions go first, and in both lists the first that passes wins, so their order
  // is their priority. Animate calls this with no fade running: transitions do not interrupt a
  // fade, though Play and CrossFade can.
  for (const Transition& t : layer.anyState) {
    // Unless allowed, the state already playing is no target; a condition that stays true would
    // restart it in pass after pass.
    if (!t.canTransitionToSelf && t.to == run.current.state) continue;
    if (Check(t, run.current, from)) {
      Begin(run, layer, t);
      return true;
    }
  }
  for (const Transition& t : from.transitions) {
    if (Check(t, run.current, from)) {
      Begin(run, layer, t);
      return true;
    }
  }
  return false;
}

void Animator::Accumulate(const State& s, const Playing& p, float weight, float* out) {
  const float* d = defaults_;
  const Weights weights = Weigh(s);
  for (std::size_t m = 0; m < s.motions.size(); ++m) {
    const AnimatorController::CompiledMotion& motion = s.motions[m];
    const float w = weight * weights[m];
    if (motion.curves.empty() || w == 0.0f) continue;
    const float t = MotionTime(s, m, p.time);
    for (const AnimatorController::CompiledCurve& c : motion.curves) {
      const float v = EvaluateCurve({motion.keys + c.firstKey, c.keyCount}, t);
      // Adds the weighted distance from the default: default 1, value 3 and w 0.25 add 0.5. `out`
      // must therefore start at the defaults, and a motion without a curve for a slot counts as
      // the default there.
      out[c.slot] += w * (v - d[c.slot]);
    }
  }
}

inline void Animator::Assign(const State& s, const Playing& p) {
  const float t = ClipTime(s, p.time);
  // Overwrites without resetting first, so the state must have a curve for every slot; in a slot
  // without one the last pass's value would remain.
  for (std::uint32_t i = 0; i < s.curveCount; ++i) {
    const AnimatorController::CompiledCurve& c = s.curves[i];
    values_[c.slot] = EvaluateCurve({s.keys + c.firstKey, c.keyCount}, t);
  }
}

void Animator::Animate(float game_dt, float real_dt) {
  if (controller_ == nullptr) return;
  const AnimatorController& c = *controller_;
  if (!bound_) Bind();
  const float dt = (updateMode == UpdateMode::UnscaledTime ? real_dt : game_dt) * speed;
  events_.clear();
  // Element by element: a block copy's wide stores stall the narrow reads that follow.
  auto reset_values = [&] {
    for (std::uint32_t i = 0, n = c.slotCount(); i < n; ++i) values_[i] = defaults_[i];
  };
  const auto& layers = c.compiledLayers();
  for (std::size_t li = 0; li < layers.size(); ++li) {
    const Layer& layer = layers[li];
    LayerRun& run = Run(li);
    if (run.current.state < 0) {
      // Upper layers mix over the values, so these must hold the defaults even when the base layer
      // plays nothing.
      if (li == 0) reset_values();
      continue;
    }
    Step(run.current, dt);
    if (run.next.state >= 0) {
      const bool just_begun = run.next.fresh;
      Step(run.next, dt);
      // Uses the size of dt, so a fade also completes when speed is negative. The pass that first
      // shows the new state counts no time, leaving it at weight 0.
      if (!just_begun) run.fadeElapsed += std::abs(dt);
      if (run.fadeElapsed + kTolerance >= run.fadeDuration) {
        run.current = run.next;
        run.next = Playing{};
      }
    }
    // A transition just taken gets its first step in this pass. Its state is fresh, so the step
    // moves no time but collects the events at its start.
    if (run.next.state < 0 && MayLeave(layer, run.current) && TryTransitions(run, layer))
      Step(run.next.state >= 0 ? run.next : run.current, dt);

    const State& cur = *run.current.compiled;
    if (li == 0 && run.next.state < 0 && cur.coversAllSlots) {
      Assign(cur, run.current);
      continue;
    }
    float* out = values_;
    if (li == 0) {
      reset_values();
    } else {
      for (const std::uint32_t s : layer.slots) scratch_[s] = defaults_[s];
      out = scratch_.data();
    }
    if (run.next.state >= 0) {
      // 0.2 s into a fade of 0.5 s gives w = 0.4: 0.6 of the old state and 0.4 of the new.
      const float w = run.fadeDuration > 0.0f ? math::Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
      Accumulate(cur, run.current, 1.0f - w, out);
      Accumulate(*run.next.compiled, run.next, w, out);
    } else {
      Accumulate(cur, run.current, 1.0f, out);
    }
    // Pulls the value toward the layer's result by its weight: from 1 toward 3 at weight 0.5 gives
    // 2. Slots that this layer does not animate keep what the layers below gave them.
    if (li > 0)
      for (const std::uint32_t s : layer.slots) values_[s] += (scratch_[s] - values_[s]) * run.weight;
  }
  const bool roots = applyRootMotion && c.hasRootMotion();
  if (events_.empty() && !c.hasIkPass() && !c.writesActive() && !roots && human_ == nullptr) {
    Apply(c);
    return;
  }
  // Game code runs from here on and may swap the controller.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  Apply(c);
  // `keep` holds the old controller alive, so c stays valid and a new one cannot appear at the
  // same address and pass for it. The remaining steps belong to the old one.
  if (controller_ != keep) return;
  if (roots) MoveByRoot(BaseRootTravel());
  if (isMatchingTarget()) MatchStep(base_layer_.current.state != human_->match.state);
  if (c.hasIkPass()) RunIkPass(c);
  // Events come last, so their methods see the object after root motion and IK.
  FireEvents();
}

Vec3 Animator::BaseRootTravel() const {
  // Only layer 0 moves the object; during a fade the travel of its two states is mixed with the
  // same w as their poses.
  const LayerRun& base = base_layer_;
  if (base.current.state < 0) return Vec3(0.0f);
  if (base.next.state < 0) return PassTravel(base.current);
  const float w = base.fadeDuration > 0.0f ? math::Clamp01(base.fadeElapsed / base.fadeDuration) : 1.0f;
  return PassTravel(base.current) * (1.0f - w) + PassTravel(base.next) * w;
}

inline void Animator::Apply(const AnimatorController& c) {
  const auto& groups = c.groups();
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    const AnimatorController::Group& g = groups[gi];
    const float* v = &values_[g.firstSlot];
    if (g.kind == GroupKind::Parameter) {
      // A curve that drives a parameter overwrites it in each pass, so a value from SetFloat does
      // not last; transitions see the result in the next pass.
      params_[static_cast<std::size_t>(g.parameter)].f = v[0];
      continue;
    }
    Object* o = targets_[gi].object.get();
    if (o == nullptr) continue;
    BindingOf(g.kind).write(*o, g.property, v);
    // Writing an active flag runs game code, which may swap the controller.
    if (g.kind == GroupKind::Active && controller_.get() != &c) return;
  }
}

void Animator::RunIkPass(const AnimatorController& c) {
  const auto& layers = c.compiledLayers();
  const bool human = isHuman();
  bool first = true;
  for (std::size_t li = 0; li < layers.size(); ++li) {
    if (!layers[li].ikPass) continue;
    if (human) {
      // Each layer's pass starts from the animated pose, not from the last pass's result.
      if (!first)
        for (std::size_t b = 0; b < kHumanBoneCount; ++b)
          if (Transform* t = human_->rig[b].transform.get())
          {
            t->SetLocalPosition(human_->animatedLocal[b].position);
            t->SetLocalRotation(human_->animatedLocal[b].rotation);
          }
      ForwardPose();
      if (first)
        for (std::size_t b = 0; b < kHumanBoneCount; ++b)
          if (const Transform* t = human_->rig[b].transform.get())
            human_->animatedLocal[b] = {t->localPosition(), t->localRotation()};
      ResetGoals();
    }
    first = false;
    // Walks by index, as a callback may add components and move the vector's storage.
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(components[i].get());
      if (b == nullptr || !b->isActiveAndEnabled()) continue;
      Guard(b, "OnAnimatorIK", [&] { b->OnAnimatorIK(static_cast<int>(li)); });
    }
    // A callback has swapped the controller, so the remaining layers are no longer the ones being
    // played.
    if (controller_.get() != &c) return;
    if (human) ApplyBodyAndSolve();
  }
}

void Animator::FireEvents() {
  // The events were gathered while stepping; firing them now keeps their methods from changing a
  // layer in the middle of its step.
  for (std::size_t n = 0; n < events_.size(); ++n) {
    if (!isActiveAndEnabled()) return;  // a disabled animator fires nothing
    const AnimationEvent& e = events_[n].clip->events()[events_[n].index];
    bool found = false;
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(components[i].get());
      const MethodTable* table = b != nullptr ? b->Methods() : nullptr;
      const MethodTable::Invoker* invoke = table != nullptr ? table->Find(e.method) : nullptr;
      if (invoke == nullptr) continue;
      found = true;
      Guard(b, "animation event", [&] { (*invoke)(*b, e.argument); });
    }
    if (!found)
      Log::Error("Animation event '" + e.method + "' on " + gameObject().ToString() +
                 ": no method of that name.");
  }
}

// ---- Service -------------------------------------------------------------------------------------

void AnimatorService::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimatorService::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Erasing during Animate's walk would shift the next animator into the index just passed and
  // skip it; the hole is closed after the walk.
  if (walking_) {
    *it = nullptr;
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

std::size_t AnimatorService::animatorCount() const {
  return static_cast<std::size_t>(
      std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a != nullptr; }));
}

void AnimatorService::Animate() {
  const float game_dt = world().time().deltaTime();
  const float real_dt = world().time().unscaledDeltaTime();
  walking_ = true;
  // The size is read anew at each step, so an animator enabled by game code during the walk is
  // still animated in this pass.
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (a != nullptr) Guard(a, "animator", [&] { a->Animate(game_dt, real_dt); });
  }
  walking_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    holes_ = false;
  }
}

}  // namespace platform
