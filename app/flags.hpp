#pragma once

// Command-line flags for the app's executables, as a table: each flag has its name, the value it
// takes, one line of help, what it does to the options and whether only the window can serve it.
// The parser and --help both read the table, so a new flag is one more row.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

template <class Options>
struct Flag {
  std::string_view name;   // "--seconds"
  std::string_view value;  // what it takes ("S"), empty for a switch
  std::string_view help;
  // Applies the flag; an error text for a bad value (without the flag's name), or nothing.
  std::function<std::optional<std::string>(Options&, std::string_view value)> apply;
  bool window = false;  // needs the window: the headless runner refuses it
};

// The flag, marked as one that needs the window.
template <class Options>
Flag<Options> Window(Flag<Options> flag) {
  flag.window = true;
  return flag;
}

// A flag without a value that sets one field of the options.
template <class Options>
Flag<Options> Switch(std::string_view name, std::string_view help, bool Options::*field, bool value = true) {
  return {name, "", help, [field, value](Options& o, std::string_view) -> std::optional<std::string> {
            o.*field = value;
            return std::nullopt;
          }};
}

// A number in plain decimal or exponent form, the whole text and nothing else, finite and
// within [min, max]; nothing otherwise.
std::optional<double> ParseNumber(std::string_view text, double min, double max);

// The options, or a one-line error naming the flag.
template <class Options>
struct Parsed {
  Options options;
  std::string error;
  std::vector<std::string_view> given;  // the flags' names, in the order given
  bool ok() const { return error.empty(); }
};

// Texts are built with append: GCC 12's optimiser misreads "literal" + std::string(view) as an
// overlapping copy (-Wrestrict).
template <class Options>
Parsed<Options> ParseFlags(std::span<const Flag<Options>> flags, int argc, const char* const* argv,
                           Options options = {}) {
  Parsed<Options> out{std::move(options), {}};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const Flag<Options>* flag = nullptr;
    for (const Flag<Options>& f : flags)
      if (f.name == arg) flag = &f;
    if (flag == nullptr) {
      out.error = std::string("unknown flag '").append(arg).append("' (see --help)");
      return out;
    }
    out.given.push_back(flag->name);
    std::string_view value;
    if (!flag->value.empty()) {
      if (i + 1 >= argc) {
        out.error = std::string(arg).append(" needs a value ").append(flag->value);
        return out;
      }
      value = argv[++i];
    }
    if (std::optional<std::string> bad = flag->apply(out.options, value)) {
      out.error = std::string(arg) + ": " + *bad;
      return out;
    }
  }
  return out;
}

// "usage: <command> [flags]", every flag with its line of help, and then the flags that need
// the window under a heading of their own.
template <class Options>
std::string FlagHelp(std::span<const Flag<Options>> flags, std::string_view command) {
  std::string out = std::string("usage: ").append(command).append(" [flags]\n");
  for (const bool window : {false, true}) {
    out.append(window ? "\nflags that need the window (a display, without --headless):\n" : "\nflags:\n");
    for (const Flag<Options>& f : flags) {
      if (f.window != window) continue;
      std::string head = std::string("  ").append(f.name);
      if (!f.value.empty()) head.append(" ").append(f.value);
      if (head.size() < 20) head.resize(20, ' ');
      out.append(head).append("  ").append(f.help).append("\n");
    }
  }
  return out;
}

}  // namespace app
