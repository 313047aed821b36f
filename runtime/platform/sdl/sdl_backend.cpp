// The windowed backend on SDL2: one shaped borderless window, the clock, events, window moves.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/window_pixels.h"

// After the runtime's headers: the X11 headers that this brings define short macro names.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace tessaril::platform {
namespace {

// The window's place on the desktop: its top-left corner.
constexpr int kWindowLeft = 0;
constexpr int kWindowTop = 0;

// Xlib's default error handler ends the process. Requests that race with the window's
// destruction at close (SDL's input method and event code still name the old window) are
// harmless, so errors are ignored instead of taking the whole program down mid-exit.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A lost connection to the display (the X server went away) cannot be recovered from, and Xlib
// ends the process when this returns. Its own ending runs the static destructors while the
// audio thread still mixes from the runtime's tables, which crashed; ending at once does not.
// Documents are safe: they are replaced whole when closed, never left half written.
int LostDisplay(Display*) {
  static constexpr char kMessage[] = "Tessaril: the connection to the display was lost.\n";
  const ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  (void)ignored;
  _exit(1);
}

// Window coordinates from zoomed ones: rounds towards minus infinity, so that the pixels of one
// zoomed block (also left of or above the window, while the pointer is captured) map together.
int Unzoom(int value, int zoom) {
  return value >= 0 ? value / zoom : -((-value + zoom - 1) / zoom);
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(int zoom) : zoom_(zoom < 1 ? 1 : zoom), audio_(CreateSdlAudio()) {}
  ~SdlBackend() override { CloseWindow(); }

  const char* Name() const override { return "sdl"; }

  std::string ExecutableFolder() override {
    char* base = SDL_GetBasePath();
    std::string folder = base != nullptr ? base : "./";
    SDL_free(base);
    return folder;
  }

  bool OpenWindow(const char* title, int width, int height) override {
    // Drawing goes through the window surface; without this SDL recreates the window on the
    // first surface request and the shape is lost.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    XSetErrorHandler(IgnoreXError);
    XSetIOErrorHandler(LostDisplay);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
      return false;
    }
    videoStarted_ = true;
    // The window is zoomed as a whole, also when it is then larger than the desktop.
    width *= zoom_;
    height *= zoom_;
    windowWidth_ = width;
    windowHeight_ = height;
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN |
                         (onTop_ ? static_cast<Uint32>(SDL_WINDOW_ALWAYS_ON_TOP) : 0u);
    window_ = SDL_CreateShapedWindow(title, kWindowLeft, kWindowTop, width, height, flags);
    if (window_ != nullptr) {
      mask_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    } else {
      // No shape support (another display server): a plain square window still works.
      std::fprintf(stderr, "SDL: no shaped window (%s); using a square one\n", SDL_GetError());
      window_ = SDL_CreateWindow(title, kWindowLeft, kWindowTop, width, height, flags);
    }
    if (window_ == nullptr) {
      std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
      return false;
    }
    if (onTop_) SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
    windowManager_ = HasWindowManager();
    if (windowManager_) SDL_SetWindowHitTest(window_, HitTest, this);
    SDL_StartTextInput();
    return true;
  }

  void ShowWindow() override {
    if (window_ == nullptr) return;
    SDL_ShowWindow(window_);
    shown_ = true;
    if (hasPlace_ && !Reachable(placeX_, placeY_)) hasPlace_ = false;
    const int left = hasPlace_ ? placeX_ : kWindowLeft;
    const int top = hasPlace_ ? placeY_ : kWindowTop;
    // A shaped window starts far off the desktop; place it ourselves.
    SDL_SetWindowPosition(window_, left, top);
    if (!windowManager_) return;
    // A window manager adds its frame offset late; place the window again once it has settled.
    constexpr Uint32 kWindowManagerSettleMs = 150;
    constexpr Uint32 kSettleStepMs = 10;
    const Uint32 until = SDL_GetTicks() + kWindowManagerSettleMs;
    while (SDL_TICKS_PASSED(until, SDL_GetTicks()) == SDL_FALSE) {
      SDL_PumpEvents();
      SDL_Delay(kSettleStepMs);
    }
    SDL_SetWindowPosition(window_, left, top);
  }

  bool GetWindowPlace(int* x, int* y) override {
    if (window_ == nullptr || !shown_) return false;
    SDL_GetWindowPosition(window_, x, y);
    return true;
  }

  void SetWindowPlace(int x, int y) override {
    placeX_ = x;
    placeY_ = y;
    hasPlace_ = true;
    if (window_ != nullptr && shown_ && Reachable(x, y)) SDL_SetWindowPosition(window_, x, y);
  }

  void SetOnTop(bool onTop) override {
    onTop_ = onTop;
    if (window_ != nullptr) SDL_SetWindowAlwaysOnTop(window_, onTop ? SDL_TRUE : SDL_FALSE);
  }

  void CloseWindow() override {
    if (mask_ != nullptr) SDL_FreeSurface(mask_);
    mask_ = nullptr;
    if (window_ != nullptr) {
      // Text input holds an input-method context on the window: end it before the window goes.
      SDL_StopTextInput();
      SDL_DestroyWindow(window_);
    }
    window_ = nullptr;
    shown_ = false;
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
    PresentArea(bgr, stride, width, height, 0, 0, width, height);
  }

  void PresentArea(const std::uint8_t* bgr, int stride, int width, int height, int x, int y, int w,
                   int h) override {
    const ShapeRect area{x, y, x + w, y + h};
    PresentAreas(bgr, stride, width, height, &area, 1);
  }

  // Copies each rectangle into the window's surface, then sends them to the screen together.
  void PresentAreas(const std::uint8_t* bgr, int stride, int width, int height,
                    const ShapeRect* rects, int count) override {
    if (window_ == nullptr) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    sent_.clear();
    for (int i = 0; i < count; ++i) {
      SDL_Rect to;
      if (CopyArea(bgr, stride, width, height, rects[i], target, &to)) sent_.push_back(to);
    }
    if (sent_.empty()) return;
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
  }

  // The mask has exactly the window's size (SDL refuses any other); the shape's rectangles
  // are opaque in it, everything else transparent. Changing it needs no new window.
  void SetShape(const ShapeRect* rects, int count) override {
    constexpr Uint8 kOpaque = 255;
    if (window_ == nullptr || mask_ == nullptr || SDL_IsShapedWindow(window_) == SDL_FALSE) {
      return;
    }
    SDL_FillRect(mask_, nullptr, SDL_MapRGBA(mask_->format, 0, 0, 0, 0));
    std::vector<SDL_Rect> fill;
    fill.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const ShapeRect& r = rects[i];
      fill.push_back(
          {r.left * zoom_, r.top * zoom_, (r.right - r.left) * zoom_, (r.bottom - r.top) * zoom_});
    }
    SDL_FillRects(mask_, fill.data(), count,
                  SDL_MapRGBA(mask_->format, kOpaque, kOpaque, kOpaque, kOpaque));
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeDefault;
    mode.parameters.binarizationCutoff = 1;
    if (SDL_SetWindowShape(window_, mask_, &mode) != 0) {
      std::fprintf(stderr, "SDL: the window shape was refused (%s)\n", SDL_GetError());
    }
  }

  // Without a window manager nothing moves the window for us: follow the pointer until the
  // button is released, reading the pointer from the X server (SDL drops motion whose
  // window-relative position does not change, which is exactly the case while following).
  // Like a desktop's own move loop, this holds up the frame clock until the release.
  void BeginWindowDrag() override {
    constexpr Uint32 kDragPollMs = 5;  // how often the move reads the pointer
    if (window_ == nullptr) return;
    int startX = 0, startY = 0, buttons = 0;
    if (!ReadPointer(&startX, &startY, &buttons)) return;
    int windowX = 0, windowY = 0;
    SDL_GetWindowPosition(window_, &windowX, &windowY);
    int lastX = windowX, lastY = windowY;
    int x = startX, y = startY;
    while (ReadPointer(&x, &y, &buttons) && (buttons & SDL_BUTTON_LMASK) != 0) {
      const int toX = windowX + x - startX;
      const int toY = windowY + y - startY;
      if (toX != lastX || toY != lastY) {
        SDL_SetWindowPosition(window_, toX, toY);
        lastX = toX;
        lastY = toY;
      }
      SDL_Delay(kDragPollMs);
    }
  }

  void SetDragTest(DragTest test) override { dragTest_ = test; }

  void ShowMessageBox(const char* caption, const char* text) override {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window_);
  }

  void DebugOutput(const char* text) override { std::fputs(text, stderr); }
  AudioOutput& Audio() override { return *audio_; }

 private:
  // Under a window manager the press on the case becomes the manager's own move, and the
  // press is not reported to us.
  static SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* point, void* data) {
    const auto* self = static_cast<const SdlBackend*>(data);
    const int x = Unzoom(point->x, self->zoom_);
    const int y = Unzoom(point->y, self->zoom_);
    if (self->dragTest_ != nullptr && self->dragTest_(x, y)) {
      return SDL_HITTEST_DRAGGABLE;
    }
    return SDL_HITTEST_NORMAL;
  }

  // Whether a window with its top-left corner at (x, y) would show enough of itself on one of
  // the screens.
  // A remembered place is taken only if enough of the window (in both directions) lies on one
  // screen to take hold of it and drag it back.
  bool Reachable(int x, int y) const {
    constexpr int kMinVisiblePixels = 64;
    const int screens = SDL_GetNumVideoDisplays();
    for (int i = 0; i < screens; ++i) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
      const int across = std::min(x + windowWidth_, bounds.x + bounds.w) - std::max(x, bounds.x);
      const int down = std::min(y + windowHeight_, bounds.y + bounds.h) - std::max(y, bounds.y);
      if (across >= kMinVisiblePixels && down >= kMinVisiblePixels) return true;
    }
    return false;
  }

  Display* X11Display() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) == SDL_FALSE) return nullptr;
    if (info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
  }

  // A window manager that follows the usual desktop conventions announces itself on the root.
  bool HasWindowManager() const {
    Display* display = X11Display();
    if (display == nullptr) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &after, &value);
    const bool found = status == Success && value != nullptr && items == 1;
    if (value != nullptr) XFree(value);
    return found;
  }

  // The pointer's desktop position and whether the left button is held, read now.
  bool ReadPointer(int* x, int* y, int* buttons) const {
    Display* display = X11Display();
    if (display == nullptr) {
      const Uint32 state = SDL_GetGlobalMouseState(x, y);
      *buttons = static_cast<int>(state);
      return true;
    }
    Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, x, y, &windowX, &windowY,
                      &mask) == False) {
      return false;
    }
    *buttons = (mask & Button1Mask) != 0 ? SDL_BUTTON_LMASK : 0;
    return true;
  }

  // Copies one rectangle of the picture, clipped to it and zoomed, into the window's surface;
  // false when nothing of it is left.
  bool CopyArea(const std::uint8_t* bgr, int stride, int width, int height, const ShapeRect& rect,
                SDL_Surface* target, SDL_Rect* to) {
    const int x = std::clamp(rect.left, 0, width);
    const int y = std::clamp(rect.top, 0, height);
    int w = std::min(rect.right - rect.left, width - x);
    int h = std::min(rect.bottom - rect.top, height - y);
    if (w <= 0 || h <= 0) return false;
    const std::uint8_t* area = bgr + static_cast<std::size_t>(y) * stride + x * 3;
    *to = {x * zoom_, y * zoom_, w * zoom_, h * zoom_};
    if (TakesXrgb(target)) {
      // Kept inside the surface, as a blit would clip it.
      w = std::min(w, (target->w - to->x) / zoom_);
      h = std::min(h, (target->h - to->y) / zoom_);
      if (w <= 0 || h <= 0) return false;
      *to = {to->x, to->y, w * zoom_, h * zoom_};
      auto* out = static_cast<std::uint8_t*>(target->pixels) +
                  static_cast<std::size_t>(to->y) * target->pitch +
                  static_cast<std::size_t>(to->x) * sizeof(std::uint32_t);
      WriteXrgbArea(area, stride, w, h, zoom_, out, target->pitch);
      return true;
    }
    int areaStride = stride;
    if (zoom_ > 1) {
      Zoom(area, stride, w, h);
      area = zoomed_.data();
      areaStride = w * zoom_ * 3;
      w *= zoom_;
      h *= zoom_;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(area), w, h,
                                                             24, areaStride, SDL_PIXELFORMAT_BGR24);
    if (source == nullptr) return false;
    SDL_BlitSurface(source, nullptr, target, to);
    SDL_FreeSurface(source);
    return true;
  }

  // Whether the window surface holds 32-bit 0xAARRGGBB words (alpha, if any, opaque) that may
  // be written directly: the usual case on a 24- or 32-bit X display.
  static bool TakesXrgb(const SDL_Surface* target) {
    const Uint32 format = target->format->format;
    return SDL_MUSTLOCK(target) == 0 && target->pixels != nullptr &&
           (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
  }

  // Every pixel of the picture as a zoom x zoom block, into zoomed_ (tightly packed BGR rows).
  void Zoom(const std::uint8_t* bgr, int stride, int width, int height) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * zoom_ * 3;
    zoomed_.resize(rowBytes * height * zoom_);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* from = bgr + static_cast<std::size_t>(y) * stride;
      std::uint8_t* row = zoomed_.data() + rowBytes * y * zoom_;
      std::uint8_t* to = row;
      for (int x = 0; x < width; ++x, from += 3) {
        for (int i = 0; i < zoom_; ++i, to += 3) {
          to[0] = from[0];
          to[1] = from[1];
          to[2] = from[2];
        }
      }
      for (int copy = 1; copy < zoom_; ++copy) {
        std::copy(row, row + rowBytes, row + rowBytes * copy);
      }
    }
  }

  void Translate(const SDL_Event& sdl) {
    if (TranslateKeyboard(sdl, &pending_)) return;
    Event e;
    switch (sdl.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (sdl.button.button != SDL_BUTTON_LEFT) return;
        e.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? EventKind::kMouseDown : EventKind::kMouseUp;
        e.x = Unzoom(sdl.button.x, zoom_);
        e.y = Unzoom(sdl.button.y, zoom_);
        // Every second press of a run of quick clicks is a double click.
        e.clicks = sdl.button.clicks % 2 == 0 ? 2 : 1;
        break;
      case SDL_MOUSEMOTION:
        e.kind = EventKind::kMouseMove;
        e.x = Unzoom(sdl.motion.x, zoom_);
        e.y = Unzoom(sdl.motion.y, zoom_);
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

  int zoom_ = 1;
  std::vector<std::uint8_t> zoomed_;
  std::vector<SDL_Rect> sent_;  // the rectangles of one present, in window pixels
  SDL_Window* window_ = nullptr;
  SDL_Surface* mask_ = nullptr;
  bool videoStarted_ = false;
  bool windowManager_ = false;
  bool shown_ = false;
  bool onTop_ = false;
  bool hasPlace_ = false;  // a place was asked for (SetWindowPlace)
  int placeX_ = kWindowLeft;
  int placeY_ = kWindowTop;
  int windowWidth_ = 0;  // the window's size on the desktop, zoom included
  int windowHeight_ = 0;
  DragTest dragTest_ = nullptr;
  std::deque<Event> pending_;
  std::unique_ptr<AudioOutput> audio_;
};

}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(int zoom) {
  return std::make_unique<SdlBackend>(zoom);
}

}  // namespace tessaril::platform
