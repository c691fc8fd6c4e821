#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The project's 32 named layers. Layer 2, "Ignore Raycast", is left out of the default ray-cast
// mask. Projects name their own layers with Define.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;

  static int NameToLayer(std::string_view name);  // -1 when no layer has that name
  static const std::string& LayerToName(int layer);
  static void Define(int layer, std::string name);
};

// A bit set over layers.
struct LayerMask {
  std::uint32_t value = 0;

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < Layers::kCount && (value & (1u << layer)) != 0;
  }
  constexpr LayerMask operator~() const { return {~value}; }
  constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
  constexpr LayerMask operator&(LayerMask o) const { return {value & o.value}; }
  constexpr bool operator==(const LayerMask&) const = default;

  static constexpr LayerMask Everything() { return {0xffffffffu}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  static constexpr LayerMask Layer(int layer) {
    return {(layer >= 0 && layer < Layers::kCount) ? (1u << layer) : 0u};
  }
  // Every layer but the one ray casts ignore.
  static constexpr LayerMask DefaultRaycast() { return {~(1u << Layers::kIgnoreRaycast)}; }
  // Unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static LayerMask AllExcept(std::string_view name) { return ~GetMask({name}); }
};

}  // namespace platform
