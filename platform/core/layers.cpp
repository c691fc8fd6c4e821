/*
 * Keeps one process-wide table of layer names, filled with the built-in ones on first use, and
 * searches it from layer 0 up, so the lowest layer wins when two share a name.
 */
#include "platform/core/layers.hpp"

#include <array>

namespace platform {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Names()[static_cast<std::size_t>(layer)];
}

void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  // An unknown name comes back as -1, which Layer turns into an empty mask. With the built-in
  // names, "Water" and "UI" give 16 | 32 = 48.
  for (std::string_view n : names) mask = mask | Layer(Layers::NameToLayer(n));
  return mask;
}

}  // namespace platform
