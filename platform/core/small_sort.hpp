#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// A stable sort for the handful of cameras or canvases sorted every frame: std::stable_sort asks
// the heap for a buffer on each call.
template <class T, class Less>
void StableSortSmall(std::vector<T>& v, Less less) {
  for (std::size_t i = 1; i < v.size(); ++i)
    for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

}  // namespace platform
