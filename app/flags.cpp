/*
 * Turns the whole of a text into one number within bounds, or nothing.
 */
#include "app/flags.hpp"

#include <charconv>
#include <cmath>

namespace app {

std::optional<double> ParseNumber(std::string_view text, double min, double max) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // NaN passes both range comparisons, hence isfinite.
  if (ec != std::errc() || stop != end || !std::isfinite(value) || value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace app
