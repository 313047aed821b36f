// Redrawing only what changed between frames gives the very screen that drawing every view over
// black gives, and the window's picture of the screen follows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/compose.h"
#include "shell/device.h"
#include "support/headless_fixture.h"
#include "tessaril.h"

namespace {

using testapp::HeadlessFixture;
using testapp::Rgba;

// Puts a scene through random changes, lets the runtime compose a frame after each batch, and
// copies the screen bytes. The same views are then drawn from nothing over a cleared screen, and
// both pictures must match byte for byte. The order matters: the window is compared first, because
// the full drawing overwrites the screen and the window as well. Two smaller tests cover a
// screen-sized backdrop and text the app draws between frames.
constexpr int kFrames = 400;
constexpr int kPictureKinds = 5;  // the last one is the backdrop

// A small deterministic generator, so a failing frame can be replayed.
struct Draws {
  std::uint32_t state = 12345;
  int Next(int n) {
    // The state wraps modulo 2^32 and the result comes from its upper 16 bits, since the low bits
    // of such a generator repeat quickly. n must be above zero, as it is a divisor. The first draw
    // is 54236, so Next(4) gives 0 and frame 0 of the random test changes nothing.
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
  }
};

std::vector<std::uint8_t> ScreenBytes() {
  int w = 0, h = 0, stride = 0;
  const unsigned char* p = HostScreen(&w, &h, &stride);
  std::vector<std::uint8_t> bytes;
  // Takes w * 3 bytes of each row and leaves out any padding up to the stride, so two results
  // differ only where the pictures do.
  for (int y = 0; y < h; ++y) bytes.insert(bytes.end(), p + y * stride, p + y * stride + w * 3);
  return bytes;
}

// The screen's place in the window picture, row by row.
std::vector<std::uint8_t> WindowScreenBytes() {
  int w = 0, h = 0, stride = 0;
  HostScreen(&w, &h, &stride);
  int ww = 0, wh = 0, wstride = 0;
  const unsigned char* p = HostWindow(&ww, &wh, &wstride);
  const tessaril::Rect& at = tessaril::CurrentGeometry().screen;
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < h; ++y) {
    // Rows step by the window's stride, not the screen's. The result has the same layout as that
    // of ScreenBytes, so the two compare directly.
    const unsigned char* row = p + (at.y + y) * wstride + at.x * 3;
    bytes.insert(bytes.end(), row, row + w * 3);
  }
  return bytes;
}

// The same views drawn whole over black, as a frame without any kept screen draws them.
std::vector<std::uint8_t> DrawnWhole() {
  tessaril::ForgetComposedScreen();
  tessaril::ClearScreen();
  tessaril::DrawViews();
  tessaril::CopyScreenToWindow();
  return ScreenBytes();
}

class ChangedComposeTest : public HeadlessFixture {
 protected:
  void WritePictures() {
    std::vector<Rgba> checker, fade;
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 22; ++x) {
        checker.push_back((x + y) % 2 ? Rgba{250, 240, 10, 255} : Rgba{20, 90, 200, 255});
        // Opacity wraps around: at x 21, y 13 it is 322 % 256 = 66, next to values near 255.
        fade.push_back({200, static_cast<std::uint8_t>(x * 10), 60,
                        static_cast<std::uint8_t>((x * 11 + y * 7) % 256)});
      }
    }
    testapp::WritePng(Asset("p0.png"), 22, 14, checker, false);
    testapp::WritePng(Asset("p1.png"), 22, 14, fade, true);
    testapp::WriteSolidPng(Asset("p2.png"), 40, 30, {255, 0, 0, 255});
    // Mostly transparent, with small blobs far apart: a moving one changes little of its box.
    std::vector<Rgba> sparse;
    for (int y = 0; y < 70; ++y) {
      for (int x = 0; x < 90; ++x) {
        // The blobs hold 30, 60 and 1 pixels, 91 of the 6300 in the box. The single one sits in
        // the box's last corner, where an area cut one pixel short would lose it.
        const bool blob =
            (x < 6 && y < 5) || (x >= 60 && x < 75 && y >= 40 && y < 44) || (x == 89 && y == 69);
        sparse.push_back(blob ? Rgba{90, 250, 120, 255} : Rgba{0, 0, 0, 0});
      }
    }
    testapp::WritePng(Asset("p3.png"), 90, 70, sparse, true);
    testapp::WriteSolidPng(Asset("p4.png"), 480, 320, {10, 30, 50, 255});
  }
};

// One random change to the scene: what a game does between frames.
void Change(Draws& d, const std::vector<int>& views, const std::vector<int>& images, int record) {
  const int view = views[static_cast<std::size_t>(d.Next(static_cast<int>(views.size())))];
  switch (d.Next(9)) {
    case 0:
    case 1:
      // Gives x from -30 to 509 and y from -30 to 349, so views also hang over the edges of the
      // screen or leave it.
      ViewSetxy(view, d.Next(540) - 30, d.Next(380) - 30);
      break;
    case 2:
      ViewSetVisible(view, d.Next(3) != 0);
      break;
    case 3:
      // The backdrop is left out of the draw: opaque and as large as the landscape screen, it
      // could hide the views beneath it.
      ViewSetImage(view, images[static_cast<std::size_t>(d.Next(kPictureKinds - 1))]);
      break;
    case 4:
      ViewSetRotate(view, d.Next(36) * 10);
      break;
    case 5:
      ViewSetAlpha(view, d.Next(101));
      break;
    case 6:
      ViewSetSize(view, 1 + d.Next(60), 1 + d.Next(40));
      break;
    case 7:
      TextWinSetText(record, d.Next(2) ? "Score 120" : "Level 3");
      break;
    default:
      TextWinSetxy(record, d.Next(400), d.Next(300));
      break;
  }
}

TEST_F(ChangedComposeTest, EveryFrameEqualsTheWholeDrawingOverBlack) {
  WritePictures();
  std::vector<int> views, images;
  int record = 0;
  Start([&] {
    LandscapeSet();
    for (int i = 0; i < kPictureKinds; ++i)
      images.push_back(ImageAdd(("p" + std::to_string(i) + ".png").c_str()));
    for (int i = 0; i < 24; ++i) {
      views.push_back(ViewAdd(images[static_cast<std::size_t>(i % (kPictureKinds - 1))],
                              (i * 37) % 460, (i * 53) % 300));
    }
    record = TextWinAdd(100, 100, "Cakes", 0);
    TextWinSetColor(record, 0xFFFFFF);
  });
  Draws d;
  for (int frame = 0; frame < kFrames; ++frame) {
    const int changes = d.Next(4);  // some frames change nothing
    for (int i = 0; i < changes; ++i) Change(d, views, images, record);
    // Halfway through, the screen changes from 480 x 320 to 320 x 480, so a picture kept from the
    // frame before no longer fits.
    if (frame == kFrames / 2) PortraitSet();
    HostRunFrames(1);
    // This copy has to be taken before DrawnWhole draws over the screen.
    const std::vector<std::uint8_t> changed = ScreenBytes();
    ASSERT_EQ(WindowScreenBytes(), changed) << "window after frame " << frame;
    ASSERT_EQ(DrawnWhole(), changed) << "frame " << frame;
  }
}

TEST_F(ChangedComposeTest, AnOpaqueBackdropAndAnUnchangedFrameKeepTheScreen) {
  WritePictures();
  int sprite = 0;
  Start([&] {
    LandscapeSet();
    ViewAddFile("p4.png", 0, 0);  // covers the screen: the frame is not cleared
    sprite = ViewAddFile("p3.png", 10, 10);
  });
  HostRunFrames(1);
  const std::vector<std::uint8_t> first = ScreenBytes();
  HostRunFrames(1);
  EXPECT_EQ(ScreenBytes(), first);
  ViewSetxy(sprite, 300, 200);
  HostRunFrames(1);
  // Column 11 of the sprite's top row is transparent, while the next check falls inside its first
  // blob.
  EXPECT_EQ(Pixel(311, 200), (testapp::Rgb{10, 30, 50}));
  EXPECT_EQ(Pixel(301, 201), (testapp::Rgb{90, 250, 120}));
  EXPECT_EQ(Pixel(10, 10), (testapp::Rgb{10, 30, 50})) << "the backdrop shows where it was";
  EXPECT_EQ(DrawnWhole(), ScreenBytes());
}

TEST_F(ChangedComposeTest, TextDrawnByTheAppLastsUntilTheNextFrame) {
  int record = 0;
  Start([&] {
    LandscapeSet();
    record = TextWinAdd(20, 20, "WWWW", 0);
    TextWinSetColor(record, 0xFFFFFF);
    // Hidden text is not drawn by frames, so only the direct TextWinDraw below can put it on the
    // screen.
    TextWinSetVisible(record, 0);
  });
  HostRunFrames(1);
  const std::vector<std::uint8_t> black = ScreenBytes();
  TextWinDraw(record);
  EXPECT_NE(ScreenBytes(), black) << "drawn at once";
  HostRunFrames(1);
  EXPECT_EQ(ScreenBytes(), black) << "the next frame draws the screen again without it";
}

}  // namespace
