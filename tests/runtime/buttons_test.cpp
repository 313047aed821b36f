// Buttons: pictures while pressed, when the callback runs, visibility, moves and the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

constexpr int kPress = 1;
constexpr int kMove = 2;
constexpr int kRelease = 3;
constexpr int kScreenX = 131;
constexpr int kScreenY = 30;

constexpr std::uint32_t kNormal = 0x2060c0;
constexpr std::uint32_t kPressed = 0xe0a020;
constexpr std::uint32_t kOther = 0x30c040;
constexpr std::uint32_t kBuiltinRed = 0xff0000;

std::vector<int> g_calls;
int Record(int value) {
  g_calls.push_back(value);
  return 0;
}

int g_hideButton = 0;
int HideSelf(int value) {
  Record(value);
  ButtonSetVisible(g_hideButton, 0);
  return 0;
}

void WritePng(const std::string& path, int w, int h, std::uint32_t rgb) {
  const int stride = (w * 3 + 3) & ~3;
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(stride) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &bgr[static_cast<std::size_t>(y) * stride + x * 3];
      p[0] = rgb & 0xFF;
      p[1] = (rgb >> 8) & 0xFF;
      p[2] = (rgb >> 16) & 0xFF;
    }
  }
  ASSERT_TRUE(tessaril::platform::WritePngFile(path, bgr.data(), stride, w, h));
}

// The colour of a screen pixel after the next frame, as 0xRRGGBB.
std::uint32_t ScreenPixel(int x, int y) {
  HostRunFrames(1);
  int w = 0, h = 0, stride = 0;
  const unsigned char* s = HostScreen(&w, &h, &stride);
  const unsigned char* p = s + y * stride + x * 3;
  return static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

void At(int kind, int sx, int sy) { HostMouse(kind, kScreenX + sx, kScreenY + sy); }

class Buttons : public ::testing::Test {
 protected:
  // Fixtures: "b/ok" 40x20 with a 60x30 pressed picture, "b/other" 40x20 in both states.
  void Start(std::function<void()> start) {
    g_calls.clear();
    folder_ = testapp::MakeTempFolder("buttons");
    const std::string assets = folder_ + "Assets/b/";
    std::filesystem::create_directories(assets);
    WritePng(assets + "ok1.png", 40, 20, kNormal);
    WritePng(assets + "ok2.png", 60, 30, kPressed);
    WritePng(assets + "other1.png", 40, 20, kOther);
    WritePng(assets + "other2.png", 40, 20, kOther);
    ASSERT_TRUE(testapp::StartHeadless(folder_, [start] {
      LandscapeSet();
      start();
    }));
  }
  void TearDown() override { HostShutdown(); }
  std::string folder_;
};

TEST_F(Buttons, PressedPictureWhileHeldCallbackOnRelease) {
  Start([] { EXPECT_EQ(ButtonAdd("b/ok", 100, 100, Record, 42), 1); });
  EXPECT_EQ(ScreenPixel(100, 100), kNormal);
  EXPECT_EQ(ScreenPixel(150, 125), 0u);  // beyond the normal picture: black
  At(kPress, 110, 105);
  EXPECT_EQ(ScreenPixel(150, 125), kPressed);  // the pressed picture at its own size
  EXPECT_TRUE(g_calls.empty());
  At(kMove, 300, 300);  // moving off keeps the pressed picture
  EXPECT_EQ(ScreenPixel(100, 100), kPressed);
  At(kMove, 110, 105);
  At(kRelease, 139, 119);  // the normal picture's last pixel
  EXPECT_EQ(g_calls, std::vector<int>{42});
  EXPECT_EQ(ScreenPixel(100, 100), kNormal);
  EXPECT_EQ(ScreenPixel(150, 125), 0u);
}

TEST_F(Buttons, ReleaseTestUsesTheNormalPicturesSize) {
  Start([] { ButtonAdd("b/ok", 100, 100, Record, 1); });
  struct Release {
    int x, y;
    bool acts;
  };
  // The pressed picture (60x30) covers all of these; the normal one (40x20) only the first.
  const Release releases[] = {
      {139, 119, true}, {140, 110, false}, {110, 120, false}, {159, 129, false}, {99, 110, false}};
  for (const Release& r : releases) {
    g_calls.clear();
    At(kPress, 105, 105);
    At(kRelease, r.x, r.y);
    EXPECT_EQ(g_calls.size(), r.acts ? 1u : 0u) << r.x << "," << r.y;
  }
}

TEST_F(Buttons, PressedAreaIsLargerWhileHeld) {
  Start([] { ButtonAdd("b/ok", 100, 100, Record, 1); });
  At(kPress, 105, 105);
  HostMouse(kRelease, 20, 370);  // outside the screen: still pressed
  EXPECT_EQ(ScreenPixel(150, 125), kPressed);
  At(kPress, 150, 125);  // inside the pressed picture only: the button takes it
  At(kRelease, 150, 125);
  EXPECT_TRUE(g_calls.empty());  // not over the normal picture
  EXPECT_EQ(ScreenPixel(100, 100), kNormal);
  At(kPress, 150, 125);  // the area is back to the normal size
  At(kRelease, 110, 110);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Buttons, ReleaseOutsideTheScreenLeavesItPressed) {
  Start([] { ButtonAdd("b/ok", 100, 100, Record, 3); });
  At(kPress, 105, 105);
  HostMouse(kRelease, 700, 370);
  EXPECT_EQ(ScreenPixel(100, 100), kPressed);
  At(kPress, 300, 300);    // hits no area
  At(kRelease, 105, 105);  // the held touch's up, over the button
  EXPECT_EQ(g_calls, std::vector<int>{3});
  EXPECT_EQ(ScreenPixel(100, 100), kNormal);
}

TEST_F(Buttons, OnPressButtonActsOnPressOnly) {
  Start([] { EXPECT_EQ(ButtonAddOnPress("b/ok", 100, 100, Record, 9), 1); });
  At(kPress, 105, 105);
  EXPECT_EQ(g_calls, std::vector<int>{9});
  At(kRelease, 105, 105);
  EXPECT_EQ(g_calls, std::vector<int>{9});
  EXPECT_EQ(ScreenPixel(100, 100), kNormal);
}

TEST_F(Buttons, HidingItselfOnReleaseLeavesTheNormalPicture) {
  Start([] { g_hideButton = ButtonAdd("b/ok", 100, 100, HideSelf, 5); });
  At(kPress, 105, 105);
  At(kRelease, 105, 105);
  EXPECT_EQ(g_calls, std::vector<int>{5});
  EXPECT_EQ(ScreenPixel(105, 105), 0u);
  At(kPress, 105, 105);  // hidden: its area is passed over
  At(kRelease, 105, 105);
  EXPECT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(ButtonSetVisible(g_hideButton, 1), g_hideButton);
  EXPECT_EQ(ScreenPixel(100, 100), kNormal);
  EXPECT_EQ(ScreenPixel(150, 125), 0u);
}

TEST_F(Buttons, LaterButtonTakesTheOverlapAndIsOnTop) {
  Start([] {
    ButtonAdd("b/ok", 100, 100, Record, 1);
    ButtonAdd("b/other", 120, 100, Record, 2);
  });
  EXPECT_EQ(ScreenPixel(125, 105), kOther);
  At(kPress, 125, 105);
  At(kRelease, 125, 105);
  At(kPress, 110, 105);
  At(kRelease, 110, 105);
  EXPECT_EQ(g_calls, (std::vector<int>{2, 1}));
}

TEST_F(Buttons, MovingTakesTheAreaAlong) {
  int button = 0;
  Start([&button] { button = ButtonAdd("b/ok", 100, 100, Record, 1); });
  EXPECT_EQ(ButtonSetxy(button, 300, 200), button);
  At(kPress, 105, 105);
  At(kRelease, 105, 105);
  EXPECT_TRUE(g_calls.empty());
  At(kPress, 305, 205);
  At(kRelease, 339, 219);  // tested at the view's current place
  EXPECT_EQ(g_calls, std::vector<int>{1});
  EXPECT_EQ(ScreenPixel(300, 200), kNormal);
}

TEST_F(Buttons, HandleChecks) {
  Start([] { ButtonAdd("b/ok", 0, 0, Record, 1); });
  for (int bad : {2, 999, 1000}) {
    testapp::ClearRecords();
    EXPECT_EQ(ButtonSetVisible(bad, 0), 0);
    EXPECT_EQ(ButtonSetxy(bad, 1, 1), 0);
    EXPECT_EQ(testapp::AllDiagnostics(),
              "ButtonSetVisible - button does not exist\nButtonSetxy - button does not exist\n");
  }
  testapp::ClearRecords();
  EXPECT_EQ(ButtonSetVisible(1, 1), 1);
  EXPECT_EQ(ButtonSetxy(1, 2, 2), 1);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(Buttons, TableHolds999) {
  Start([] {
    EXPECT_EQ(ButtonAdd("b/ok", 0, 0, Record, 0), 1);
    for (int i = 2; i < 999; ++i) ButtonAddOnPress("b/ok", 0, 0, Record, i);
    EXPECT_EQ(ButtonAdd("b/ok", 0, 0, Record, 0), 999);
    testapp::ClearRecords();
    EXPECT_EQ(ButtonAdd("b/ok", 0, 0, Record, 0), 0);
    EXPECT_EQ(ButtonAddOnPress("b/ok", 0, 0, Record, 0), 0);
    EXPECT_EQ(testapp::AllDiagnostics(),
              "ButtonAdd - Maximum number of buttons exceeded\n"
              "ButtonAdd - Maximum number of buttons exceeded\n");
  });
}

TEST_F(Buttons, MissingPicturesUseTheBuiltInImage) {
  Start([] { EXPECT_EQ(ButtonAdd("b/none", 100, 100, Record, 6), 1); });
  const std::string all = testapp::AllDiagnostics();
  EXPECT_NE(all.find("ImageAdd - File not found: " + folder_ + "Assets/b/none1.png\n"),
            std::string::npos);
  EXPECT_NE(all.find("ImageAdd - File not found: " + folder_ + "Assets/b/none2.png\n"),
            std::string::npos);
  EXPECT_EQ(ScreenPixel(109, 109), kBuiltinRed);  // 10x10 red square
  At(kPress, 105, 105);
  At(kRelease, 109, 109);
  EXPECT_EQ(g_calls, std::vector<int>{6});
}

TEST_F(Buttons, OverlongBaseNameIsCutWithAMessage) {
  Start([] { ButtonAdd(std::string(97, 'x').c_str(), 0, 0, Record, 1); });
  EXPECT_NE(testapp::AllDiagnostics().find("StrAppend - string len greater than 100, chopped: "),
            std::string::npos);
}

// A button made while the view table is full has view 0; its touch area must not follow moves
// of view slot 0, which stands for every failed view.
TEST_F(Buttons, WithoutAViewTheAreaIsNotLinkedToSlotZero) {
  Start([] {
    while (ViewAdd(0, 0, 0) != 0) {
    }
    EXPECT_NE(ButtonAdd("b/ok", 10, 10, Record, 5), 0);
    ViewSetxy(0, 200, 200);
    ViewSetVisible(0, 0);
    int x = 0, y = 0;
    TouchGetxy(1, &x, &y);  // the button's area, the first touch area made
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({10, 10}));
  });
  HostRunFrames(1);
  At(kPress, 205, 205);
  At(kRelease, 205, 205);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
