#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

// An SDL window with an OpenGL 3.3 core context made current on it. Tests make a small hidden
// one just for the context.
class GlWindow {
 public:
  struct Options {
    std::string title = "ballcourse";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
  };

  // Null, with the reason in *error, when there is no display or no GL 3.3 context.
  static std::unique_ptr<GlWindow> Create(const Options& options, std::string* error = nullptr);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  // Pixels of the drawable (larger than the window size on high-DPI screens).
  void DrawableSize(int& w, int& h) const;
  void WindowSize(int& w, int& h) const;
  void Swap();

  // The logical screen the game lays its UI out on: the drawable's aspect at a fixed height,
  // so the canvas scales with the window (a phone-sized layout at any window size).
  static constexpr int kReferenceHeight = 1920;
  void LogicalSize(int& w, int& h) const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace platform
