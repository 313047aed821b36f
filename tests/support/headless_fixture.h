// A test fixture with a fresh headless runtime in a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/png_fixture.h"
#include "support/test_app.h"
#include "tessaril_host.h"

namespace testapp {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    HostShutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Starts the runtime with `start` as AppStart (and `frame` as AppFrame).
  void Start(std::function<void()> start = {}, std::function<void()> frame = {}) {
    ASSERT_TRUE(StartHeadless(folder_, std::move(start), std::move(frame)));
  }

  std::string Asset(const std::string& name) const { return folder_ + "Assets/" + name; }

  // A pixel of the application screen of the last frame.
  static Rgb Pixel(int x, int y) {
    int w = 0, h = 0, stride = 0;
    const unsigned char* p = HostScreen(&w, &h, &stride);
    const unsigned char* px = p + static_cast<std::size_t>(y) * stride + x * 3;
    return {px[2], px[1], px[0]};
  }

  static void ScreenSize(int* w, int* h) {
    int stride = 0;
    HostScreen(w, h, &stride);
  }

  std::string folder_;
};

}  // namespace testapp
