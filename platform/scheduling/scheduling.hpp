#pragma once

// Everything a behaviour needs for delayed calls, routines, tasks and external operations.
#include "platform/scheduling/operation.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/scheduling/scheduler.hpp"
#include "platform/scheduling/task.hpp"
#include "platform/scheduling/waits.hpp"
