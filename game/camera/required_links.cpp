/*
 * Stops at the first unset link and keeps one flag for the whole list, so an error is logged again
 * only after a check has passed.
 */
#include "game/camera/required_links.hpp"

#include <string>

#include "platform/core/log.hpp"

bool RequiredLinks::Check(const platform::Behaviour& self,
                          std::initializer_list<std::pair<const char*, bool>> links) {
  for (const auto& [name, set] : links) {
    if (set) continue;
    if (!reported_) platform::Log::Error(self.ToString() + ": " + name + " is not assigned");
    reported_ = true;
    return false;
  }
  reported_ = false;
  return true;
}
