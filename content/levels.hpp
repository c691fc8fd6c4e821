#pragma once

#include <memory>
#include <vector>

#include "platform/core/resources.hpp"
#include "platform/math/math.hpp"

// The thirty levels of the ball game, built from a table of course pieces.
namespace content {

// The level templates in level order (index = level index), each with its LevelDetail start,
// finish and skip points.
const std::vector<std::shared_ptr<platform::Template>>& LevelTemplates();
// The course's centre line from the start point to the finish, in the level root's space, for
// the automatic player. The points, about 2 m apart, sit at the height of a resting ball's
// centre and have road under them: the line weaves round saws, and across a jump's gap it runs
// straight from the pad's edge to the landing road. An index out of range gives an empty path.
const std::vector<platform::Vec3>& LevelPath(int index);

}  // namespace content
