#pragma once

#include <functional>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"

namespace Tinplate {

// Marks an object whose silhouette belongs in the cartoon water's texture. Only the renderers on
// the affector's own object are drawn, not those of its children. Runs in edit mode too, so the
// water shows its texture while a scene is edited.
class WaterAffector : public platform::Behaviour {
 public:
  // Every enabled affector, in the order in which they were enabled.
  static std::vector<platform::Ref<WaterAffector>> Affectors;

  // Empties `target`, then appends every entry of Affectors, in order, for which `predicate` is
  // empty or returns true.
  static void FetchAffectors(std::vector<platform::Ref<WaterAffector>>& target,
                             const std::function<bool(WaterAffector&)>& predicate = nullptr);

  bool RunsInEditMode() const override { return true; }
  void OnEnabled() override;
  // Removes this affector's own first entry, wherever it stands in the list.
  void OnDisabled() override;
};

}  // namespace Tinplate
