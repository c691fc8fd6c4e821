/*
 * Opens an SDL window with an OpenGL context, reports its sizes and swaps its buffers. Create
 * works through the setup in order and returns null at the first step that fails, filling the
 * error text if the caller gave a place for it. The destructor takes apart whatever had been set
 * up by then.
 */
#include "platform/render/gl/gl_window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform {

std::unique_ptr<GlWindow> GlWindow::Create(const Options& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<GlWindow> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no video: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // From here on an early return destroys w, and its destructor balances the video start-up above.
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (w->window_ == nullptr) return fail(std::string("no window: ") + SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  // Epoxy needs a current context to ask for the version, and SDL_GL_CreateContext has just made
  // one current. Version 3.3 reads as 33.
  if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available");
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return w;
}

// The context goes before its window, and the video subsystem last. Both null checks matter for a
// window that Create gave up on halfway.
GlWindow::~GlWindow() {
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void GlWindow::WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

// A 1080 x 2400 drawable gives 1080 * 1920 / 2400 = 864, so 864 x 1920. The product is taken in
// long long so a wide drawable can't overflow int. A drawable of zero height gives a square, and
// the width never falls below 1.
void GlWindow::LogicalSize(int& w, int& h) const {
  int dw = 0, dh = 0;
  DrawableSize(dw, dh);
  h = kReferenceHeight;
  w = dh > 0 ? static_cast<int>(static_cast<long long>(dw) * kReferenceHeight / dh) : kReferenceHeight;
  if (w < 1) w = 1;
}

}  // namespace platform
