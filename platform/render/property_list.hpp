#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

// Shader property values by property id, in the order first set (materials and the global
// vectors); a handful per list, so a flat vector beats a map.
template <class T>
class PropertyList {
 public:
  void Set(int id, T value) {
    if (auto it = Find(id); it != items_.end())
      it->second = std::move(value);
    else
      items_.emplace_back(id, std::move(value));
  }
  // Null when unset.
  const T* Get(int id) const {
    auto it = std::find_if(items_.begin(), items_.end(), [id](const auto& p) { return p.first == id; });
    return it != items_.end() ? &it->second : nullptr;
  }
  bool Has(int id) const { return Get(id) != nullptr; }
  const std::vector<std::pair<int, T>>& items() const { return items_; }

 private:
  auto Find(int id) {
    return std::find_if(items_.begin(), items_.end(), [id](const auto& p) { return p.first == id; });
  }
  std::vector<std::pair<int, T>> items_;
};

}  // namespace platform
