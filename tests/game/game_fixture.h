// A fixture that runs the real game headless on the generated assets in a folder of its own,
// drives it as a player would (taps in screen coordinates, typed characters) and reads its state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "tessaril_host.h"

namespace gametest {

// Where the application screen's top-left corner lies in the window, in landscape.
inline constexpr int kScreenLeft = 131;
inline constexpr int kScreenTop = 30;

inline std::vector<std::string>& Diagnostics() {
  static std::vector<std::string> lines;
  return lines;
}
inline std::vector<std::string>& MessageBoxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::mt19937 generator(std::random_device{}());
    const auto base = std::filesystem::temp_directory_path() / "cakeline-tests";
    const std::string tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = (base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(generator())))
                  .string() +
              "/";
    std::filesystem::create_directories(folder_);
    LinkAssets(folder_ + "Assets");
  }

  // The game's assets in the test's folder: a link, or a copy where the system makes no links
  // to folders (Windows without developer mode, Wine).
  static void LinkAssets(const std::string& to) {
    std::error_code refused;
    std::filesystem::create_directory_symlink(TESSARIL_ASSETS_DIR, to, refused);
    if (refused) {
      std::filesystem::copy(TESSARIL_ASSETS_DIR, to, std::filesystem::copy_options::recursive);
    }
  }

  void TearDown() override {
    HostShutdown();
    std::error_code ignored;
    std::filesystem::permissions(folder_ + "Documents", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  // Starts the game (AppStart runs); no frame has run yet.
  void Start() {
    Diagnostics().clear();
    MessageBoxes().clear();
    HostSetDiagnosticSink([](const char* text) { Diagnostics().emplace_back(text); });
    HostSetMessageBoxSink([](const char* caption, const char* text) {
      MessageBoxes().push_back(std::string(caption) + "|" + text);
    });
    ASSERT_EQ(HostStartHeadless(folder_.c_str()), 1);
  }

  // Shuts the runtime down and starts the game again on the same folder.
  void Restart() {
    HostShutdown();
    Start();
  }

  static void Frames(int n) { HostRunFrames(n); }
  static int Frame() { return HostFrameCount(); }

  // Pointer events at application screen coordinates (landscape).
  static void Press(int x, int y) { HostMouse(1, x + kScreenLeft, y + kScreenTop); }
  static void Move(int x, int y) { HostMouse(2, x + kScreenLeft, y + kScreenTop); }
  static void Release(int x, int y) { HostMouse(3, x + kScreenLeft, y + kScreenTop); }
  static void Tap(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  static void Type(const std::string& text) {
    for (unsigned char c : text) HostChar(c, 0);
  }

  static nlohmann::json State() { return nlohmann::json::parse(HostStateJson()); }

  std::string Document(const std::string& name) const { return folder_ + "Documents/" + name; }
  std::vector<unsigned char> ReadDocument(const std::string& name) const {
    std::ifstream in(Document(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A pixel of the application screen of the last frame, as 0xRRGGBB.
  static int Pixel(int x, int y) {
    int w = 0, h = 0, stride = 0;
    const unsigned char* p = HostScreen(&w, &h, &stride);
    const unsigned char* px = p + static_cast<std::size_t>(y) * stride + x * 3;
    return px[2] << 16 | px[1] << 8 | px[0];
  }

  std::string folder_;
};

}  // namespace gametest
