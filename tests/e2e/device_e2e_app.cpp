// A small windowed application for the end-to-end check of the device window: a full-screen
// picture, one button, rotation in both directions, and diagnostic lines the check reads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// Draws its own solid-colour pictures to disk, then hands control to the windowed runtime, which
// calls AppStart, AppFrame and AppExit. The button and rotation callbacks and the frame handler
// report through DebugPrint, so the printed lines are the program's observable result. The
// pictures must exist before the runtime starts, because AppStart loads them by name.
constexpr int kBackSize = 480;  // covers the screen in either orientation
constexpr std::uint32_t kBackColour = 0x1f8a70;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 60;
constexpr std::uint32_t kButtonNormal = 0xff8800;
constexpr std::uint32_t kButtonPressed = 0xffee00;
constexpr int kButtonX = 190;
constexpr int kButtonY = 130;
constexpr int kButtonValue = 7;
constexpr int kAllowBoth = 3;
constexpr std::uint32_t kShownFrame = 5;

std::uint32_t g_frames = 0;
int g_accelX = 0;
int g_accelY = 0;

bool WriteSolidPng(const std::string& path, int width, int height, std::uint32_t rgb) {
  // Rows are padded to a multiple of 4 bytes: a width of 101 needs 303 bytes and gets 304.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(stride) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &bgr[static_cast<std::size_t>(y) * stride + x * 3];
      // Blue goes first, then green and red, so 0xff8800 is stored as 00 88 ff.
      p[0] = rgb & 0xFF;
      p[1] = (rgb >> 8) & 0xFF;
      p[2] = (rgb >> 16) & 0xFF;
    }
  }
  return tessaril::platform::WritePngFile(path, bgr.data(), stride, width, height);
}

int OnButton(int value) {
  DebugPrint("E2E button %d\n", value);
  return 0;
}

int OnRotate(int orientation) {
  DebugPrint("E2E orientation %d\n", orientation);
  return 0;
}

}  // namespace

void AppStart(void) {
  LandscapeSet();
  AutoRotateInit(kAllowBoth, OnRotate);
  ViewAddFile("e2e/back.png", 0, 0);
  ButtonAdd("e2e/button", kButtonX, kButtonY, OnButton, kButtonValue);
  DebugPrint("E2E ready\n");
}

void AppFrame(void) {
  // The counter passes this value once, so the line is printed on the fifth frame only.
  if (++g_frames == kShownFrame) DebugPrint("E2E shown\n");
  const int x = AccelGetx(), y = AccelGety();
  // Only a changed reading is printed. The stored pair starts at 0, 0, so an initial reading of 0,
  // 0 prints nothing.
  if (x == g_accelX && y == g_accelY) return;
  g_accelX = x;
  g_accelY = y;
  DebugPrint("E2E accel %d %d\n", x, y);
}

void AppExit(void) { DebugPrint("E2E exit\n"); }

int main() {
  // The pictures go to Assets/ beside the executable, where the runtime looks for them.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path assets = exe.parent_path() / "Assets" / "e2e";
  std::filesystem::create_directories(assets);
  // AppStart names the button without the digit or extension; these two files supply its normal
  // and pressed pictures. The first failed write ends the program with status 1.
  if (!WriteSolidPng(assets / "back.png", kBackSize, kBackSize, kBackColour) ||
      !WriteSolidPng(assets / "button1.png", kButtonWidth, kButtonHeight, kButtonNormal) ||
      !WriteSolidPng(assets / "button2.png", kButtonWidth, kButtonHeight, kButtonPressed)) {
    return 1;
  }
  return HostRunWindowed(0, nullptr);
}
