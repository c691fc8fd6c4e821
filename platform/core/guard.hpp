#pragma once

#include <exception>

namespace platform {

class Object;

namespace detail {
void ReportFailure(const Object* where, const char* what, const char* message);
}

// Runs `f`, catching anything it throws: the failure is logged as an error and ends only this
// step. `where` (may be null) and `what` name the step in the log line. Returns false on failure.
template <class F>
bool Guard(const Object* where, const char* what, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    detail::ReportFailure(where, what, e.what());
  } catch (...) {
    detail::ReportFailure(where, what, "unknown exception");
  }
  return false;
}

}  // namespace platform
