#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/methods.hpp"
#include "platform/core/object.hpp"

namespace platform {

// One designer-set call: a target, the name of an operation on it, and a fixed argument.
// Operations are looked up when the call runs:
//   - on a SceneObject: "SetActive" (bool);
//   - on a Behaviour: "enabled" (bool) switches it, anything else comes from its MethodTable.
// A call may instead carry its own callable (code-built wiring); it is still skipped once the
// target is destroyed.
struct WiredCall {
  Ref<Object> target;
  std::string operation;
  MethodArg argument;
  bool use_dynamic_argument = false;  // pass the event's own argument (a slider's value)
  std::function<void(const MethodArg&)> callable;
};

// A designer-wired event: its calls run in order; destroyed targets are skipped; an unknown
// operation logs an error and the other calls still run.
class WiredEvent {
 public:
  void AddCall(Object& target, std::string operation, MethodArg argument = {});
  // The event's own argument (see Invoke) is passed instead of a fixed one.
  void AddDynamicCall(Object& target, std::string operation);
  void AddCall(Object& target, std::function<void(const MethodArg&)> callable);
  void AddCall(Object& target, std::function<void()> callable);
  void Clear() { calls_.clear(); }
  std::size_t size() const { return calls_.size(); }
  const std::vector<WiredCall>& calls() const { return calls_; }

  void Invoke(const MethodArg& dynamic_argument = {}) const;

 private:
  std::vector<WiredCall> calls_;
};

}  // namespace platform
