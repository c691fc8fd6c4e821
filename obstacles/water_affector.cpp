/*
 * Keeps the shared list of enabled affectors, from which FetchAffectors copies a filtered
 * selection. Enabling appends an entry and disabling erases it, so the order is that of enabling.
 */
#include "obstacles/water_affector.hpp"

#include <algorithm>

#include "platform/core/statics.hpp"

namespace Tinplate {

std::vector<platform::Ref<WaterAffector>> WaterAffector::Affectors;

namespace {
const platform::StaticReset reset_affectors([] { WaterAffector::Affectors.clear(); });
}  // namespace

void WaterAffector::FetchAffectors(std::vector<platform::Ref<WaterAffector>>& target,
                                   const std::function<bool(WaterAffector&)>& predicate) {
  // `target` must not be Affectors itself, which this would empty before the copy.
  target.clear();
  for (const auto& affector : Affectors) {
    WaterAffector* a = affector.get();
    if (a == nullptr) continue;  // an entry whose object is gone is no affector
    if (!predicate || predicate(*a)) target.push_back(affector);
  }
}

void WaterAffector::OnEnabled() { Affectors.emplace_back(*this); }

void WaterAffector::OnDisabled() {
  auto own = std::find(Affectors.begin(), Affectors.end(), this);
  if (own != Affectors.end()) Affectors.erase(own);
}

}  // namespace Tinplate
