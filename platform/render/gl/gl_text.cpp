/*
 * Turns strings with simple markup into OpenGL textures and keeps them for reuse. On a miss, Get
 * has ParseRichText split the text into styled runs, wraps their words into lines, draws them with
 * SDL_ttf on one surface and uploads it. Sweep advances the frame counter that ages the entries,
 * so it should run once per frame. Get, Sweep and the destructor make GL calls and need the
 * context current.
 */
#include "platform/render/gl/gl_text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/core/log.hpp"
#include "platform/render/texture.hpp"

namespace platform {
namespace {

// Game UI reads best in the heavy face; <b> keeps its own font slot for a lighter body face.
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Counted in Sweep calls: an entry last used 120 sweeps ago stays, and the next sweep deletes it.
constexpr std::int64_t kUnusedFrames = 120;

// Accepts a lower-case name from the table, #RRGGBB or #RRGGBBAA. On failure it leaves out
// untouched.
bool NamedColor(std::string_view name, Color& out) {
  struct Named {
    const char* name;
    Color c;
  };
  static constexpr std::array<Named, 16> kNames{{{"red", {1, 0, 0, 1}},
                                                 {"green", {0, 0.5f, 0, 1}},
                                                 {"lime", {0, 1, 0, 1}},
                                                 {"blue", {0, 0, 1, 1}},
                                                 {"white", {1, 1, 1, 1}},
                                                 {"black", {0, 0, 0, 1}},
                                                 {"yellow", {1, 0.92f, 0.016f, 1}},
                                                 {"cyan", {0, 1, 1, 1}},
                                                 {"magenta", {1, 0, 1, 1}},
                                                 {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                                 {"gray", {0.5f, 0.5f, 0.5f, 1}},
                                                 {"orange", {1, 0.65f, 0, 1}},
                                                 {"purple", {0.5f, 0, 0.5f, 1}},
                                                 {"brown", {0.65f, 0.16f, 0.16f, 1}},
                                                 {"silver", {0.75f, 0.75f, 0.75f, 1}},
                                                 {"navy", {0, 0, 0.5f, 1}}}};
  for (const Named& n : kNames)
    if (name == n.name) {
      out = n.c;
      return true;
    }
  if (name.size() == 7 || name.size() == 9) {
    if (name[0] != '#') return false;
    // strtol would quietly stop at a bad digit, so all are checked first. The cast matters because
    // isxdigit is undefined for negative values.
    for (char ch : name.substr(1))
      if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    // For "#ff8000", byte(3) reads "80", which is 128 / 255, about 0.5.
    auto byte = [&](std::size_t i) {
      return static_cast<float>(std::strtol(std::string(name.substr(i, 2)).c_str(), nullptr, 16)) / 255.0f;
    };
    out = {byte(1), byte(3), byte(5), name.size() == 9 ? byte(7) : 1.0f};
    return true;
  }
  return false;
}

}  // namespace

// Plain text gives exactly one run, even when empty; rich text with nothing to show gives none.
// Tags that are not recognised stay in the text as written.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool rich) {
  std::vector<TextRun> runs;
  if (!rich) {
    runs.push_back({std::string(text), base, false});
    return runs;
  }
  // A stack, so that closing a colour returns to the one around it. The base colour stays at the
  // bottom and back() is always valid.
  std::vector<Color> colours{base};
  int bold = 0;
  std::string current;
  // Must run before the colour or bold state changes, because a run takes its style at the moment
  // it is flushed.
  auto flush = [&] {
    if (!current.empty()) runs.push_back({std::move(current), colours.back(), bold > 0});
    current.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        Color c;
        bool known = true;
        if (tag.starts_with("color=") && NamedColor(tag.substr(6), c)) {
          flush();
          colours.push_back(c);
        } else if (tag == "/color") {
          flush();
          if (colours.size() > 1) colours.pop_back();
        } else if (tag == "b" || tag == "/b") {
          flush();
          // Bold is a depth, so nested tags need as many closings; a stray closing tag leaves it
          // at zero.
          bold += tag == "b" ? 1 : (bold > 0 ? -1 : 0);
        } else if (tag == "i" || tag == "/i" || tag.starts_with("size=") || tag == "/size") {
          // Shown as plain text.
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // For an unknown tag only the '<' is taken here and scanning goes on right after it, so in
    // "<x<b>y" the inner tag still works.
    current += text[i++];
  }
  flush();
  return runs;
}

GlTextCache::GlTextCache() {
  ttf_ok_ = TTF_WasInit() != 0 || TTF_Init() == 0;
}

GlTextCache::~GlTextCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.r.texture);
  for (auto* fonts : {&regular_, &bold_})
    for (auto& [size, f] : *fonts)
      if (f != nullptr) TTF_CloseFont(f);
}

// A failed open is stored as null too, so the file is not tried again for that size, and the error
// is logged once.
TTF_Font* GlTextCache::Font(int pixel_size, bool bold) {
  auto& fonts = bold ? bold_ : regular_;
  if (auto it = fonts.find(pixel_size); it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? kBoldFont : kRegularFont, pixel_size);
  if (f == nullptr && !warned_) {
    Log::Error(std::string("Could not open the UI font: ") + TTF_GetError());
    warned_ = true;
  }
  fonts.emplace(pixel_size, f);
  return f;
}

// Returns null if SDL_ttf did not start, the size is not positive, or the regular font or the
// surface is unavailable. The result points into the cache, so do not keep it across a Sweep,
// which may erase it.
const GlTextCache::Rendered* GlTextCache::Get(const Text& text, Color color, int pixel_size, int wrap_width) {
  if (!ttf_ok_ || pixel_size <= 0) return nullptr;
  pixel_size = std::min(pixel_size, 512);
  // Alpha is forced to 1 and left out of the key, so text that fades reuses one texture; the
  // caller applies the alpha when drawing.
  const Color32 c = ToColor32(Color{color.r, color.g, color.b, 1.0f});
  std::string key = text.text;
  // Keeps the text apart from the numbers: without it "a1" at size 2 and "a" at size 12 would both
  // start with "a12".
  key += '\x1f';
  key += std::to_string(pixel_size) + ',' + std::to_string(wrap_width) + ',' + std::to_string(c.r) + ',' +
         std::to_string(c.g) + ',' + std::to_string(c.b) + ',' + std::to_string(static_cast<int>(text.alignment)) +
         (text.richText ? "r" : "p");
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.r;
  }

  // Words (with their runs) laid into lines no wider than wrap_width; newlines break too.
  struct Piece {
    std::string text;
    Color color;
    bool bold;
    int width = 0;
  };
  // Starts with one line so that back() is valid and empty text still has a height. widths runs
  // parallel to lines.
  std::vector<std::vector<Piece>> lines(1);
  std::vector<int> widths(1, 0);
  TTF_Font* base = Font(pixel_size, false);
  if (base == nullptr) return nullptr;
  const int line_height = TTF_FontLineSkip(base);
  auto measure = [&](const std::string& s, bool bold) {
    int w = 0, h = 0;
    if (TTF_Font* f = Font(pixel_size, bold)) TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
  };
  for (const TextRun& run : ParseRichText(text.text, Color{color.r, color.g, color.b, 1.0f}, text.richText)) {
    std::size_t i = 0;
    while (i < run.text.size()) {
      if (run.text[i] == '\n') {
        lines.emplace_back();
        widths.push_back(0);
        ++i;
        continue;
      }
      // A word with the spaces before it.
      std::size_t j = i;
      while (j < run.text.size() && run.text[j] == ' ') ++j;
      while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n') ++j;
      std::string word = run.text.substr(i, j - i);
      int w = measure(word, run.bold);
      // The first word on a line is never wrapped, so one wider than the limit sticks out instead
      // of leaving a blank line. With a limit of 100, a line at 70 and a word of 40 break. A limit
      // of 0 or less turns wrapping off.
      if (widths.back() > 0 && widths.back() + w > wrap_width && wrap_width > 0) {
        // The spaces that led up to the break are dropped so the new line starts flush, and the
        // word is measured again without them.
        const std::size_t first = word.find_first_not_of(' ');
        word = first == std::string::npos ? std::string() : word.substr(first);
        w = measure(word, run.bold);
        lines.emplace_back();
        widths.push_back(0);
      }
      if (!word.empty()) {
        lines.back().push_back({word, run.color, run.bold, w});
        widths.back() += w;
      }
      i = j;
    }
  }
  // Empty text measures 0, and the surface and texture need at least one pixel each way.
  const int width = std::max(1, *std::max_element(widths.begin(), widths.end()));
  const int height = std::max(1, line_height * static_cast<int>(lines.size()));
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (canvas == nullptr) return nullptr;
  SDL_FillRect(canvas, nullptr, 0);
  const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // For a 60-pixel line on a 100-pixel canvas, x is 0, 20 or 40.
    int x = column == 0 ? 0 : (column == 1 ? (width - widths[l]) / 2 : width - widths[l]);
    for (const Piece& p : lines[l]) {
      TTF_Font* f = Font(pixel_size, p.bold);
      const Color32 pc = ToColor32(p.color);
      SDL_Surface* s = f != nullptr ? TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{pc.r, pc.g, pc.b, 255}) : nullptr;
      if (s != nullptr) {
        // Pieces never overlap, so copying keeps their own alpha intact.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect at{x, static_cast<int>(l) * line_height, s->w, s->h};
        SDL_BlitSurface(s, nullptr, canvas, &at);
        SDL_FreeSurface(s);
      }
      x += p.width;
    }
  }
  Entry e;
  e.r.width = width;
  e.r.height = height;
  e.lastUsed = frame_;
  glGenTextures(1, &e.r.texture);
  glBindTexture(GL_TEXTURE_2D, e.r.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The surface may pad its rows, so GL is given the real row length in pixels. It is put back to
  // 0 below, or later uploads would read with the wrong stride.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, canvas->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, canvas->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // The texture has no mipmaps, and GL's default minifying filter expects them, so it would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(canvas);
  return &entries_.emplace(std::move(key), e).first->second.r;
}

void GlTextCache::Sweep() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      glDeleteTextures(1, &it->second.r.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
