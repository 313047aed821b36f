// The simulated device: orientation, skin geometry, the skin's controls and the accelerometer.
#include "shell/device.h"

#include <vector>

#include "core/runtime.h"
#include "display/compose.h"
#include "input/touch.h"
#include "shell/skin.h"
#include "tessaril.h"
#include "text/keyboard.h"

namespace tessaril {
namespace {

// Tilt per pixel between the pointer and the pad's centre. After scaling by 1000 in AccelReading a
// pixel is worth just under 20 units.
constexpr float kAccelPerPixel = 0.02f;
// The orientations an app allows, as AutoRotateInit takes them.
enum AllowedOrientations : int { kAllowPortrait = 1, kAllowLandscape = 2, kAllowBoth = 3 };

struct DeviceState {
  int allowed = kAllowPortrait;
  OrientationCallback callback = nullptr;
  platform::Picture skin;
  // Set by a press on the pad and cleared by the next release. While it is set, pointer moves
  // change the tilt and do not reach the touch screen.
  bool accelDrag = false;
  bool rotatePress = false;
  float accelX = 0.0f;
  float accelY = 0.0f;
  float accelZ = 0.0f;
};

DeviceState g_device;

// Half-open on both axes: cx = 50 with half = 10 covers 40 to 59, so the square is exactly 2 *
// half pixels wide.
bool OnSquare(int px, int py, int cx, int cy, int half) {
  return px >= cx - half && px < cx + half && py >= cy - half && py < cy + half;
}

// Points on the edges still belong to the drag-free rectangle, unlike the right and bottom edges
// in OnSquare.
bool OutsideDragFree(const DeviceGeometry& g, int px, int py) {
  return px < g.freeLeft || px > g.freeRight || py < g.freeTop || py > g.freeBottom;
}

int AccelReading(float value) {
  // The reading is the exact product of the stored single-precision value and 1000, truncated:
  // a ten-pixel tilt reads 199 and a one-pixel tilt 19 (a single-precision product would round
  // 19.9999996 up to 20).
  constexpr double kAccelReadingScale = 1000.0;
  return static_cast<int>(static_cast<double>(value) * kAccelReadingScale);
}

// Shows the skin and gives the window its shape; a damaged shape falls back to the whole skin.
void ApplySkin(const DeviceGeometry& g) {
  std::vector<platform::ShapeRect> shape;
  LoadSkin(IsLandscape(), &g_device.skin, &shape);
  if (shape.empty()) shape.push_back({0, 0, g.skinWidth, g.skinHeight});
  // The surface takes the new skin's size before PaintWindow draws, since the two orientations
  // have skins of different geometry.
  SetWindowSurfaceSize(g.skinWidth, g.skinHeight);
  if (HaveBackend()) {
    CurrentBackend().SetDragTest(IsWindowDragPoint);
    CurrentBackend().SetShape(shape.data(), static_cast<int>(shape.size()));
  }
  PaintWindow();
}

}  // namespace

// The record keeps a pointer to g_device.skin, which stays valid because g_device is assigned in
// place. StartRuntime replaces the record first, so this must run after that to fill it in again.
void ResetDevice() {
  g_device = DeviceState();
  RuntimeRecord& record = Record();
  record.landscape = false;
  record.geometry = &kPortraitGeometry;
  record.skin = &g_device.skin;
}

// The record is updated before ApplySkin, which reads the orientation and geometry. The callback
// comes last, when the new skin is already in place.
int SwitchOrientation(bool landscape) {
  Record().landscape = landscape;
  Record().geometry = landscape ? &kLandscapeGeometry : &kPortraitGeometry;
  ApplySkin(CurrentGeometry());
  if (g_device.callback == nullptr) return 0;
  return g_device.callback(landscape ? kOrientationLandscape : kOrientationPortrait);
}

void TurnIfAllowed(bool landscape) {
  if (g_device.allowed == kAllowBoth && IsLandscape() != landscape) {
    SwitchOrientation(landscape);
  }
}

bool IsWindowDragPoint(int px, int py) {
  const DeviceGeometry& g = CurrentGeometry();
  // Without this test a point beyond the skin would count as outside the drag-free rectangle and
  // start a window move.
  if (px < 0 || py < 0 || px >= g.skinWidth || py >= g.skinHeight) return false;
  if (g.home.Contains(px, py) || g.screen.Contains(px, py)) return false;
  if (OnSquare(px, py, g.padX, g.padY, kPadHalfSize)) return false;
  if (OnSquare(px, py, g.rotateX, g.rotateY, kRotateHalfSize)) return false;
  return OutsideDragFree(g, px, py);
}

// The areas are tried in a fixed order and the first match takes the press. IsWindowDragPoint
// excludes the same areas, so a control added here must be added there too.
void PointerPress(int px, int py) {
  EditEndFocus();
  const DeviceGeometry& g = CurrentGeometry();
  if (g.home.Contains(px, py)) {
    TakeExitPath();
    return;
  }
  if (g.screen.Contains(px, py)) {
    // Touches are relative to the screen's corner: with the corner at (131, 30), a press at (141,
    // 50) arrives as (10, 20).
    TouchDown(px - g.screen.x, py - g.screen.y);
    return;
  }
  if (OnSquare(px, py, g.padX, g.padY, kPadHalfSize)) {
    g_device.accelDrag = true;
    return;
  }
  if (OnSquare(px, py, g.rotateX, g.rotateY, kRotateHalfSize)) {
    g_device.rotatePress = true;
    return;
  }
  if (OutsideDragFree(g, px, py) && HaveBackend()) CurrentBackend().BeginWindowDrag();
}

void PointerMove(int px, int py) {
  const DeviceGeometry& g = CurrentGeometry();
  if (g_device.accelDrag) {
    // Leaving the pad during a drag keeps the last tilt. Ten pixels right of the centre store
    // about 0.2, which AccelGetx reports as 199.
    if (OnSquare(px, py, g.padX, g.padY, kPadHalfSize)) {
      g_device.accelX = static_cast<float>(px - g.padX) * kAccelPerPixel;
      g_device.accelY = static_cast<float>(py - g.padY) * kAccelPerPixel;
    }
    return;
  }
  if (g_device.rotatePress) return;
  if (g.screen.Contains(px, py)) TouchMove(px - g.screen.x, py - g.screen.y);
}

// Any release levels the tilt. A release may come without its press, because HandleEvent drops the
// second press of a double click but routes its release.
void PointerRelease(int px, int py) {
  g_device.accelDrag = false;
  g_device.accelX = 0.0f;
  g_device.accelY = 0.0f;
  // The turn happens wherever the button is released, even off the rotate control. An app limited
  // to one orientation can only be turned towards that one.
  if (g_device.rotatePress) {
    g_device.rotatePress = false;
    const int allowed = g_device.allowed;
    if (IsLandscape() && (allowed == kAllowPortrait || allowed == kAllowBoth)) {
      SwitchOrientation(false);
    } else if (!IsLandscape() && (allowed == kAllowLandscape || allowed == kAllowBoth)) {
      SwitchOrientation(true);
    } else {
      DebugPrint("Use AutoRotateInit to allow auto rotation\n");
    }
    return;
  }
  const DeviceGeometry& g = CurrentGeometry();
  if (g.screen.Contains(px, py)) TouchUp(px - g.screen.x, py - g.screen.y);
}

}  // namespace tessaril

using tessaril::g_device;

// Narrows the allowed orientations as well, so the rotate button cannot leave landscape
// afterwards. The result is the callback's, or 0 without one.
int LandscapeSet(void) {
  g_device.allowed = tessaril::kAllowLandscape;
  return tessaril::SwitchOrientation(true);
}

int PortraitSet(void) {
  g_device.allowed = tessaril::kAllowPortrait;
  return tessaril::SwitchOrientation(false);
}

// The callback is stored before any switch, so it is already called for the switch made here,
// though its result is dropped. kAllowBoth keeps the current orientation.
int AutoRotateInit(int allowed, OrientationCallback callback) {
  g_device.allowed = allowed;
  g_device.callback = callback;
  if (allowed == tessaril::kAllowLandscape) tessaril::SwitchOrientation(true);
  if (allowed == tessaril::kAllowPortrait) tessaril::SwitchOrientation(false);
  return 0;
}

void Vibrate(void) { DebugPrint("Vibrate()\n"); }

// Only prints a message and hands the argument back.
int LcdStayOn(int on) {
  DebugPrint(on != 0 ? "LCD will now stay on\n" : "LCD will dim after timeout when not touched\n");
  return on;
}

int AccelGetx(void) { return tessaril::AccelReading(g_device.accelX); }
int AccelGety(void) { return tessaril::AccelReading(g_device.accelY); }
int AccelGetz(void) { return tessaril::AccelReading(g_device.accelZ); }
