// The browser backend: the device window as a canvas on the page, a clock moved by the page's
// frame loop, message boxes on the page, debug output to the console, documents kept in the
// browser's storage.
//
// Pointer and keys do not come through PollEvent: the page hands them to the runtime's event
// path itself between frames (see runtime/host/web_host.cpp).
#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <wasm_simd128.h>

#include <algorithm>
#include <vector>

#include "platform/web/web_audio.h"

// The page's side of each operation lives in web_page.js (Module.tessarilPage).
EM_JS(void, PageOpenWindow, (int width, int height),
      { Module.tessarilPage.openWindow(width, height); });
EM_JS(void, PageCloseWindow, (), { Module.tessarilPage.closeWindow(); });
// The picture is `width` x `height` pixels in RGBA rows of `rowPixels` pixels; only the
// rectangle at (x, y) of w x h changed.
EM_JS(void, PagePresent,
      (const void* rgba, int rowPixels, int width, int height, int x, int y, int w, int h),
      { Module.tessarilPage.present(rgba, rowPixels, width, height, x, y, w, h); });
EM_JS(void, PageMessageBox, (const char* caption, const char* text),
      { Module.tessarilPage.messageBox(UTF8ToString(caption), UTF8ToString(text)); });
EM_JS(void, PageDebugOutput, (const char* text),
      { Module.tessarilPage.debugOutput(UTF8ToString(text)); });
EM_JS(void, PageStoreDocuments, (), { Module.tessarilPage.storeDocuments(); });

namespace tessaril::platform {
namespace {

constexpr int kRgbaBytes = 4;
constexpr int kBgrBytes = 3;
constexpr std::uint8_t kOpaque = 255;
// Four pixels at a time: sixteen bytes are read for their twelve, so the vector loop stops two
// pixels before the row's end.
constexpr int kVectorPixels = 4;
constexpr int kVectorReadPixels = 6;

// `n` pixels of a BGR row into RGBA, each pixel's opacity from `opacity`. Four pixels take one
// shuffle of their twelve bytes and their four opacities.
void ConvertRow(const std::uint8_t* bgr, const std::uint8_t* opacity, int n, std::uint8_t* rgba) {
  int i = 0;
  for (; i + kVectorReadPixels <= n; i += kVectorPixels) {
    const v128_t colours = wasm_v128_load(bgr + i * kBgrBytes);
    const v128_t alphas = wasm_v128_load32_zero(opacity + i);
    wasm_v128_store(rgba + i * kRgbaBytes, wasm_i8x16_shuffle(colours, alphas, 2, 1, 0, 16, 5, 4, 3,
                                                              17, 8, 7, 6, 18, 11, 10, 9, 19));
  }
  for (; i < n; ++i) {
    rgba[i * kRgbaBytes] = bgr[i * kBgrBytes + 2];
    rgba[i * kRgbaBytes + 1] = bgr[i * kBgrBytes + 1];
    rgba[i * kRgbaBytes + 2] = bgr[i * kBgrBytes];
    rgba[i * kRgbaBytes + 3] = opacity[i];
  }
}

class Web : public WebBackend {
 public:
  Web() : audio_(CreateWebAudio()) {}

  const char* Name() const override { return "web"; }
  // The page's file system has the app's Assets/ and Documents/ at its root.
  std::string ExecutableFolder() override { return "/"; }

  bool OpenWindow(const char*, int width, int height) override {
    width_ = width;
    height_ = height;
    rgba_.assign(static_cast<std::size_t>(width) * height * kRgbaBytes, 0);
    mask_.assign(static_cast<std::size_t>(width) * height, kOpaque);
    PageOpenWindow(width, height);
    return true;
  }
  void ShowWindow() override {}
  void CloseWindow() override { PageCloseWindow(); }
  std::uint32_t Milliseconds() override { return clock_; }
  void Wait(std::uint32_t) override {}  // the page's loop calls again; nothing blocks
  bool PollEvent(Event*) override { return false; }

  void Present(const std::uint8_t* bgr, int stride, int width, int height) override {
    PresentArea(bgr, stride, width, height, 0, 0, width, height);
  }

  void PresentArea(const std::uint8_t* bgr, int stride, int width, int height, int x, int y, int w,
                   int h) override {
    const int right = std::min({x + w, width, width_});
    const int bottom = std::min({y + h, height, height_});
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (reshaped_ || width != shownWidth_ || height != shownHeight_) {
      // A new shape or size (the device turned): every pixel's opacity may differ.
      reshaped_ = false;
      shownWidth_ = width;
      shownHeight_ = height;
      x = y = 0;
      w = width;
      h = height;
      PresentArea(bgr, stride, width, height, 0, 0, width, height);
      return;
    }
    if (right <= x || bottom <= y) return;
    for (int row = y; row < bottom; ++row) {
      const std::uint8_t* src = bgr + static_cast<std::size_t>(row) * stride + x * kBgrBytes;
      std::uint8_t* dst = rgba_.data() + (static_cast<std::size_t>(row) * width_ + x) * kRgbaBytes;
      ConvertRow(src, mask_.data() + static_cast<std::size_t>(row) * width_ + x, right - x, dst);
    }
    PagePresent(rgba_.data(), width_, shownWidth_, shownHeight_, x, y, right - x, bottom - y);
  }

  // Outside the shape the canvas is transparent, so the page shows through as the desktop does
  // around the device.
  void SetShape(const ShapeRect* rects, int count) override {
    reshaped_ = true;
    std::fill(mask_.begin(), mask_.end(), 0);
    for (int i = 0; i < count; ++i) {
      const ShapeRect& r = rects[i];
      for (int row = std::max(r.top, 0); row < std::min(r.bottom, height_); ++row) {
        auto line = mask_.begin() + static_cast<std::ptrdiff_t>(row) * width_;
        std::fill(line + std::max(r.left, 0), line + std::min(r.right, width_), kOpaque);
      }
    }
  }

  void BeginWindowDrag() override {}  // the device stays where the page puts it
  void ShowMessageBox(const char* caption, const char* text) override {
    PageMessageBox(caption, text);
  }
  void DebugOutput(const char* text) override { PageDebugOutput(text); }
  WebAudio& Audio() override { return *audio_; }
  void DocumentClosed() override { PageStoreDocuments(); }

  void AdvanceClock(std::uint32_t ms) override {
    clock_ += ms;
    audio_->Advance(ms);
  }

 private:
  std::uint32_t clock_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;  // the window as the canvas takes it
  std::vector<std::uint8_t> mask_;  // per pixel: 255 inside the window's shape, 0 outside
  bool reshaped_ = false;           // the next picture shown goes out whole
  int shownWidth_ = 0;              // the size of the picture the page shows
  int shownHeight_ = 0;
  std::unique_ptr<WebAudio> audio_;
};

}  // namespace

std::unique_ptr<WebBackend> CreateWebBackend() { return std::make_unique<Web>(); }

}  // namespace tessaril::platform
