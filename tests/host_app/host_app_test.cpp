// A small application of its own, run headless through tessaril_host.h: a picture that moves
// every frame and a touch area that counts presses, checked on the screen it produces.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tessaril.h"
#include "tessaril_host.h"

namespace {

int g_square = 0;
int g_touches = 0;
int g_frames = 0;
std::vector<std::string> g_lines;

int OnTouch(int value, int event, int, int) {
  if (event == 1) g_touches += value;
  return 0;
}

void Record(const char* text) { g_lines.emplace_back(text); }

}  // namespace

void AppStart(void) {
  LandscapeSet();
  g_square = ViewAdd(0, 0, 0);  // the built-in red square, 10 x 10
  TouchAdd(100, 100, 50, 50, OnTouch, 3);
}

void AppFrame(void) {
  ++g_frames;
  ViewSetxy(g_square, g_frames * 10, 20);
}

void AppExit(void) { DebugPrint("bye\n"); }

TEST(HostApp, RunsMovesTouchesAndExits) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "tessaril-host-app").string();
  HostSetDiagnosticSink(Record);
  ASSERT_EQ(HostStartHeadless(folder.c_str()), 1);
  int w = 0, h = 0, stride = 0;
  const unsigned char* screen = HostScreen(&w, &h, &stride);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 320);

  HostRunFrames(3);
  screen = HostScreen(&w, &h, &stride);
  const unsigned char* p = screen + 25 * stride + 35 * 3;  // inside the square at (30, 20)
  EXPECT_EQ(std::vector<int>({p[2], p[1], p[0]}), std::vector<int>({255, 0, 0}));
  EXPECT_EQ(screen[25 * stride + 15 * 3 + 2], 0) << "the square left its earlier place";

  // The screen lies at (131, 30) in the landscape window.
  HostMouse(1, 131 + 120, 30 + 120);
  HostMouse(3, 131 + 120, 30 + 120);
  HostMouse(1, 131 + 10, 30 + 300);  // outside every area
  HostMouse(3, 131 + 10, 30 + 300);
  EXPECT_EQ(g_touches, 3);

  HostChar(27, 0);
  EXPECT_EQ(HostRunning(), 0);
  EXPECT_EQ(g_lines.back(), "bye\n");
  HostShutdown();
  std::filesystem::remove_all(folder);
}
