// The view table: handles and limits, the setters' rules and messages, touch links.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/headless_fixture.h"
#include "tessaril.h"

namespace {

using testapp::HeadlessFixture;

// Tests the view table by calling the setters and then checking the return values, diagnostics,
// linked touch areas and drawn pixels. The fixture provides one solid green 20x10 image, so a
// view's default size and its colour on the black screen are known. Handles come in order from 1,
// and slot 0 stands for a failed add. Setters change the table at once, while pixel checks need a
// frame first. Touch areas are reached through the view linked to them, so the touch tests act on
// the view and observe the area.
class ViewsTest : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    // The picture has to be in the asset folder before ImageAdd loads it.
    testapp::WriteSolidPng(Asset("pic.png"), 20, 10, {0, 255, 0, 255});
    Start();
    image_ = ImageAdd("pic.png");
  }
  int image_ = 0;
};

TEST_F(ViewsTest, HandlesRunFromOneToTheCapacity) {
  EXPECT_EQ(ViewAdd(image_, 0, 0), 1);
  // With the first and last adds around the loop, handles 1 to 1999 are used up. Text views share
  // the table, so ViewAddTextWin fails as well.
  for (int i = 2; i <= 1998; ++i) ViewAdd(image_, 0, 0);
  EXPECT_EQ(ViewAdd(image_, 0, 0), 1999);
  EXPECT_EQ(ViewAdd(image_, 0, 0), 0);
  EXPECT_EQ(ViewAddTextWin(1), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "ViewAdd - Maximum number of views exceeded\n"
            "ViewAddTextWin - Maximum number of views exceeded\n");
}

TEST_F(ViewsTest, EveryOperationChecksTheHandle) {
  const int view = ViewAdd(image_, 3, 4);
  // One past the last handle, the lowest value the checks must refuse.
  const int count = view + 1;
  int x = 0, y = 0, w = 0, h = 0;
  for (int bad : {count, 1999, 2000}) {
    testapp::ClearRecords();
    EXPECT_EQ(ViewSetxy(bad, 1, 1), 0);
    EXPECT_EQ(ViewSetImage(bad, image_), 0);
    EXPECT_EQ(ViewSetVisible(bad, 0), 0);
    EXPECT_EQ(ViewSetRotate(bad, 10), 0);
    EXPECT_EQ(ViewSetSize(bad, 5, 5), 0);
    EXPECT_EQ(ViewSetAlpha(bad, 50), 0);
    EXPECT_EQ(ViewSetStats(bad, &x, &y, &w, &h), 0);
    EXPECT_EQ(ViewGetx(bad), 0);
    EXPECT_EQ(ViewGety(bad), 0);
    EXPECT_EQ(ViewGetWidth(bad), 0);
    EXPECT_EQ(ViewGetHeight(bad), 0);
    EXPECT_EQ(testapp::AllDiagnostics(),
              "ViewSetxy - view does not exist\nViewSetImage - view does not exist\n"
              "ViewSetVisible - view does not exist\nViewSetRotate - view does not exist\n"
              "ViewSetSize - view does not exist\nViewSetAlpha - view does not exist\n"
              "ViewSetStats - view does not exist\nViewGetx - view does not exist\n"
              "ViewGety - view does not exist\nViewGetWidth - view does not exist\n"
              "ViewGetHeight - view does not exist\n")
        << bad;
  }
  testapp::ClearRecords();
  EXPECT_EQ(ViewGetx(0), 0) << "view 0 exists but is never handed out";
  EXPECT_EQ(ViewGetx(count - 1), 3);
  EXPECT_TRUE(testapp::Diagnostics().empty());
  // The view is valid here and the image is not, so the message must name the image.
  EXPECT_EQ(ViewSetImage(view, image_ + 1), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "ViewSetImage - image does not exist\n");
}

TEST_F(ViewsTest, NewViewTakesItsImageSizeAndFailedLoadsShowTheRedSquare) {
  const int view = ViewAdd(image_, 7, 80);
  int x = 0, y = 0, w = 0, h = 0;
  EXPECT_EQ(ViewSetStats(view, &x, &y, &w, &h), 1);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({7, 80, 20, 10}));
  // A file that cannot be loaded still gives a real view, showing the built-in 10x10 image.
  const int missing = ViewAddFile("nope.png", 0, 0);
  EXPECT_NE(missing, 0);
  EXPECT_EQ(ViewGetWidth(missing), 10);
  EXPECT_EQ(ViewGetHeight(missing), 10);
  HostRunFrames(1);
  // (9, 9) is the last pixel of the square and (10, 10) the first outside it. The green view
  // starts at y = 80 and cannot affect either.
  EXPECT_EQ(Pixel(9, 9), (testapp::Rgb{255, 0, 0}));
  EXPECT_EQ(Pixel(10, 10), (testapp::Rgb{0, 0, 0}));
}

TEST_F(ViewsTest, RotationMarkBlocksSizeUntilTheImageIsSetAgain) {
  const int view = ViewAdd(image_, 0, 0);
  EXPECT_EQ(ViewSetSize(view, 40, 30), view);
  // An angle of 0 turns nothing but still marks the view as rotated, and it returns the view to
  // the image's own 20x10 size.
  EXPECT_EQ(ViewSetRotate(view, 0), view);
  EXPECT_EQ(ViewGetWidth(view), 20) << "rotating drops a size set before";
  EXPECT_EQ(ViewSetSize(view, 40, 30), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "ViewSetSize - rejected because rotated\n");
  // Setting the same image again is enough to clear the mark, after which a size is accepted.
  EXPECT_EQ(ViewSetImage(view, image_), view);
  EXPECT_EQ(ViewSetSize(view, 40, 30), view);
  EXPECT_EQ(ViewGetWidth(view), 40);
}

TEST_F(ViewsTest, AlphaPercentIsClampedAndRounded) {
  struct Case {
    int percent;
    int alpha;
  };
  const int view = ViewAdd(image_, 0, 0);
  // Percent is clamped to 0 to 100 and scaled to 255 with rounding: 1 gives 2.55, so 3; 50 gives
  // 127.5, so 128; 99 gives 252.45, so 252.
  for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{1, 3}, Case{50, 128}, Case{99, 252},
                        Case{100, 255}, Case{250, 255}}) {
    ViewSetAlpha(view, c.percent);
    // The alpha shows in the drawing: full green scaled by alpha / 256 over black.
    HostRunFrames(1);
    // For alpha 128 the inner division gives 32768 / 255 = 128, then 255 * 128 >> 8 = 127. Full
    // alpha needs its own case, because the formula would give 254 where an opaque view draws 255.
    EXPECT_EQ(Pixel(1, 1).g, c.alpha == 255 ? 255 : 255 * ((255 * c.alpha + 128) / 255) >> 8)
        << c.percent;
  }
}

// A global, since the touch callback is a plain function; a test that counts must reset it first.
int g_touchEvents = 0;
int CountTouch(int, int, int, int) { return ++g_touchEvents; }

TEST_F(ViewsTest, TouchLinkFollowsPlaceSizeAndVisibility) {
  g_touchEvents = 0;
  // Makes the first touch area of this test, which is why the area is addressed as handle 1 below.
  const int linked = ViewAddFileTouch("pic.png", 10, 10, CountTouch, 7);
  const int plain = ViewAdd(image_, 10, 10);
  int x = 0, y = 0;
  ViewSetxy(plain, 100, 100);
  TouchGetxy(1, &x, &y);
  EXPECT_EQ(x, 10) << "a view without a link moves alone";
  ViewSetxy(linked, 50, 60);
  TouchGetxy(1, &x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({50, 60}));

  // The screen starts in portrait: window = screen + (33, 131).
  auto press = [](int sx, int sy) {
    // Kind 1 is the press and 3 the release, so one tap on the area raises the counter by two.
    HostMouse(1, 33 + sx, 131 + sy);
    HostMouse(3, 33 + sx, 131 + sy);
  };
  // The view is at (50, 60), so its area now reaches to x = 90 and y = 100. At the old 20x10 it
  // ended at x = 70 and y = 70, which would miss the tap at (85, 95).
  ViewSetSize(linked, 40, 40);
  press(85, 95);  // inside only because the area grew with the view
  EXPECT_EQ(g_touchEvents, 2);
  ViewSetVisible(linked, 0);
  press(55, 65);
  EXPECT_EQ(g_touchEvents, 2) << "a hidden view's area takes no touch";
  ViewSetVisible(linked, 1);
  press(55, 65);
  EXPECT_EQ(g_touchEvents, 4);
}

// With the view table full, ViewAddFileTouch makes no touch area either, and view slot 0 (which
// stands for every failed view) gains no link that would move or hide an area.
TEST_F(ViewsTest, FullTableMakesNoTouchAreaAndLinksNothingToSlotZero) {
  while (ViewAdd(image_, 0, 0) != 0) {
  }
  // Its handle marks the state of the touch table; if the failed call took no area, the next one
  // gets before + 1.
  const int before = TouchAdd(0, 0, 1, 1, CountTouch, 1);
  testapp::ClearRecords();
  EXPECT_EQ(ViewAddFileTouch("pic.png", 10, 10, CountTouch, 7), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "ViewAdd - Maximum number of views exceeded\n");
  EXPECT_EQ(TouchAdd(0, 0, 1, 1, CountTouch, 1), before + 1) << "no touch area was taken";
  int x = 0, y = 0;
  // Had slot 0 been linked to the area the failed call would have taken, this move would carry
  // that area from (0, 0) to (70, 80).
  ViewSetxy(0, 70, 80);
  TouchGetxy(before + 1, &x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({0, 0}));
}

// Views far out at the ends of int are clipped without overflowing their right and bottom edges.
TEST_F(ViewsTest, ViewsAtTheEndsOfIntAreClippedAway) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    int x, y, width, height;
  };
  // In the first two cases x + width or y + height would pass the largest int: kMax - 5 + 20 is 15
  // too far. In the fourth the sum is kMin + 5 + kMax = 4, so columns 0 to 3 are on the screen.
  // The last case ends exactly at 0 and shows nothing.
  for (const Case& c :
       {Case{kMax - 5, 0, 20, 10}, Case{0, kMax - 5, 20, 10}, Case{kMin, kMin, 20, 10},
        Case{kMin + 5, 0, kMax, 10}, Case{-100000, -100000, 100000, 100000}}) {
    const int view = ViewAdd(image_, c.x, c.y);
    ViewSetSize(view, c.width, c.height);
    ViewSetRotate(ViewAdd(image_, c.x, c.y), 45);  // its turned copy is centred on the view
  }
  LandscapeSet();
  HostRunFrames(1);
  // The view stretched from near the lowest int to x = 4 shows its last column there.
  EXPECT_EQ(Pixel(2, 5), (testapp::Rgb{0, 255, 0}));
}

}  // namespace
