// The inspection overlay and the recording dot, drawn over a copy of the window picture for the
// window alone.
#include "display/overlay.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/runtime.h"
#include "input/touch.h"
#include "platform/platform.h"

namespace tessaril {
namespace {

constexpr std::uint32_t kTouchColour = 0xFFFF00;   // plain touch areas: yellow
constexpr std::uint32_t kButtonColour = 0x00FFFF;  // buttons: cyan
constexpr std::uint32_t kTextColour = 0xFFFFFF;
constexpr const char* kTextFace = "Courier New";
constexpr int kTextHeight = 14;
constexpr int kTextGap = 4;      // between the status line and the screen's top edge
constexpr int kTextPadding = 2;  // black margin around the status line
constexpr std::uint32_t kRateIntervalMs = 1000;
constexpr std::uint32_t kDotColour = 0xFF0000;  // the recording dot: red
constexpr int kDotRadius = 7;
constexpr int kDotGap = 4;  // between the dot and the screen's top and right edges

struct Overlay {
  bool shown = false;
  bool paused = false;
  bool recording = false;
  Surface picture;
  std::unique_ptr<platform::NativeFont> font;
  std::uint32_t rateStart = 0;
  int rateFrames = -1;  // frames since rateStart; -1 before the first frame
  double rate = 0.0;
};

Overlay& State() {
  static auto* overlay = new Overlay();
  return *overlay;
}

void Pixel(Surface& s, int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  std::uint8_t* p = s.Row(y) + x * 3;
  p[0] = static_cast<std::uint8_t>(colour);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour >> 16);
}

void Outline(Surface& s, int x, int y, int w, int h, std::uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  for (int i = x; i < x + w; ++i) {
    Pixel(s, i, y, colour);
    Pixel(s, i, y + h - 1, colour);
  }
  for (int j = y; j < y + h; ++j) {
    Pixel(s, x, j, colour);
    Pixel(s, x + w - 1, j, colour);
  }
}

void FillBlack(Surface& s, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) Pixel(s, i, j, 0);
  }
}

void DrawTouchAreas(Surface& s) {
  const Rect& screen = CurrentGeometry().screen;
  std::vector<TouchOutline> outlines;
  VisibleTouchOutlines(&outlines);
  for (const TouchOutline& o : outlines) {
    Outline(s, screen.x + o.x, screen.y + o.y, o.width, o.height,
            o.button ? kButtonColour : kTouchColour);
  }
}

// "frame N  R fps" on a black strip just above the application screen.
void DrawStatus(Surface& s) {
  Overlay& o = State();
  if (!o.font) o.font = platform::CreateNativeFont(kTextFace, kTextHeight);
  if (!o.font) return;
  char text[96];
  std::snprintf(text, sizeof text, "frame %u  %.1f fps%s", FrameCounter(), o.rate,
                o.paused ? "  paused" : "");
  const Rect& screen = CurrentGeometry().screen;
  const int x = screen.x;
  const int y = screen.y - kTextGap - kTextHeight - 2 * kTextPadding;
  FillBlack(s, x, y, o.font->Measure(text) + 2 * kTextPadding, kTextHeight + 2 * kTextPadding);
  o.font->Draw(text, x + kTextPadding, y + kTextPadding, kTextColour, s.pixels.data(), s.stride,
               s.width, s.height);
}

// A filled circle on the device's frame, above the screen's top right corner.
void DrawRecordingDot(Surface& s) {
  const Rect& screen = CurrentGeometry().screen;
  const int cx = screen.x + screen.width - kDotRadius - 1;
  const int cy = screen.y - kDotGap - kDotRadius - 1;
  for (int dy = -kDotRadius; dy <= kDotRadius; ++dy) {
    for (int dx = -kDotRadius; dx <= kDotRadius; ++dx) {
      if (dx * dx + dy * dy <= kDotRadius * kDotRadius) Pixel(s, cx + dx, cy + dy, kDotColour);
    }
  }
}

}  // namespace

void ResetOverlay() {
  Overlay& o = State();
  o.font.reset();
  o = Overlay();
}

void ToggleOverlay() { State().shown = !State().shown; }
bool OverlayShown() { return State().shown; }
void SetRecordingDot(bool shown) { State().recording = shown; }
bool RecordingDotShown() { return State().recording; }
bool OverlayActive() { return State().shown || State().recording; }
void SetOverlayPaused(bool paused) { State().paused = paused; }

void NoteOverlayFrame(std::uint32_t ms) {
  Overlay& o = State();
  if (o.rateFrames < 0) {
    o.rateStart = ms;
    o.rateFrames = 0;
    return;
  }
  ++o.rateFrames;
  const std::uint32_t elapsed = ms - o.rateStart;
  if (elapsed < kRateIntervalMs) return;
  o.rate = o.rateFrames * 1000.0 / elapsed;
  o.rateStart = ms;
  o.rateFrames = 0;
}

const Surface& WindowWithOverlay(const Surface& window) {
  Overlay& o = State();
  o.picture = window;
  if (o.shown) {
    DrawTouchAreas(o.picture);
    DrawStatus(o.picture);
  }
  if (o.recording) DrawRecordingDot(o.picture);
  return o.picture;
}

}  // namespace tessaril
