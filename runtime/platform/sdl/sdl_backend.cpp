// The windowed backend on SDL2: one borderless window, the millisecond clock, events, boxes.
#include <cstdio>
#include <deque>
#include <string>

#include "platform/sdl/sdl_internal.h"

namespace tessaril::platform {
namespace {

class SdlBackend : public Backend {
 public:
  SdlBackend() : audio_(CreateSdlAudio()) {}
  ~SdlBackend() override { CloseWindow(); }

  const char* Name() const override { return "sdl"; }

  std::string ExecutableFolder() override {
    char* base = SDL_GetBasePath();
    std::string folder = base != nullptr ? base : "./";
    SDL_free(base);
    return folder;
  }

  bool OpenWindow(const char* title, int width, int height) override {
    // Drawing goes through the window surface; this keeps SDL from recreating the window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
      return false;
    }
    videoStarted_ = true;
    window_ =
        SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
      std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
      return false;
    }
    SDL_StartTextInput();
    return true;
  }

  void ShowWindow() override {
    if (window_ == nullptr) return;
    SDL_ShowWindow(window_);
    SDL_SetWindowPosition(window_, 0, 0);
  }

  void CloseWindow() override {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
  }

  std::uint32_t Milliseconds() override { return SDL_GetTicks(); }

  void Wait(std::uint32_t ms) override {
    if (pending_.empty()) SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  }

  bool PollEvent(Event* event) override {
    SDL_Event sdl;
    while (pending_.empty() && SDL_PollEvent(&sdl) != 0) Translate(sdl);
    if (pending_.empty()) return false;
    *event = pending_.front();
    pending_.pop_front();
    return true;
  }

  void Present(const std::uint8_t* bgr, int stride, int width, int height) override {
    if (window_ == nullptr) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(bgr), width, height, 24, stride, SDL_PIXELFORMAT_BGR24);
    if (target == nullptr || source == nullptr) {
      SDL_FreeSurface(source);
      return;
    }
    SDL_Rect area{0, 0, width, height};
    SDL_BlitSurface(source, &area, target, &area);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  }

  void SetShape(const ShapeRect*, int) override {}
  void BeginWindowDrag() override {}

  void ShowMessageBox(const char* caption, const char* text) override {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window_);
  }

  void DebugOutput(const char* text) override { std::fputs(text, stderr); }
  AudioOutput& Audio() override { return *audio_; }

 private:
  void Translate(const SDL_Event& sdl) {
    if (TranslateKeyboard(sdl, &pending_)) return;
    Event e;
    switch (sdl.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (sdl.button.button != SDL_BUTTON_LEFT) return;
        e.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? EventKind::kMouseDown : EventKind::kMouseUp;
        e.x = sdl.button.x;
        e.y = sdl.button.y;
        // Every second press of a run of quick clicks is a double click.
        e.clicks = sdl.button.clicks % 2 == 0 ? 2 : 1;
        break;
      case SDL_MOUSEMOTION:
        e.kind = EventKind::kMouseMove;
        e.x = sdl.motion.x;
        e.y = sdl.motion.y;
        break;
      case SDL_WINDOWEVENT:
        if (sdl.window.event != SDL_WINDOWEVENT_EXPOSED) return;
        e.kind = EventKind::kExpose;
        break;
      case SDL_QUIT:
        e.kind = EventKind::kClose;
        break;
      default:
        return;
    }
    pending_.push_back(e);
  }

  SDL_Window* window_ = nullptr;
  bool videoStarted_ = false;
  std::deque<Event> pending_;
  std::unique_ptr<AudioOutput> audio_;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace tessaril::platform
