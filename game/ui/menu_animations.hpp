#pragma once

#include "platform/core/behaviour.hpp"

// A marker that menu scenes place on their animated panels; it carries no values and no code.
class MenuAnimations : public platform::Behaviour {};
