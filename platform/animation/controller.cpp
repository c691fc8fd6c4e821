/*
 * Compiles an animator controller's layers, states and transitions, which refer to each other by
 * name, into indices and float slots. Finish drives the work: it hashes the parameters, compiles
 * each layer's states and their clips, then resolves transitions, and last derives the values that
 * need the complete slot count. SlotFor hands out the slots, which the layers share, so curves on
 * the same target meet in the same slot. Errors are mostly logged and skipped over, so one run can
 * report several and still leave the remaining parts compiled. Compiled motions point into their
 * clips' key storage, so a clip must stay alive and unchanged afterwards.
 */
#include "platform/animation/controller.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/log.hpp"

namespace platform {

// FNV-1a over the bytes, so names are case-sensitive. The result may be negative, which is a valid
// hash and not an error mark.
int AnimatorHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) {
    // The cast keeps bytes above 127 from being sign-extended, so the hash doesn't depend on
    // whether char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// The reference points into layers, so fill the layer before adding another, which may move it.
AnimatorLayer& AnimatorController::AddLayer(std::string layer_name, float weight) {
  AnimatorLayer& l = layers.emplace_back();
  l.name = std::move(layer_name);
  l.defaultWeight = weight;
  return l;
}

// Lookups by hash see a new parameter only after Finish has rebuilt the hash list.
void AnimatorController::AddFloat(std::string param, float value) {
  parameters.push_back({std::move(param), ParameterType::Float, value, 0, false});
}
void AnimatorController::AddInt(std::string param, int value) {
  parameters.push_back({std::move(param), ParameterType::Int, 0.0f, value, false});
}
void AnimatorController::AddBool(std::string param, bool value) {
  parameters.push_back({std::move(param), ParameterType::Bool, 0.0f, 0, value});
}
void AnimatorController::AddTrigger(std::string param) {
  parameters.push_back({std::move(param), ParameterType::Trigger, 0.0f, 0, false});
}

int AnimatorController::FindParameter(int hash) const {
  // Hashes are stored in the order of parameters, so the position found here is also the index
  // there. If a name occurs twice, the first one wins.
  for (std::size_t i = 0; i < parameter_hashes_.size(); ++i)
    if (parameter_hashes_[i] == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(int layer, int hash) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= compiled_.size()) return -1;
  const auto& states = compiled_[static_cast<std::size_t>(layer)].states;
  int found = -1;
  for (std::size_t i = 0; i < states.size(); ++i) {
    // A full path wins at once, even if short names have already clashed. With states Ground.Idle
    // and Air.Idle, "Air.Idle" gives 1 while "Idle" gives kAmbiguousState.
    if (states[i].fullPathHash == hash) return static_cast<int>(i);
    if (states[i].nameHash == hash) found = found == -1 ? static_cast<int>(i) : kAmbiguousState;
  }
  return found;
}

// Logs a failed lookup and passes the result through. Callers recognise failure by a negative
// value, so kAmbiguousState has to stay below zero.
int AnimatorController::NamedState(int layer, const std::string& state_name, const std::string& unknown) {
  const int s = FindState(layer, AnimatorHash(state_name));
  if (s == kAmbiguousState)
    Log::Error("Animator controller '" + name + "': the state name '" + state_name +
               "' is the short name of more than one state; name it as group.name.");
  else if (s < 0)
    Log::Error("Animator controller '" + name + "': " + unknown + " '" + state_name + "'.");
  return s;
}

std::uint32_t AnimatorController::SlotFor(const CurveTarget& target, bool& ok) {
  const PropertyPlacement at = PlaceProperty(target.property);
  const std::uint32_t width = BindingOf(at.kind).width;
  int parameter = -1;
  if (at.kind == GroupKind::Parameter) {
    parameter = FindParameter(AnimatorHash(target.parameter));
    if (parameter < 0 || parameters[static_cast<std::size_t>(parameter)].type != ParameterType::Float) {
      Log::Error("Animator controller '" + name + "': a curve drives '" + target.parameter +
                 "', which is not a float parameter.");
      ok = false;
      // Zero is also a real slot, so the caller must look at ok before using the result.
      return 0;
    }
  }
  if (at.kind == GroupKind::Float && target.floatProperty == nullptr) {
    ok = false;
    return 0;
  }
  for (const Group& g : groups_) {
    // Reuses the group if kind, path and bone all match. Parameter and Float groups need a further
    // test, since several of them can share one path.
    if (g.kind != at.kind || g.path != target.path || g.bone != target.bone) continue;
    if (at.kind == GroupKind::Parameter && g.parameter != parameter) continue;
    // Compared by name, because each call of CurveTarget::Exposed creates its own FloatProperty
    // object.
    if (at.kind == GroupKind::Float && g.property->name != target.floatProperty->name) continue;
    return g.firstSlot + at.index;
  }
  // Reserves the full width even if only one component has a curve, since bind and write handle
  // the whole group. If PositionY comes first it opens slots 0 to 2 and gets 1; PositionX on the
  // same target then gets 0, and a new rotation group starts at 3. The FloatProperty is held by
  // plain pointer and remains owned by the clip's curve.
  Group g{at.kind, slot_count_, width, parameter, target.floatProperty.get(), target.path, target.bone};
  slot_count_ += width;
  groups_.push_back(std::move(g));
  return groups_.back().firstSlot + at.index;
}

bool AnimatorController::CompileMotion(const AnimationClip& clip, CompiledLayer& layer, CompiledMotion& out) {
  bool ok = true;
  out.clip = &clip;
  out.keys = clip.keyData();
  // An empty clip counts as one second long, so that Finish can divide by the length.
  out.length = clip.length > 0.0f ? clip.length : 1.0f;
  for (const AnimationClip::Curve& c : clip.curves()) {
    const PropertyPlacement at = PlaceProperty(c.target.property);
    // Root travel bypasses the slots and is stored per axis; a second curve for the same axis
    // replaces the first.
    if (at.kind == GroupKind::Root) {
      out.root.firstKey[at.index] = c.first;
      out.root.keyCount[at.index] = c.count;
      continue;
    }
    bool curve_ok = true;
    const std::uint32_t slot = SlotFor(c.target, curve_ok);
    if (!curve_ok) {
      ok = false;
      continue;
    }
    out.curves.push_back({slot, c.first, c.count});
    // The layer's list holds each slot once, however many of its clips write it. Finish sorts it
    // later.
    if (std::find(layer.slots.begin(), layer.slots.end(), slot) == layer.slots.end()) layer.slots.push_back(slot);
  }
  return ok;
}

// Only ever clears ok, never sets it, so an earlier failure survives the call.
int AnimatorController::BlendParameter(const AnimatorState& s, const std::string& param, bool& ok) {
  const int p = FindParameter(AnimatorHash(param));
  if (p >= 0 && parameters[static_cast<std::size_t>(p)].type == ParameterType::Float) return p;
  Log::Error("Animator controller '" + name + "': state '" + s.name + "' blends by '" + param +
             "', which is not a float parameter.");
  ok = false;
  return -1;
}

bool AnimatorController::CompileTransition(const AnimatorLayer& layer, const AnimatorTransition& t,
                                           CompiledTransition& out) {
  // Works by pointer difference, so layer must be an element of layers itself and not a copy.
  const int layer_index = static_cast<int>(&layer - layers.data());
  out.to = NamedState(layer_index, t.to, "a transition goes to the unknown state");
  if (out.to < 0) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const int p = FindParameter(AnimatorHash(c.parameter));
    const ParameterType type = p >= 0 ? parameters[static_cast<std::size_t>(p)].type : ParameterType::Float;
    const bool flag = type == ParameterType::Bool || type == ParameterType::Trigger;
    bool fits = p >= 0;
    switch (c.mode) {
      case ConditionMode::If:
        // A trigger can only be tested with If. Greater and Less accept floats and ints, while
        // Equals and NotEqual accept ints alone.
        fits = fits && flag;
        break;
      case ConditionMode::IfNot:
        fits = fits && type == ParameterType::Bool;
        break;
      case ConditionMode::Greater:
      case ConditionMode::Less:
        fits = fits && !flag;
        break;
      case ConditionMode::Equals:
      case ConditionMode::NotEqual:
        fits = fits && type == ParameterType::Int;
        break;
    }
    if (!fits) {
      Log::Error("Animator controller '" + name + "': the transition to '" + t.to + "' tests '" +
                 c.parameter + "', which is no parameter of a fitting type.");
      // One bad condition rejects the whole transition; without that condition it would fire more
      // readily than intended. The caller discards the partly filled out.
      return false;
    }
    out.conditions.push_back({c.mode, p, c.threshold});
  }
  out.hasExitTime = t.hasExitTime;
  out.exitTime = t.exitTime;
  out.duration = std::max(0.0f, t.duration);
  out.fixedDuration = t.fixedDuration;
  out.offset = t.offset;
  out.canTransitionToSelf = t.canTransitionToSelf;
  return true;
}

// Clears earlier results first, so it can run again after the controller was edited. It returns
// false if anything was left out or replaced by a fallback.
bool AnimatorController::Finish() {
  bool ok = true;
  groups_.clear();
  slot_count_ = 0;
  compiled_.clear();
  parameter_hashes_.clear();
  has_ik_pass_ = false;
  has_root_motion_ = false;
  writes_active_ = false;
  // Has to precede the compile steps, because FindParameter searches this list.
  for (const AnimatorParameter& p : parameters) parameter_hashes_.push_back(AnimatorHash(p.name));

  // States first, so transitions can name any state of their layer.
  for (const AnimatorLayer& layer : layers) {
    CompiledLayer& cl = compiled_.emplace_back();
    // The first layer runs at full weight, whatever its defaultWeight says.
    cl.weight = compiled_.size() == 1 ? 1.0f : layer.defaultWeight;
    cl.ikPass = layer.ikPass;
    has_ik_pass_ = has_ik_pass_ || layer.ikPass;
    for (const AnimatorState& s : layer.states) {
      CompiledState& cs = cl.states.emplace_back();
      cs.nameHash = AnimatorHash(s.name);
      // A state Jump in group Air hashes "Air.Jump"; without a group both hashes are equal, so its
      // plain name counts as a full path.
      cs.fullPathHash = s.group.empty() ? cs.nameHash : AnimatorHash(s.group + "." + s.name);
      cs.tagHash = AnimatorHash(s.tag);
      // Blend motions take precedence: a state that has them ignores its own clip.
      cs.blend = !s.blend.motions.empty();
      if (cs.blend) {
        if (s.blend.motions.size() > kMaxMotions) {
          Log::Error("Animator controller '" + name + "': state '" + s.name + "' blends more than " +
                     std::to_string(kMaxMotions) + " motions; the rest are left out.");
          ok = false;
        }
        const std::size_t n = std::min(s.blend.motions.size(), kMaxMotions);
        for (std::size_t m = 0; m < n; ++m) {
          const BlendMotion& bm = s.blend.motions[m];
          // A motion without a clip still gets an entry, which keeps the indices in step with the
          // authored motions.
          CompiledMotion& cm = cs.motions.emplace_back();
          cm.threshold = bm.threshold;
          cm.position = bm.position;
          if (bm.clip != nullptr) {
            // The call stands before ok so that it runs even after an earlier failure; the other
            // way round, && would skip it.
            ok = CompileMotion(*bm.clip, cl, cm) && ok;
          }
        }
        cs.blendParameter = BlendParameter(s, s.blend.parameter, ok);
        if (!s.blend.parameterY.empty()) cs.blendParameterY = BlendParameter(s, s.blend.parameterY, ok);
      } else if (s.clip != nullptr) {
        ok = CompileMotion(*s.clip, cl, cs.motions.emplace_back()) && ok;
      }
      // The first motion stands for the whole state: its clip and length are used even when
      // several are blended.
      cs.clip = cs.motions.empty() ? nullptr : cs.motions.front().clip;
      cs.length = cs.motions.empty() ? 1.0f : cs.motions.front().length;
      cs.invLength = 1.0f / cs.length;
      cs.speed = s.speed;
      cs.speedParameter = -1;
      // A loop setting on the state overrides the clip's; without either the state doesn't loop.
      cs.loop = s.loop.value_or(cs.clip != nullptr && cs.clip->loop);
      cs.hasEvents = std::any_of(cs.motions.begin(), cs.motions.end(), [](const CompiledMotion& m) {
        return m.clip != nullptr && !m.clip->events().empty();
      });
      cs.hasRoot = std::any_of(cs.motions.begin(), cs.motions.end(),
                               [](const CompiledMotion& m) { return m.root.any(); });
      has_root_motion_ = has_root_motion_ || cs.hasRoot;
      cs.coversAllSlots = false;
      if (!s.speedParameter.empty()) {
        cs.speedParameter = FindParameter(AnimatorHash(s.speedParameter));
        if (cs.speedParameter < 0 ||
            parameters[static_cast<std::size_t>(cs.speedParameter)].type != ParameterType::Float) {
          Log::Error("Animator controller '" + name + "': state '" + s.name + "' takes its speed from '" +
                     s.speedParameter + "', which is not a float parameter.");
          cs.speedParameter = -1;
          ok = false;
        }
      }
    }
    // The first state is the default unless another is named, and remains so if that name can't be
    // resolved. A layer without states gets -1.
    cl.defaultState = layer.states.empty() ? -1 : 0;
    if (!layer.defaultState.empty()) {
      const int d = NamedState(static_cast<int>(compiled_.size() - 1), layer.defaultState,
                               "layer '" + layer.name + "' has the unknown default state");
      if (d < 0) {
        ok = false;
      } else {
        cl.defaultState = d;
      }
    }
  }
  for (std::size_t li = 0; li < layers.size(); ++li) {
    const AnimatorLayer& layer = layers[li];
    CompiledLayer& cl = compiled_[li];
    for (const AnimatorTransition& t : layer.transitions) {
      CompiledTransition ct;
      if (!CompileTransition(layer, t, ct)) {
        ok = false;
        continue;
      }
      // A transition without a source state applies to the layer as a whole and is kept apart from
      // the states' own lists.
      if (t.from.empty()) {
        cl.anyState.push_back(std::move(ct));
        continue;
      }
      const int from = NamedState(static_cast<int>(li), t.from, "a transition leaves the unknown state");
      if (from < 0) {
        ok = false;
        continue;
      }
      cl.states[static_cast<std::size_t>(from)].transitions.push_back(std::move(ct));
    }
  }
  // Needs a pass of its own: slot_count_ is final only once the states of every layer have been
  // compiled.
  for (CompiledLayer& cl : compiled_) {
    std::sort(cl.slots.begin(), cl.slots.end());
    for (CompiledState& cs : cl.states) {
      cs.quietUntil = std::numeric_limits<float>::infinity();
      for (const CompiledTransition& t : cs.transitions)
        cs.quietUntil = std::min(cs.quietUntil, t.hasExitTime ? t.exitTime * cs.length : 0.0f);
      if (!cs.motions.empty()) {
        // These point into the first motion's own list, so the motions must not change after this.
        cs.curves = cs.motions.front().curves.data();
        cs.curveCount = static_cast<std::uint32_t>(cs.motions.front().curves.size());
        cs.keys = cs.motions.front().keys;
      }
      if (cs.motions.size() != 1) continue;
      std::vector<std::uint32_t> written;
      for (const CompiledCurve& c : cs.motions.front().curves) written.push_back(c.slot);
      std::sort(written.begin(), written.end());
      // Counts distinct slots, so duplicates can't hide a gap: with four slots in total, curves on
      // 0, 1, 1 and 3 cover only three. The total spans all layers, and blended states keep the
      // false set earlier.
      cs.coversAllSlots = std::unique(written.begin(), written.end()) - written.begin() ==
                          static_cast<std::ptrdiff_t>(slot_count_);
    }
  }
  // Reads the groups that SlotFor created, so it has to follow the compilation of the motions.
  writes_active_ =
      std::any_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.kind == GroupKind::Active; });
  return ok;
}

std::shared_ptr<AnimatorController> AnimatorController::Make(std::string controller_name,
                                                             const Builder& build) {
  return animation_detail::Make<AnimatorController>(std::move(controller_name), build);
}

std::shared_ptr<AnimatorController> AnimatorController::Register(std::string path, const Builder& build) {
  return animation_detail::Register<AnimatorController>(std::move(path), build);
}

}  // namespace platform
