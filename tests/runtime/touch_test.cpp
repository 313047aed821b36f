// Touch areas: the table, the capture of a touch, view links and the routing from the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/views.h"
#include "input/touch.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

constexpr int kPress = 1;
constexpr int kMove = 2;
constexpr int kRelease = 3;
// The screen's place in the window in landscape.
constexpr int kScreenX = 131;
constexpr int kScreenY = 30;

struct Heard {
  int value, event, x, y;
  bool operator==(const Heard&) const = default;
};
std::vector<Heard> g_heard;

int Record(int value, int event, int x, int y) {
  g_heard.push_back({value, event, x, y});
  return 0;
}

// Hides its own area (value is the area's handle) on the touch-down.
int HideOnDown(int value, int event, int x, int y) {
  Record(value, event, x, y);
  if (event == 1) TouchSetVisible(value, 0);
  return 0;
}

// Pointer input at a point of the landscape screen.
void At(int kind, int sx, int sy) { HostMouse(kind, kScreenX + sx, kScreenY + sy); }

class Touch : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    ASSERT_TRUE(testapp::StartHeadless(testapp::MakeTempFolder("touch"), [] { LandscapeSet(); }));
    testapp::ClearRecords();
  }
  void TearDown() override { HostShutdown(); }
};

TEST_F(Touch, HandlesRunFromOneTo999) {
  EXPECT_EQ(TouchAdd(0, 0, 1, 1, Record, 0), 1);
  for (int i = 2; i < 999; ++i) TouchAdd(0, 0, 1, 1, Record, 0);
  EXPECT_EQ(TouchAdd(0, 0, 1, 1, Record, 0), 999);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
  EXPECT_EQ(TouchAdd(0, 0, 1, 1, Record, 0), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "TouchAdd - Maximum number of touches exceeded\n");
}

TEST_F(Touch, HandleChecks) {
  const int a = TouchAdd(5, 6, 10, 10, Record, 0);
  int x = -1, y = -1;
  struct Probe {
    int touch;
    const char* messages;
  };
  const Probe probes[] = {{0, ""},
                          {a, ""},
                          {a + 1,
                           "TouchGetxy - touch does not exist\nTouchSetxy - touch does not exist\n"
                           "TouchSetVisible - touch does not exist\n"},
                          {1000,
                           "TouchGetxy - touch does not exist\nTouchSetxy - touch does not exist\n"
                           "TouchSetVisible - touch does not exist\n"}};
  for (const Probe& p : probes) {
    testapp::ClearRecords();
    x = y = -1;
    EXPECT_EQ(TouchGetxy(p.touch, &x, &y), 0);
    EXPECT_EQ(TouchSetxy(p.touch, 7, 8), 0);
    EXPECT_EQ(TouchSetVisible(p.touch, 1), 0);
    EXPECT_EQ(testapp::AllDiagnostics(), p.messages) << p.touch;
    if (*p.messages != '\0') {
      EXPECT_EQ(x, -1);  // out-parameters untouched
    }
  }
  TouchGetxy(a, &x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST_F(Touch, LaterAreaTakesTheOverlapUntilHidden) {
  const int view = ViewAdd(0, 0, 0);  // the built-in 10x10 picture
  const int early = TouchAdd(0, 0, 100, 100, Record, 1);
  const int late = TouchAdd(50, 50, 100, 100, Record, 2);
  ViewSetTouch(view, late);  // now 0,0 10x10, still on top
  ViewSetxy(view, 50, 50);
  At(kPress, 55, 55);
  At(kRelease, 55, 55);
  ViewSetVisible(view, 0);  // hides the linked area too
  At(kPress, 55, 55);
  At(kRelease, 55, 55);
  ViewSetVisible(view, 1);
  TouchSetVisible(late, 0);
  At(kPress, 55, 55);
  At(kRelease, 55, 55);
  const std::vector<Heard> expected = {{2, 1, 55, 55}, {2, 3, 55, 55}, {1, 1, 55, 55},
                                       {1, 3, 55, 55}, {1, 1, 55, 55}, {1, 3, 55, 55}};
  EXPECT_EQ(g_heard, expected);
  (void)early;
}

TEST_F(Touch, PressOutsideEveryAreaCallsNothing) {
  TouchAdd(10, 10, 20, 20, Record, 1);
  TouchAdd(100, 100, 0, 20, Record, 2);   // zero width never takes a touch
  TouchAdd(200, 100, 20, -5, Record, 3);  // nor does a negative height
  At(kPress, 5, 5);
  At(kMove, 15, 15);
  At(kRelease, 15, 15);
  At(kPress, 100, 105);
  At(kPress, 200, 100);
  At(kPress, 30, 10);  // right edge excluded
  At(kPress, 10, 30);  // bottom edge excluded
  At(kRelease, 0, 0);
  EXPECT_TRUE(g_heard.empty());
  EXPECT_EQ(tessaril::CapturedTouch(), 0);
}

TEST_F(Touch, TouchBelongsToItsAreaUntilTheUp) {
  TouchAdd(10, 10, 20, 20, Record, 4);
  At(kPress, 10, 10);  // top-left edge included
  At(kMove, 40, 50);   // outside the area: still reported
  At(kMove, 300, 200);
  At(kRelease, 400, 300);  // released outside the area but on the screen
  At(kMove, 15, 15);       // after the up: nothing
  const std::vector<Heard> expected = {
      {4, 1, 10, 10}, {4, 2, 40, 50}, {4, 2, 300, 200}, {4, 3, 400, 300}};
  EXPECT_EQ(g_heard, expected);
}

TEST_F(Touch, ReleaseOutsideTheScreenKeepsTheCapture) {
  TouchAdd(10, 10, 20, 20, Record, 5);
  At(kPress, 15, 15);
  HostMouse(kRelease, 700, 370);  // on the skin: no up event
  EXPECT_EQ(tessaril::CapturedTouch(), 1);
  At(kMove, 100, 100);        // button up, over the screen: still a move
  HostMouse(kMove, 20, 200);  // over the skin: not reported
  At(kPress, 200, 200);       // hits no area: the capture stays
  At(kRelease, 210, 210);     // the up of the first touch
  const std::vector<Heard> expected = {{5, 1, 15, 15}, {5, 2, 100, 100}, {5, 3, 210, 210}};
  EXPECT_EQ(g_heard, expected);
  EXPECT_EQ(tessaril::CapturedTouch(), 0);
}

TEST_F(Touch, NewPressReplacesAForgottenCapture) {
  TouchAdd(10, 10, 20, 20, Record, 1);
  TouchAdd(100, 10, 20, 20, Record, 2);
  At(kPress, 15, 15);
  HostMouse(kRelease, 20, 370);  // outside the screen
  At(kPress, 105, 15);
  At(kRelease, 105, 15);
  const std::vector<Heard> expected = {{1, 1, 15, 15}, {2, 1, 105, 15}, {2, 3, 105, 15}};
  EXPECT_EQ(g_heard, expected);
}

TEST_F(Touch, AreaHiddenInItsOwnDownStillHearsTheTouch) {
  const int area = TouchAdd(0, 0, 50, 50, HideOnDown, 1);
  ASSERT_EQ(area, 1);
  At(kPress, 5, 5);
  At(kMove, 6, 6);
  At(kRelease, 7, 7);
  At(kPress, 5, 5);  // hidden now: passed over
  const std::vector<Heard> expected = {{1, 1, 5, 5}, {1, 2, 6, 6}, {1, 3, 7, 7}};
  EXPECT_EQ(g_heard, expected);
}

TEST_F(Touch, DoubleClickGivesOneDownAndOneUp) {
  TouchAdd(0, 0, 50, 50, Record, 1);
  HostMouseClicks(kPress, kScreenX + 5, kScreenY + 5, 1);
  HostMouseClicks(kRelease, kScreenX + 5, kScreenY + 5, 1);
  HostMouseClicks(kPress, kScreenX + 5, kScreenY + 5, 2);  // the double click: not routed
  HostMouseClicks(kRelease, kScreenX + 5, kScreenY + 5, 1);
  const std::vector<Heard> expected = {{1, 1, 5, 5}, {1, 3, 5, 5}};
  EXPECT_EQ(g_heard, expected);
}

TEST_F(Touch, PortraitScreenCoordinates) {
  PortraitSet();
  TouchAdd(0, 0, 320, 480, Record, 1);
  HostMouse(kPress, 33, 131);
  HostMouse(kMove, 352, 610);
  HostMouse(kRelease, 352, 610);
  const std::vector<Heard> expected = {{1, 1, 0, 0}, {1, 2, 319, 479}, {1, 3, 319, 479}};
  EXPECT_EQ(g_heard, expected);
}

TEST_F(Touch, ViewLinksMoveAndResizeTheArea) {
  const int view = ViewAdd(0, 20, 30);  // built-in picture, 10x10
  const int area = TouchAdd(0, 0, 1, 1, Record, 1);
  EXPECT_EQ(ViewSetTouch(view, area), 1);
  int x = 0, y = 0;
  TouchGetxy(area, &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  ViewSetSize(view, 40, 40);
  ViewSetxy(view, 100, 100);
  At(kPress, 139, 139);  // inside the resized area at its new place
  At(kRelease, 139, 139);
  At(kPress, 20, 30);  // the old place
  At(kRelease, 20, 30);
  const std::vector<Heard> expected = {{1, 1, 139, 139}, {1, 3, 139, 139}};
  EXPECT_EQ(g_heard, expected);
  EXPECT_EQ(ViewSyncTouch(view, 0, 0, 5, 5), area);
  EXPECT_EQ(ViewSyncTouchVisible(view, 0), area);
  const int unlinked = ViewAdd(0, 0, 0);
  EXPECT_EQ(ViewSyncTouch(unlinked, 0, 0, 5, 5), 0);
  EXPECT_EQ(ViewSyncTouchVisible(unlinked, 1), 0);
  EXPECT_EQ(ViewSetTouch(view, 0), 1);  // unlinks
  EXPECT_EQ(ViewSyncTouch(view, 0, 0, 5, 5), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(Touch, ViewLinkChecks) {
  ViewAdd(0, 0, 0);
  const int count = tessaril::ViewCount();
  struct Call {
    std::function<int()> call;
    const char* message;
  };
  const Call calls[] = {
      {[] { return ViewSetTouch(0, 1); }, "ViewSetTouch - view=0\n"},
      {[count] { return ViewSetTouch(count, 1); }, "ViewSetTouch - view does not exist\n"},
      {[] { return ViewSyncTouch(0, 1, 1, 1, 1); }, ""},
      {[count] { return ViewSyncTouch(count, 1, 1, 1, 1); },
       "ViewSyncTouch - view does not exist\n"},
      {[] { return ViewSyncTouchVisible(0, 1); }, ""},
      {[count] { return ViewSyncTouchVisible(count, 1); },
       "ViewSyncTouchVisible - view does not exist\n"},
  };
  for (const Call& c : calls) {
    testapp::ClearRecords();
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(testapp::AllDiagnostics(), c.message);
  }
}

}  // namespace
