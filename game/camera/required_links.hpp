#pragma once

#include <initializer_list>
#include <utility>

#include "platform/core/behaviour.hpp"

// A camera component whose required link is missing skips its step; the error is logged once
// per loss, not every frame.
class RequiredLinks {
 public:
  // True when every named link is set. Otherwise logs "<object (Type)>: <name> is not assigned"
  // for the first missing one, once until the links are whole again.
  bool Check(const platform::Behaviour& self, std::initializer_list<std::pair<const char*, bool>> links);

 private:
  bool reported_ = false;
};
