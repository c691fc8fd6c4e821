#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/graphic.hpp"

struct _TTF_Font;

namespace platform {

// One stretch of text in one colour and weight, after rich-text tags are read.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
};

// Splits `<color=green>…</color>` (names or #RRGGBB[AA]) and `<b>…</b>` into runs; other tags
// are dropped. With rich text off the whole string is one run.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool rich);

// Text turned into GL textures through SDL2_ttf with DejaVu Sans, word-wrapped to a width and
// aligned within it. Textures are cached by what they show and dropped when unused for a while.
class GlTextCache {
 public:
  struct Rendered {
    unsigned texture = 0;
    int width = 0;  // pixels
    int height = 0;
  };

  GlTextCache();
  ~GlTextCache();
  GlTextCache(const GlTextCache&) = delete;
  GlTextCache& operator=(const GlTextCache&) = delete;

  bool available() const { return ttf_ok_; }
  // `pixel_size` is the font's size on the output; `wrap_width` in output pixels.
  const Rendered* Get(const Text& text, Color color, int pixel_size, int wrap_width);
  // Ends a frame: forgets what went unused for many frames.
  void Sweep();

 private:
  _TTF_Font* Font(int pixel_size, bool bold);
  std::map<int, _TTF_Font*> regular_;
  std::map<int, _TTF_Font*> bold_;
  struct Entry {
    Rendered r;
    std::int64_t lastUsed = 0;
  };
  std::map<std::string, Entry> entries_;
  std::int64_t frame_ = 0;
  bool ttf_ok_ = false;
  bool warned_ = false;
};

}  // namespace platform
