// The simulated device: routing of presses to its controls, rotation, the tilt pad, the stored
// skins and window shapes, and the small hardware calls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/compose.h"
#include "platform/platform.h"
#include "shell/device.h"
#include "shell/shell.h"
#include "shell/skin.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"
#include "tools/simulator_tools.h"

namespace {

constexpr int kPress = 1;
constexpr int kMove = 2;
constexpr int kRelease = 3;
const char* const kRotateRefused = "Use AutoRotateInit to allow auto rotation\n";

// A headless backend that also records what the device asks of the window.
class RecordingBackend : public tessaril::platform::Backend {
 public:
  RecordingBackend() : inner_(tessaril::platform::CreateHeadlessBackend()) {}
  const char* Name() const override { return "recording"; }
  std::string ExecutableFolder() override { return inner_->ExecutableFolder(); }
  bool OpenWindow(const char* t, int w, int h) override { return inner_->OpenWindow(t, w, h); }
  void ShowWindow() override {}
  void CloseWindow() override {}
  std::uint32_t Milliseconds() override { return inner_->Milliseconds(); }
  void Wait(std::uint32_t) override {}
  bool PollEvent(tessaril::platform::Event*) override { return false; }
  void Present(const std::uint8_t*, int, int, int) override {}
  void SetShape(const tessaril::platform::ShapeRect* rects, int count) override {
    shapes.emplace_back(rects, rects + count);
  }
  void BeginWindowDrag() override { ++drags; }
  void SetDragTest(DragTest test) override { dragTest = test; }
  void ShowMessageBox(const char*, const char*) override {}
  void DebugOutput(const char* text) override { inner_->DebugOutput(text); }
  tessaril::platform::AudioOutput& Audio() override { return inner_->Audio(); }

  static inline std::vector<std::vector<tessaril::platform::ShapeRect>> shapes;
  static inline int drags = 0;
  static inline DragTest dragTest = nullptr;

 private:
  std::unique_ptr<tessaril::platform::HeadlessBackend> inner_;
};

// Touch events reaching a touch area that covers the whole screen.
struct TouchRecord {
  int event, x, y;
};
std::vector<TouchRecord> g_touches;
int RecordTouch(int, int event, int x, int y) {
  g_touches.push_back({event, x, y});
  return 0;
}

std::vector<int> g_orientations;
int g_orientationResult = 0;
int RecordOrientation(int orientation) {
  g_orientations.push_back(orientation);
  return g_orientationResult + orientation;
}

// A runtime on the recording backend, with a full-screen touch area added in AppStart after
// `start` has run.
void StartDevice(std::function<void()> start) {
  const std::string folder = testapp::MakeTempFolder("device");
  ASSERT_TRUE(testapp::StartHeadless(folder));  // installs the recording sinks
  HostShutdown();
  testapp::ClearRecords();
  g_touches.clear();
  g_orientations.clear();
  g_orientationResult = 0;
  RecordingBackend::shapes.clear();
  RecordingBackend::drags = 0;
  RecordingBackend::dragTest = nullptr;
  testapp::Current().start = [start] {
    if (start) start();
    TouchAdd(0, 0, 480, 480, RecordTouch, 0);
  };
  tessaril::InstallSimulatorTools();
  ASSERT_TRUE(tessaril::StartRuntime(std::make_unique<RecordingBackend>(), folder));
}

class Device : public ::testing::Test {
 protected:
  void TearDown() override { HostShutdown(); }
};

enum class Control { kHome, kScreen, kPad, kRotate, kDrag, kNothing };

struct RouteCase {
  bool landscape;
  int x, y;
  Control control;
  int screenX = 0, screenY = 0;  // for kScreen: the touch-down point
};

const RouteCase kRoutes[] = {
    // Landscape: screen 131,30 480x320; home 624,157 71x71; rotate around 661,298; pad around
    // 659,90; drag-free 127..615 x 27..353.
    {true, 624, 157, Control::kHome},
    {true, 694, 227, Control::kHome},
    {true, 131, 30, Control::kScreen, 0, 0},
    {true, 610, 349, Control::kScreen, 479, 319},
    {true, 600, 100, Control::kScreen, 469, 70},  // the pad's square reaches into the screen
    {true, 659, 90, Control::kPad},
    {true, 587, 18, Control::kPad},
    {true, 695, 157, Control::kPad},
    {true, 661, 298, Control::kRotate},
    {true, 616, 253, Control::kRotate},
    {true, 706, 298, Control::kDrag},
    {true, 623, 190, Control::kDrag},
    {true, 10, 10, Control::kDrag},
    {true, 126, 200, Control::kDrag},
    {true, 364, 354, Control::kDrag},
    {true, 130, 30, Control::kNothing},
    {true, 127, 200, Control::kNothing},
    {true, 611, 200, Control::kNothing},
    {true, 615, 300, Control::kNothing},
    {true, 364, 353, Control::kNothing},
    {true, 364, 27, Control::kNothing},
    // Portrait: screen 33,131 320x480; home 156,624 71x71; rotate around 92,668; pad around
    // 291,659; drag-free 30..357 x 127..615.
    {false, 156, 624, Control::kHome},
    {false, 226, 694, Control::kHome},
    {false, 220, 660, Control::kHome},  // home before the pad where they overlap
    {false, 33, 131, Control::kScreen, 0, 0},
    {false, 352, 610, Control::kScreen, 319, 479},
    {false, 300, 600, Control::kScreen, 267, 469},
    {false, 227, 660, Control::kPad},
    {false, 291, 659, Control::kPad},
    {false, 92, 668, Control::kRotate},
    {false, 47, 623, Control::kRotate},
    {false, 137, 668, Control::kDrag},
    {false, 200, 616, Control::kDrag},
    {false, 29, 300, Control::kDrag},
    {false, 200, 5, Control::kDrag},
    {false, 30, 127, Control::kNothing},
    {false, 357, 615, Control::kPad},  // the pad's square reaches into the drag-free rectangle
    {false, 357, 300, Control::kNothing},
    {false, 32, 300, Control::kNothing},
};

TEST_F(Device, PressesReachTheControlUnderThePointer) {
  for (const RouteCase& c : kRoutes) {
    SCOPED_TRACE(::testing::Message()
                 << (c.landscape ? "landscape " : "portrait ") << c.x << "," << c.y);
    StartDevice([&c] {
      if (c.landscape) LandscapeSet();
      AutoRotateInit(3, RecordOrientation);
    });
    const tessaril::DeviceGeometry& g = tessaril::CurrentGeometry();
    ASSERT_EQ(g.screen.x, c.landscape ? 131 : 33);
    HostMouse(kPress, c.x, c.y);
    if (c.control == Control::kHome) {
      EXPECT_EQ(testapp::ExitCalls(), 1);  // the press alone, no release needed
      EXPECT_EQ(HostRunning(), 0);
      continue;
    }
    // A move 10 right of and 5 above the pad's centre, then the release there.
    HostMouse(kMove, g.padX + 10, g.padY - 5);
    const int tiltX = AccelGetx(), tiltY = AccelGety();
    HostMouse(kRelease, g.padX + 10, g.padY - 5);
    EXPECT_EQ(testapp::ExitCalls(), 0);
    const bool touched = !g_touches.empty() && g_touches.front().event == 1;
    EXPECT_EQ(touched, c.control == Control::kScreen);
    if (c.control == Control::kScreen && touched) {
      EXPECT_EQ(g_touches.front().x, c.screenX);
      EXPECT_EQ(g_touches.front().y, c.screenY);
    }
    EXPECT_EQ(tiltX, c.control == Control::kPad ? 199 : 0);
    EXPECT_EQ(tiltY, c.control == Control::kPad ? -99 : 0);
    EXPECT_EQ(g_orientations.size(), c.control == Control::kRotate ? 1u : 0u);
    EXPECT_EQ(RecordingBackend::drags, c.control == Control::kDrag ? 1 : 0);
    // The window manager's move asks the same question as the press.
    ASSERT_NE(RecordingBackend::dragTest, nullptr);
    HostShutdown();
  }
}

TEST_F(Device, DragTestMatchesThePressRouting) {
  StartDevice([] { LandscapeSet(); });
  ASSERT_NE(RecordingBackend::dragTest, nullptr);
  for (const RouteCase& c : kRoutes) {
    if (!c.landscape) continue;
    EXPECT_EQ(RecordingBackend::dragTest(c.x, c.y), c.control == Control::kDrag)
        << c.x << "," << c.y;
  }
  // Outside the device picture nothing is dragged (such points are not part of the window).
  EXPECT_FALSE(RecordingBackend::dragTest(-1, 10));
  EXPECT_FALSE(RecordingBackend::dragTest(728, 10));
  EXPECT_FALSE(RecordingBackend::dragTest(10, 383));
}

TEST_F(Device, RotateButtonNeedsPermission) {
  StartDevice([] { LandscapeSet(); });
  testapp::ClearRecords();
  HostMouse(kPress, 661, 298);
  HostMouse(kRelease, 661, 298);
  EXPECT_EQ(testapp::AllDiagnostics(), kRotateRefused);
  EXPECT_TRUE(tessaril::IsLandscape());
  EXPECT_EQ(tessaril::CurrentGeometry().screen.x, 131);
}

TEST_F(Device, PortraitOnlyRefusesTheTurnToLandscape) {
  StartDevice([] { AutoRotateInit(1, RecordOrientation); });
  EXPECT_EQ(g_orientations, std::vector<int>{1});  // AutoRotateInit(1) switches to portrait
  testapp::ClearRecords();
  HostMouse(kPress, 92, 668);
  HostMouse(kRelease, 92, 668);
  EXPECT_EQ(testapp::AllDiagnostics(), kRotateRefused);
  EXPECT_EQ(g_orientations, std::vector<int>{1});
  EXPECT_FALSE(tessaril::IsLandscape());
}

TEST_F(Device, RotateButtonTurnsBothWaysWhenAllowed) {
  StartDevice([] {
    LandscapeSet();
    EXPECT_EQ(AutoRotateInit(3, RecordOrientation), 0);  // 3: no switch, no callback
  });
  EXPECT_TRUE(g_orientations.empty());
  struct Step {
    int pressX, pressY;
    int orientation;
    tessaril::Rect screen;
  };
  const Step steps[] = {{661, 298, 1, {33, 131, 320, 480}},
                        {92, 668, 2, {131, 30, 480, 320}},
                        {661, 298, 1, {33, 131, 320, 480}}};
  for (const Step& s : steps) {
    HostMouse(kPress, s.pressX, s.pressY);
    HostMouse(kMove, 300, 300);  // over the screen: a rotate press sends no touch move
    EXPECT_EQ(g_orientations.size(), static_cast<std::size_t>(&s - steps));  // not yet
    HostMouse(kRelease, 300, 300);  // where the release happens does not matter
    ASSERT_EQ(g_orientations.back(), s.orientation);
    const tessaril::Rect& r = tessaril::CurrentGeometry().screen;
    EXPECT_EQ(r.x, s.screen.x);
    EXPECT_EQ(r.y, s.screen.y);
    EXPECT_EQ(r.width, s.screen.width);
    EXPECT_EQ(r.height, s.screen.height);
  }
  EXPECT_TRUE(g_touches.empty());
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(Device, OrientationSetsGiveTheCallbacksResult) {
  StartDevice({});
  EXPECT_EQ(LandscapeSet(), 0);  // no callback yet
  AutoRotateInit(3, RecordOrientation);
  g_orientationResult = 40;
  EXPECT_EQ(LandscapeSet(), 42);  // a switch to the current orientation still runs in full
  EXPECT_EQ(PortraitSet(), 41);
  EXPECT_EQ(AutoRotateInit(2, RecordOrientation), 0);
  EXPECT_EQ(g_orientations, (std::vector<int>{2, 1, 2}));
  EXPECT_TRUE(tessaril::IsLandscape());
  // PortraitSet allows portrait only: the rotate button then refuses.
  PortraitSet();
  testapp::ClearRecords();
  HostMouse(kPress, 92, 668);
  HostMouse(kRelease, 92, 668);
  EXPECT_EQ(testapp::AllDiagnostics(), kRotateRefused);
  AutoRotateInit(3, nullptr);  // no callback: switches give 0
  EXPECT_EQ(LandscapeSet(), 0);
}

TEST_F(Device, PadReadingsInSinglePrecision) {
  StartDevice([] { LandscapeSet(); });
  struct Tilt {
    int dx, dy, x, y;
  };
  const Tilt tilts[] = {{10, -5, 199, -99},    {1, 0, 19, 0}, {50, 0, 1000, 0},
                        {-1, 1, -19, 19},      {0, 0, 0, 0},  {71, -72, 1419, -1439},
                        {-50, 50, -1000, 1000}};
  const int cx = 659, cy = 90;
  HostMouse(kPress, cx + 10, cy + 10);
  EXPECT_EQ(AccelGetx(), 0);  // the press itself changes nothing
  EXPECT_EQ(AccelGety(), 0);
  for (const Tilt& t : tilts) {
    HostMouse(kMove, cx + t.dx, cy + t.dy);
    EXPECT_EQ(AccelGetx(), t.x) << t.dx;
    EXPECT_EQ(AccelGety(), t.y) << t.dy;
    EXPECT_EQ(AccelGetz(), 0);
  }
  HostMouse(kMove, cx + 10, cy - 5);
  HostMouse(kMove, cx + 72, cy);  // off the pad: the last values stay
  EXPECT_EQ(AccelGetx(), 199);
  EXPECT_EQ(AccelGety(), -99);
  HostMouse(kMove, cx + 1, cy);  // back on the pad: updated again
  EXPECT_EQ(AccelGetx(), 19);
  HostMouse(kRelease, cx + 1, cy);
  EXPECT_EQ(AccelGetx(), 0);
  EXPECT_EQ(AccelGety(), 0);
  HostMouse(kMove, cx + 10, cy - 5);  // no drag any more
  EXPECT_EQ(AccelGetx(), 0);
}

TEST_F(Device, EachSwitchShowsTheSkinAndShapesTheWindow) {
  StartDevice([] { LandscapeSet(); });
  // Start-up switches to portrait, then the application to landscape.
  ASSERT_EQ(RecordingBackend::shapes.size(), 2u);
  PortraitSet();
  ASSERT_EQ(RecordingBackend::shapes.size(), 3u);
  const bool orientations[] = {false, true, false};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& shape = RecordingBackend::shapes[i];
    const tessaril::DeviceGeometry& g =
        orientations[i] ? tessaril::kLandscapeGeometry : tessaril::kPortraitGeometry;
    EXPECT_GE(shape.size(), 80u);
    EXPECT_LE(shape.size(), 100u);
    for (const auto& r : shape) {
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= g.skinWidth && r.bottom <= g.skinHeight);
    }
    // The skin's corner is cut away; the screen's centre and the home button are inside.
    auto inside = [&shape](int x, int y) {
      for (const auto& r : shape) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
      }
      return false;
    };
    EXPECT_FALSE(inside(0, 0));
    EXPECT_FALSE(inside(g.skinWidth - 1, g.skinHeight - 1));
    EXPECT_TRUE(inside(g.screen.x + g.screen.width / 2, g.screen.y + g.screen.height / 2));
    EXPECT_TRUE(inside(g.home.x, g.home.y));
  }
  // The window shows the portrait skin, skin-sized.
  int w = 0, h = 0, stride = 0;
  const unsigned char* window = HostWindow(&w, &h, &stride);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(w, 383);
  EXPECT_EQ(h, 728);
  const tessaril::platform::Picture& skin = tessaril::SkinPicture();
  ASSERT_EQ(skin.width, 383);
  ASSERT_EQ(skin.height, 728);
  const int hx = 191, hy = 659;  // the home button's centre: not covered by the screen
  EXPECT_EQ(
      std::memcmp(window + hy * stride + hx * 3, skin.pixels.data() + hy * skin.stride + hx * 3, 3),
      0);
}

TEST_F(Device, HomeButtonEndsTheApplicationOnce) {
  StartDevice({});
  HostMouse(kPress, 191, 659);
  EXPECT_EQ(testapp::ExitCalls(), 1);
  EXPECT_EQ(HostRunning(), 0);
  HostMouse(kRelease, 191, 659);
  HostMouse(kPress, 191, 659);  // the window is gone: nothing more arrives
  EXPECT_EQ(testapp::ExitCalls(), 1);
}

TEST_F(Device, HardwareMessages) {
  StartDevice({});
  struct Call {
    int on;
    const char* message;
  };
  const Call calls[] = {{1, "LCD will now stay on\n"},
                        {0, "LCD will dim after timeout when not touched\n"},
                        {-3, "LCD will now stay on\n"}};
  for (const Call& c : calls) {
    testapp::ClearRecords();
    EXPECT_EQ(LcdStayOn(c.on), c.on);
    EXPECT_EQ(testapp::AllDiagnostics(), c.message);
  }
  testapp::ClearRecords();
  Vibrate();
  EXPECT_EQ(testapp::AllDiagnostics(), "Vibrate()\n");
}

TEST(StoredSkins, DecodeToTheirSizesWithoutAlpha) {
  for (bool landscape : {false, true}) {
    tessaril::platform::Picture picture;
    std::vector<tessaril::platform::ShapeRect> shape;
    ASSERT_TRUE(tessaril::LoadSkin(landscape, &picture, &shape));
    EXPECT_EQ(picture.width, landscape ? 728 : 383);
    EXPECT_EQ(picture.height, landscape ? 383 : 728);
    EXPECT_FALSE(picture.HasAlpha());
    EXPECT_FALSE(picture.hasKey);
    EXPECT_FALSE(shape.empty());
  }
}

// Region data built field by field: header size, kind, count, data size, bounds, rectangles.
std::vector<std::uint8_t> Region(std::vector<std::int32_t> fields) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t f : fields) {
    const auto v = static_cast<std::uint32_t>(f);
    for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<std::uint8_t>(v >> s));
  }
  return bytes;
}

TEST(RegionData, DecodesRectanglesAndRejectsDamage) {
  const std::vector<std::int32_t> good = {32, 1, 2, 32, 0, 0, 10, 8, 2, 0, 8, 1, 0, 1, 10, 8};
  std::vector<tessaril::platform::ShapeRect> rects;
  const auto bytes = Region(good);
  ASSERT_TRUE(tessaril::DecodeRegionData(bytes.data(), bytes.size(), &rects));
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1].left, 0);
  EXPECT_EQ(rects[1].top, 1);
  EXPECT_EQ(rects[1].right, 10);
  EXPECT_EQ(rects[1].bottom, 8);

  struct Damage {
    const char* what;
    std::size_t field;  // index into the fields, or SIZE_MAX to cut the bytes instead
    std::int32_t value;
  };
  const Damage damages[] = {
      {"header size", 0, 40},        {"kind", 1, 2},
      {"negative count", 2, -1},     {"count beyond the data", 2, 3},
      {"huge count", 2, 0x7fffffff}, {"data size", 3, 48},
      {"empty rectangle", 10, 2},    {"upside-down rectangle", 15, 0},
      {"truncated", SIZE_MAX, 20},   {"shorter than a header", SIZE_MAX, 31},
  };
  for (const Damage& d : damages) {
    std::vector<std::int32_t> fields = good;
    if (d.field != SIZE_MAX) fields[d.field] = d.value;
    auto damaged = Region(fields);
    if (d.field == SIZE_MAX) damaged.resize(static_cast<std::size_t>(d.value));
    rects.assign(1, {1, 1, 2, 2});
    EXPECT_FALSE(tessaril::DecodeRegionData(damaged.data(), damaged.size(), &rects)) << d.what;
    EXPECT_TRUE(rects.empty()) << d.what;
  }
  EXPECT_FALSE(tessaril::DecodeRegionData(nullptr, 0, &rects));
}

}  // namespace
