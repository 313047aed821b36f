// Frame composition read back from the screen: order, clipping, scaling, blending, rotation.
#include <gtest/gtest.h>

#include <random>

#include "display/draw.h"
#include "display/turn_cache.h"
#include "display/views.h"
#include "support/headless_fixture.h"
#include "tessaril.h"

namespace {

using testapp::HeadlessFixture;
using testapp::Rgb;
using testapp::Rgba;

// Checks what the drawing code puts on the screen, pixel by pixel. The ComposeTest cases write
// small pictures as files, start the app in the headless fixture, change views, run a frame and
// read pixels back; a change to a view is checked only after a frame has run. They also watch the
// count of turns to see when a turned copy is reused. The DrawRules cases skip the runtime and
// call the drawing and turning functions on pictures built in memory, where single bytes of colour
// and opacity can be set.
constexpr Rgb kBlack{0, 0, 0};

class ComposeTest : public HeadlessFixture {
 protected:
  // Starts in landscape with the given pictures written first.
  void StartLandscape() {
    // LandscapeSet runs inside the start callback, so the first frame already has the 480 x 320
    // screen the tests' coordinates assume.
    Start([] { LandscapeSet(); });
  }
};

TEST_F(ComposeTest, EmptyScreenIsBlackAndLaterViewsCoverEarlierOnes) {
  testapp::WriteSolidPng(Asset("red.png"), 10, 10, {255, 0, 0, 255});
  testapp::WriteSolidPng(Asset("blue.png"), 10, 10, {0, 0, 255, 255});
  StartLandscape();
  HostRunFrames(1);
  int w = 0, h = 0;
  ScreenSize(&w, &h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 320);
  EXPECT_EQ(Pixel(0, 0), kBlack);
  EXPECT_EQ(Pixel(479, 319), kBlack);

  const int blue = ViewAddFile("blue.png", 5, 5);
  const int red = ViewAddFile("red.png", 0, 0);
  // Blue now covers 4 to 13 and red 0 to 9 on both axes. Pixel (6, 6) lies in both and shows which
  // is on top; (12, 12) lies in blue alone.
  ViewSetxy(blue, 4, 4);  // moving the earlier view does not bring it forward
  HostRunFrames(1);
  EXPECT_EQ(Pixel(6, 6), (Rgb{255, 0, 0}));
  EXPECT_EQ(Pixel(12, 12), (Rgb{0, 0, 255}));
  ViewSetVisible(red, 0);
  HostRunFrames(1);
  EXPECT_EQ(Pixel(6, 6), (Rgb{0, 0, 255}));
}

TEST_F(ComposeTest, ViewsAreClippedAtTheScreenEdges) {
  std::vector<Rgba> ramp;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 40; ++x) ramp.push_back({static_cast<std::uint8_t>(x * 5), 0, 0, 255});
  testapp::WritePng(Asset("ramp.png"), 40, 4, ramp, false);
  StartLandscape();
  const int left = ViewAddFile("ramp.png", -20, 10);
  ViewAddFile("ramp.png", 460, 300);
  HostRunFrames(1);
  EXPECT_EQ(Pixel(0, 10).r, 100) << "column 20 of the picture lands on the left edge";
  EXPECT_EQ(Pixel(19, 13).r, 195);
  EXPECT_EQ(Pixel(20, 10), kBlack);
  // Column 479 - 460 = 19 gives 95, and row 303 is the picture's last.
  EXPECT_EQ(Pixel(479, 303).r, 95);
  // At -40 the 40 pixel wide picture ends just before column 0. One column too many at the clip
  // would show here.
  ViewSetxy(left, -40, 10);
  HostRunFrames(1);
  EXPECT_EQ(Pixel(0, 10), kBlack) << "a view wholly off the screen draws nothing";
}

TEST_F(ComposeTest, DoubleSizeShowsEachPixelAsATwoByTwoBlock) {
  std::vector<Rgba> checker;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      checker.push_back((x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255});
  testapp::WritePng(Asset("checker.png"), 3, 3, checker, false);
  StartLandscape();
  const int view = ViewAddFile("checker.png", 10, 10);
  ViewSetSize(view, 6, 6);
  HostRunFrames(1);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Dividing by two maps a screen pixel back to its source pixel: offset (3, 0) comes from
      // column 1, row 0, which is white.
      const bool white = (x / 2 + y / 2) % 2 == 1;
      EXPECT_EQ(Pixel(10 + x, 10 + y), white ? (Rgb{255, 255, 255}) : (Rgb{0, 0, 255}))
          << x << "," << y;
    }
  }
  ViewSetSize(view, 0, 6);
  HostRunFrames(1);
  EXPECT_EQ(Pixel(10, 10), kBlack) << "width 0 draws nothing";
  // Zero and negative sizes mean different things. At 3 x 3 the view covers 10 to 12, so (12, 12)
  // is its last pixel and (13, 13) is just outside.
  ViewSetSize(view, -1, -1);
  HostRunFrames(1);
  EXPECT_EQ(Pixel(12, 12), (Rgb{0, 0, 255})) << "negative size draws at the picture's size";
  EXPECT_EQ(Pixel(13, 13), kBlack);
}

TEST_F(ComposeTest, TranslucencyScalesOpacityWithTheShiftByEight) {
  testapp::WriteSolidPng(Asset("grey.png"), 4, 4, {200, 100, 50, 255});
  testapp::WriteSolidPng(Asset("half.png"), 4, 4, {200, 100, 50, 100}, true);
  testapp::WriteSolidPng(Asset("white.png"), 40, 40, {255, 255, 255, 255});
  StartLandscape();
  const int grey = ViewAddFile("grey.png", 0, 0);
  ViewSetAlpha(grey, 50);  // alpha 128
  ViewSetAlpha(ViewAddFile("half.png", 10, 0), 50);
  ViewAddFile("white.png", 100, 0);
  ViewAddFile("half.png", 100, 0);  // the picture's own alpha over white, full opacity
  HostRunFrames(1);
  // Over black the blend leaves only the source's share: 200 * 128 >> 8 is 100, and the other
  // channels give 50 and 25.
  EXPECT_EQ(Pixel(1, 1), (Rgb{200 * 128 >> 8, 100 * 128 >> 8, 50 * 128 >> 8}));
  // The picture's own alpha and the view's are multiplied into one before blending: (12800 + 128)
  // / 255 is 50 in whole numbers, and red then becomes 200 * 50 >> 8 = 39.
  const int a = (100 * 128 + 128) / 255;  // 50
  EXPECT_EQ(Pixel(11, 1), (Rgb{200 * a >> 8, 100 * a >> 8, 50 * a >> 8}));
  // The sum is shifted once, after both shares are added: 59525 >> 8 is 232 for red. Shifting each
  // share on its own could lose one more step.
  EXPECT_EQ(Pixel(101, 1), (Rgb{(200 * 100 + 255 * 155) >> 8, (100 * 100 + 255 * 155) >> 8,
                                (50 * 100 + 255 * 155) >> 8}));
  HostRunFrames(1);
  EXPECT_EQ(Pixel(1, 1).r, 200 * 128 >> 8) << "the shared picture itself is never changed";
}

TEST_F(ComposeTest, RotatedCopiesAreSizedCentredAndCached) {
  testapp::WriteSolidPng(Asset("bar.png"), 100, 40, {0, 255, 0, 255}, true);
  testapp::WriteSolidPng(Asset("square.png"), 100, 100, {255, 255, 0, 255}, true);
  StartLandscape();
  const int bar = ViewAddFile("bar.png", 200, 100);
  // The turn keeps the centre, here (250, 120), so the 40 x 100 copy covers columns 230 to 269 and
  // rows 70 to 169. The four black checks below lie one pixel beyond each side.
  ViewSetRotate(bar, 90);
  HostRunFrames(1);
  // 40 wide and 100 high, left = x + 50 - 20, top = y + 20 - 50.
  EXPECT_EQ(Pixel(230, 70), (Rgb{0, 255, 0}));
  EXPECT_EQ(Pixel(269, 169), (Rgb{0, 255, 0}));
  EXPECT_EQ(Pixel(229, 100), kBlack);
  EXPECT_EQ(Pixel(270, 100), kBlack);
  EXPECT_EQ(Pixel(250, 69), kBlack);
  EXPECT_EQ(Pixel(250, 170), kBlack);
  EXPECT_EQ(tessaril::ViewAt(bar).rotated->width, 40);
  EXPECT_EQ(tessaril::ViewAt(bar).rotated->height, 100);

  ViewSetVisible(bar, 0);
  const int square = ViewAddFile("square.png", 100, 100);
  ViewSetRotate(square, 45);
  // The counter is compared with its value at this point, since the bar has already added to it.
  const long before = tessaril::RotationCount();
  HostRunFrames(3);
  EXPECT_EQ(tessaril::RotationCount(), before + 1) << "a steady angle is turned once";
  const tessaril::View& v = tessaril::ViewAt(square);
  // The diagonal of a 100 pixel square is about 141.4; the tolerance leaves room for how the size
  // is rounded.
  EXPECT_NEAR(v.rotated->width, 142, 1);
  EXPECT_NEAR(v.rotated->height, 142, 1);
  EXPECT_EQ(Pixel(150, 150), (Rgb{255, 255, 0})) << "centred where the square was";
  // The corner reaches about 70.7 pixels above the centre at y 150, so row 81 is just inside the
  // tip. The old corner (100, 100) is 50 away on both axes, well beyond the slanted edge.
  EXPECT_EQ(Pixel(150, 100 + 50 - 69), (Rgb{255, 255, 0})) << "the top corner sticks out";
  EXPECT_EQ(Pixel(100, 100), kBlack) << "the square's own corner is now outside the turn";

  // Angle 0 adds nothing to the count, and it must not drop the copy made for 45 either.
  ViewSetRotate(square, 0);
  HostRunFrames(1);
  ViewSetRotate(square, 45);
  HostRunFrames(1);
  EXPECT_EQ(tessaril::RotationCount(), before + 1) << "30 -> 0 -> 30 keeps the copy";
  // Angles 46 to 49 are four new turns, which with the first one makes five.
  for (int angle = 46; angle < 50; ++angle) {
    ViewSetRotate(square, angle);
    HostRunFrames(1);
  }
  EXPECT_EQ(tessaril::RotationCount(), before + 5) << "a changing angle turns every frame";
}

// Turned copies are kept per picture and angle: views showing one picture at one angle share a
// copy, a replaced picture or a new start never draws an old copy, and the kept copies stay
// within their budget.
TEST_F(ComposeTest, TurnedCopiesAreSharedAndNeverStale) {
  testapp::WriteSolidPng(Asset("red.png"), 20, 20, {255, 0, 0, 255});
  testapp::WriteSolidPng(Asset("blue.png"), 20, 20, {0, 0, 255, 255});
  testapp::WriteSolidPng(Asset("big.png"), 400, 300, {0, 255, 0, 255});
  StartLandscape();
  const int a = ViewAddFile("red.png", 100, 100);
  const int b = ViewAddFile("red.png", 200, 100);
  const long before = tessaril::RotationCount();
  // Two views at three angles would be six turns if each view made its own; sharing leaves three.
  for (int angle = 10; angle <= 30; angle += 10) {
    ViewSetRotate(a, angle);
    ViewSetRotate(b, angle);
    HostRunFrames(1);
  }
  EXPECT_EQ(tessaril::RotationCount(), before + 3) << "one turn per angle, not per view";
  // Compares the pointers, so both views must hold the very same copy and not merely equal ones.
  EXPECT_EQ(tessaril::ViewAt(a).rotated, tessaril::ViewAt(b).rotated);
  EXPECT_EQ(Pixel(110, 110), (Rgb{255, 0, 0}));
  EXPECT_EQ(Pixel(210, 110), (Rgb{255, 0, 0}));

  // Both views stand at 30 degrees, so replacing their picture costs one new turn, not two.
  ImageSetImage(tessaril::ViewAt(a).image, "blue.png");  // both views show the replaced picture
  HostRunFrames(1);
  EXPECT_EQ(tessaril::RotationCount(), before + 4);
  EXPECT_EQ(Pixel(110, 110), (Rgb{0, 0, 255}));
  EXPECT_EQ(Pixel(210, 110), (Rgb{0, 0, 255}));

  // Pixels the app writes show in turns made afterwards, also at angles turned before.
  unsigned char* bits = ImageGetBits(tessaril::ViewAt(a).image);
  // Twenty pixels of three bytes each. With the three channels equal, their order does not matter.
  for (int i = 0; i < 20 * 3; i += 3) {  // the top row: white
    bits[i] = bits[i + 1] = bits[i + 2] = 255;
  }
  const long beforeWrite = tessaril::RotationCount();
  ViewSetRotate(a, 90);  // exact quarter turn: the top row becomes the right column
  HostRunFrames(1);
  // The view covers columns 100 to 119, so 119 is the right column of the quarter turn.
  EXPECT_EQ(Pixel(119, 105), (Rgb{255, 255, 255}));
  ViewSetRotate(a, 10);
  HostRunFrames(1);
  // The two turns are those of view a, at 90 and at 10. View b stays at 30 and adds none, so
  // writing pixels does not by itself renew a copy already in use.
  EXPECT_EQ(tessaril::RotationCount(), beforeWrite + 2) << "10 degrees is turned afresh";

  // Turns of mid-sized pictures fill the budget and push out the oldest copies; copies too
  // large to keep are still drawn.
  testapp::WriteSolidPng(Asset("mid.png"), 150, 150, {0, 255, 255, 255});
  const int big = ViewAddFile("big.png", 40, 10);
  const int mid = ViewAddFile("mid.png", 300, 100);  // over the big one
  for (int angle = 1; angle <= 40; ++angle) {
    ViewSetRotate(mid, angle);
    ViewSetRotate(big, angle);
    HostRunFrames(1);
    // Checked after each frame, as going over the budget for a while would also be wrong; the
    // assert stops at the first angle that does.
    ASSERT_LE(tessaril::TurnCacheBytes(), tessaril::kTurnCacheBudgetBytes);
  }
  // A cache that kept nothing would pass the upper limit above, so this makes sure that copies
  // really were kept.
  EXPECT_GT(tessaril::TurnCacheBytes(), tessaril::kTurnCacheBudgetBytes * 3 / 4);
  // This point is inside the big picture near its centre (240, 160). The mid-sized one reaches
  // about 106 pixels from (375, 175) at most, so it cannot cover it.
  EXPECT_EQ(Pixel(200, 160), (Rgb{0, 255, 0}));
  EXPECT_EQ(Pixel(375, 175), (Rgb{0, 255, 255})) << "the mid-sized picture's centre";

  // A new start loads another picture into the same slot: its turn is made afresh.
  HostShutdown();
  // The same file name now holds yellow, and the angle of 30 was used before the restart: a copy
  // found by slot and angle alone would come out in an old colour.
  testapp::WriteSolidPng(Asset("red.png"), 20, 20, {255, 255, 0, 255});
  StartLandscape();
  const int c = ViewAddFile("red.png", 100, 100);
  ViewSetRotate(c, 30);
  HostRunFrames(1);
  EXPECT_EQ(Pixel(110, 110), (Rgb{255, 255, 0}));
}

TEST_F(ComposeTest, TurningTheDeviceMovesOnlyTheScreen) {
  testapp::WriteSolidPng(Asset("wide.png"), 400, 20, {255, 0, 255, 255});
  Start();  // portrait: 320 x 480
  // The picture is 400 wide and the portrait screen 320, so its right part is clipped.
  ViewAddFile("wide.png", 0, 400);
  HostRunFrames(1);
  int w = 0, h = 0;
  ScreenSize(&w, &h);
  EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({320, 480}));
  EXPECT_EQ(Pixel(10, 410), (Rgb{255, 0, 255}));
  LandscapeSet();
  ViewAddFile("wide.png", 0, 0);
  HostRunFrames(1);
  ScreenSize(&w, &h);
  EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({480, 320}));
  int ww = 0, wh = 0, stride = 0;
  const unsigned char* window = HostWindow(&ww, &wh, &stride);
  EXPECT_EQ(std::vector<int>({ww, wh}), std::vector<int>({728, 383}));
  // The screen's top-left pixel sits at (131, 30) in the window.
  const unsigned char* corner = window + 30 * stride + 131 * 3;
  EXPECT_EQ(std::vector<int>({corner[0], corner[1], corner[2]}), std::vector<int>({255, 0, 255}));
  const unsigned char* skin = window + 30 * stride + 130 * 3;
  EXPECT_NE(std::vector<int>({skin[0], skin[1], skin[2]}), std::vector<int>({255, 0, 255}));
}

TEST_F(ComposeTest, KeptCopiesFollowNewPicturesAndSizes) {
  testapp::WriteSolidPng(Asset("first.png"), 4, 4, {255, 0, 0, 255});
  testapp::WriteSolidPng(Asset("second.png"), 4, 4, {0, 0, 255, 255});
  testapp::WriteSolidPng(Asset("back.png"), 480, 320, {0, 255, 0, 255});
  StartLandscape();
  const int back = ViewAddFile("back.png", 0, 0);
  const int image = ImageAdd("first.png");
  const int scaled = ViewAdd(image, 100, 100);
  ViewSetSize(scaled, 20, 20);
  const int turned = ViewAdd(image, 200, 100);
  ViewSetRotate(turned, 30);
  HostRunFrames(1);
  EXPECT_EQ(Pixel(110, 110), (Rgb{255, 0, 0}));
  EXPECT_EQ(Pixel(202, 102), (Rgb{255, 0, 0}));

  ImageSetImage(image, "second.png");  // views take the new picture at its size
  // The size has to be set after the picture is replaced, because replacing it puts the views back
  // to the picture's own size.
  ViewSetSize(scaled, 30, 30);
  HostRunFrames(1);
  // Offset 25 lies outside the old 20 x 20 copy and inside the new 30 x 30 one, so this pixel
  // needs both the new size and the new picture.
  EXPECT_EQ(Pixel(125, 125), (Rgb{0, 0, 255})) << "the scaled copy was made again";
  EXPECT_EQ(Pixel(202, 102), (Rgb{0, 0, 255})) << "so was the rotated one";

  ViewSetVisible(back, 0);  // the covering background goes: the screen is cleared again
  HostRunFrames(1);
  EXPECT_EQ(Pixel(300, 300), kBlack);
}

// White-box checks of the drawing rules that files cannot easily express.
TEST(DrawRules, TransparentColourIsSkippedAndBlendIsExact) {
  tessaril::Surface target;
  target.Create(8, 8);
  for (auto& b : target.pixels) b = 50;
  tessaril::platform::Picture picture;
  picture.Allocate(2, 1);
  picture.hasKey = true;
  // Green is the middle byte, so the key reads the same from either end of the pixel.
  picture.key = 0x00FF00;
  std::uint8_t* p = picture.pixels.data();
  p[0] = 0;
  p[1] = 255;
  p[2] = 0;  // the key colour: skipped
  p[3] = 200;
  p[4] = 200;
  p[5] = 200;  // drawn opaque
  // A size of -1 draws at the picture's own size, and the last argument is the area drawing may
  // touch. The null alpha means that the picture's own opacity, if it has one, is used.
  tessaril::DrawPicture(picture, nullptr, target, 0, 0, -1, -1, {0, 0, 8, 8});
  EXPECT_EQ(target.Row(0)[0], 50);
  EXPECT_EQ(target.Row(0)[3], 200);

  // With the key off, only the alpha of 0 can keep the first pixel from being drawn.
  picture.hasKey = false;
  const std::uint8_t alpha[2] = {0, 100};
  tessaril::DrawPicture(picture, alpha, target, 0, 1, -1, -1, {0, 0, 8, 8});
  EXPECT_EQ(target.Row(1)[0], 50) << "alpha 0 leaves the target";
  // Gives 27750 >> 8 = 108.
  EXPECT_EQ(target.Row(1)[3], (200 * 100 + 50 * 155) >> 8);
}

// Rows of every kind of run: transparent, opaque, and partly transparent ones both shorter and
// longer than a vector's worth, at offsets that leave every remainder; each pixel must follow
// the per-channel rule exactly.
TEST(DrawRules, MixedRunsBlendEachPixelByTheSameRule) {
  constexpr int kWidth = 301;
  constexpr int kHeight = 4;
  std::mt19937 random(11);
  tessaril::platform::Picture picture;
  picture.Allocate(kWidth, kHeight);
  picture.alpha.resize(static_cast<std::size_t>(kWidth) * kHeight);
  for (auto& b : picture.pixels) b = static_cast<std::uint8_t>(random());
  for (int y = 0; y < kHeight; ++y) {
    // The inner loop moves x on, so runs follow each other without gaps and the last one is cut at
    // the row's end.
    for (int x = 0; x < kWidth;) {
      const int length = 1 + static_cast<int>(random() % 90);
      const int kind = static_cast<int>(random() % 4);  // 0 and 1: partly transparent
      for (int i = 0; i < length && x < kWidth; ++i, ++x) {
        // Partly transparent values stay within 1 to 254; 0 and 255 are kept for the two kinds of
        // run that have rules of their own.
        const int a = kind == 2 ? 0 : kind == 3 ? 255 : 1 + static_cast<int>(random() % 254);
        picture.alpha[static_cast<std::size_t>(y) * kWidth + x] = static_cast<std::uint8_t>(a);
      }
    }
  }
  tessaril::Surface target;
  target.Create(kWidth + 8, kHeight);
  for (auto& b : target.pixels) b = static_cast<std::uint8_t>(random());
  // The expected value needs the target's old pixels, so each pass draws on a fresh copy and
  // leaves this one alone.
  tessaril::Surface before = target;
  // Moving the left edge of the clip shifts where drawing starts within the runs, and pixels to
  // the left of it must stay as they were.
  for (const int left : {0, 1, 5}) {
    tessaril::Surface t = before;
    tessaril::DrawPicture(picture, nullptr, t, 0, 0, -1, -1, {left, 0, kWidth, kHeight});
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int a = picture.alpha[static_cast<std::size_t>(y) * kWidth + x];
        for (int c = 0; c < 3; ++c) {
          const int old = before.Row(y)[x * 3 + c];
          const int s = picture.pixels[static_cast<std::size_t>(y) * picture.stride + x * 3 + c];
          // The ends are not mere shortcuts for the formula. With alpha 255 a source of 200 would
          // blend to 200 * 255 >> 8 = 199, and with alpha 0 an old value would darken by one in
          // the same way; both must come through unchanged.
          const int want = x < left || a == 0 ? old : a == 255 ? s : (s * a + old * (255 - a)) >> 8;
          ASSERT_EQ(t.Row(y)[x * 3 + c], want) << "left " << left << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(DrawRules, QuarterTurnsAreExact) {
  tessaril::platform::Picture s;
  s.Allocate(3, 2);
  // The first channel numbers the pixels: 0, 1, 2 in the top row and 10, 11, 12 below. A clockwise
  // quarter turn makes the rows 10 0, 11 1 and 12 2, and a half turn starts with 12.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      s.pixels[y * s.stride + x * 3] = static_cast<std::uint8_t>(10 * y + x);
  tessaril::platform::Picture t;
  tessaril::RotatePicture(s, 90, &t);
  ASSERT_EQ(t.width, 2);
  ASSERT_EQ(t.height, 3);
  // Clockwise: the picture's bottom-left pixel comes to the top-left.
  EXPECT_EQ(t.pixels[0], 10);
  EXPECT_EQ(t.pixels[3], 0);
  // The earlier result is passed in again, so a turn must replace whatever its target held.
  tessaril::RotatePicture(s, -270, &t);
  EXPECT_EQ(t.pixels[0], 10) << "-270 is the same turn as 90";
  tessaril::RotatePicture(s, 180, &t);
  EXPECT_EQ(t.pixels[0], 12);
}

}  // namespace
