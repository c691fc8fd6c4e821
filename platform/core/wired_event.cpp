/*
 * Keeps a list of wired calls and runs them in order when the event is invoked. The Add methods
 * append an entry holding a reference to the target plus either an operation name or a callable.
 * Invoke resolves that target, picks the fixed or the event's own argument, and hands both to
 * RunCall under Guard; RunCall then maps the name to an action by the target's dynamic type.
 */
#include "platform/core/wired_event.hpp"

#include "platform/core/behaviour.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
namespace {

// A nonzero int counts as true, so 2 switches on and 0 switches off; an argument of another type
// reads as false.
bool AsBool(const MethodArg& arg) {
  if (const bool* b = std::get_if<bool>(&arg)) return *b;
  if (const int* i = std::get_if<int>(&arg)) return *i != 0;
  return false;
}

void RunCall(const WiredCall& call, Object& target, const MethodArg& arg) {
  // A callable takes precedence over the operation name; its target matters just for the liveness
  // test in Invoke.
  if (call.callable) {
    call.callable(arg);
    return;
  }
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    if (call.operation == "SetActive") {
      object->SetActive(AsBool(arg));
      return;
    }
  } else if (auto* behaviour = dynamic_cast<Behaviour*>(&target)) {
    if (call.operation == "enabled") {
      behaviour->SetEnabled(AsBool(arg));
      return;
    }
    // False means the name was not handled, and control falls through to the error below.
    if (behaviour->InvokeMethod(call.operation, arg)) return;
  }
  Log::Error("Wired call '" + call.operation + "' is not an operation of " + target.ToString());
}

}  // namespace

void WiredEvent::AddCall(Object& target, std::string operation, MethodArg argument) {
  calls_.push_back({Ref<Object>(target), std::move(operation), std::move(argument), false, {}});
}

void WiredEvent::AddDynamicCall(Object& target, std::string operation) {
  calls_.push_back({Ref<Object>(target), std::move(operation), {}, true, {}});
}

void WiredEvent::AddCall(Object& target, std::function<void(const MethodArg&)> callable) {
  calls_.push_back({Ref<Object>(target), {}, {}, false, std::move(callable)});
}

void WiredEvent::AddCall(Object& target, std::function<void()> callable) {
  AddCall(target, std::function<void(const MethodArg&)>(
                      [fn = std::move(callable)](const MethodArg&) { fn(); }));
}

void WiredEvent::Invoke(const MethodArg& dynamic_argument) const {
  // Copy: a call may rewire this very event.
  const std::vector<WiredCall> calls = calls_;
  for (const WiredCall& call : calls) {
    // Resolved at its own turn, so a target deleted by an earlier call of this same run is
    // skipped.
    Object* target = call.target.get();
    if (target == nullptr) continue;
    const MethodArg& arg = call.use_dynamic_argument ? dynamic_argument : call.argument;
    Guard(target, "wired call", [&] { RunCall(call, *target, arg); });
  }
}

}  // namespace platform
