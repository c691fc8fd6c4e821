/*
 * Implements the counted tracker through which references learn that an object has died, and the
 * type names used in log lines. An object makes its tracker on first request and holds one count
 * itself; its destructor clears the target and gives up that count, and whoever releases last
 * frees the tracker. The reporters at the end turn a caught failure into one error line.
 */
#include "platform/core/object.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform {
namespace detail {

void Retain(Tracker* t) {
  if (t != nullptr) ++t->refs;
}

void Release(Tracker* t) {
  if (t != nullptr && --t->refs == 0) delete t;
}

void ThrowNullReference() { throw NullReference("null reference: the object is missing or was never set"); }

}  // namespace detail

Object::~Object() {
  if (tracker_ != nullptr) {
    // Cleared before the release, because other holders may keep the tracker alive and must then
    // read null from it.
    tracker_->target = nullptr;
    detail::Release(tracker_);
  }
}

detail::Tracker* Object::tracker() {
  if (tracker_ == nullptr) {
    tracker_ = new detail::Tracker{this, 1};  // the object's own reference
  }
  return tracker_;
}

// typeid on a polymorphic object gives its dynamic type, so a derived class is named as itself.
std::string Object::TypeName() const { return detail::TypeNameOf(typeid(*this)); }

std::string Object::ToString() const { return GetName() + " (" + TypeName() + ")"; }

namespace detail {

std::string TypeNameOf(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // __cxa_demangle returns malloc'ed memory, so it has to be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string full = (status == 0 && demangled) ? demangled.get() : mangled;
  // Drop namespaces but keep template arguments intact.
  std::size_t cut = 0;
  int depth = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    if (full[i] == '>') --depth;
    // Only a "::" outside angle brackets moves the cut, so "a::Box<b::Item>" becomes
    // "Box<b::Item>".
    if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

void ThrowMissingInstance(const std::type_info& type) {
  throw NullReference(TypeNameOf(type) + ".Instance is missing");
}

}  // namespace detail

}  // namespace platform

#include "platform/core/guard.hpp"
#include "platform/core/log.hpp"

namespace platform::detail {

void ReportFailure(const Object* where, const char* what, const char* message) {
  std::string line = message;
  line += " (in ";
  line += what;
  // Without an object the line names just the step, as in "boom (in event handler)".
  if (where != nullptr) {
    line += " of ";
    line += where->ToString();
  }
  line += ")";
  Log::Error(line);
}

void LogHandlerFailure(const char* what) { ReportFailure(nullptr, "event handler", what); }

}  // namespace platform::detail
