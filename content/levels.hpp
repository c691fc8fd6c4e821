#pragma once

#include <memory>
#include <vector>

#include "platform/core/resources.hpp"
#include "platform/math/math.hpp"

// The level templates in level order (index = level index), and each level's course centre
// line from start to finish in the level root's space.
namespace content {

const std::vector<std::shared_ptr<platform::Template>>& LevelTemplates();
const std::vector<platform::Vec3>& LevelPath(int index);

}  // namespace content
