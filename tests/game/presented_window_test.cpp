// The window is sent only the parts of the application screen that changed from one frame to
// the next. Over whole journeys, a window kept up to date from those parts alone shows, after
// every frame, exactly the picture composed whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "tessaril_host.h"
#include "tools/simulator_tools.h"

namespace gametest {
namespace {

constexpr int kBytesPerPixel = 3;
// At most this share of the screen's pixels is sent over a journey: the belt, the clouds and
// the sprinkles move, the rest stands still.
constexpr double kMostSentShare = 0.5;

// A headless backend that keeps its own copy of the window, changed only by what is sent.
class WindowCopyBackend : public tessaril::platform::Backend {
 public:
  WindowCopyBackend() : inner_(tessaril::platform::CreateHeadlessBackend()) {}
  const char* Name() const override { return "window copy"; }
  std::string ExecutableFolder() override { return inner_->ExecutableFolder(); }
  bool OpenWindow(const char* t, int w, int h) override { return inner_->OpenWindow(t, w, h); }
  void ShowWindow() override {}
  void CloseWindow() override {}
  std::uint32_t Milliseconds() override { return inner_->Milliseconds(); }
  // Time passes only by waiting, so that each frame comes when the loop waits for it.
  void Wait(std::uint32_t ms) override { inner_->AdvanceClock(ms); }
  bool PollEvent(tessaril::platform::Event*) override { return false; }
  void Present(const std::uint8_t* bgr, int stride, int width, int height) override {
    Copy(bgr, stride, width, height, 0, 0, width, height);
    ++wholePresents;
  }
  void PresentArea(const std::uint8_t* bgr, int stride, int width, int height, int x, int y, int w,
                   int h) override {
    Copy(bgr, stride, width, height, x, y, w, h);
    sentPixels += static_cast<long long>(w) * h;
  }
  void SetShape(const tessaril::platform::ShapeRect*, int) override {}
  void BeginWindowDrag() override {}
  void ShowMessageBox(const char*, const char*) override {}
  void DebugOutput(const char* text) override { inner_->DebugOutput(text); }
  tessaril::platform::AudioOutput& Audio() override { return inner_->Audio(); }

  static inline std::vector<std::uint8_t> shown;  // the window, rows packed
  static inline int shownWidth = 0;
  static inline long long sentPixels = 0;
  static inline int wholePresents = 0;

 private:
  static void Copy(const std::uint8_t* bgr, int stride, int width, int height, int x, int y, int w,
                   int h) {
    shownWidth = width;
    shown.resize(static_cast<std::size_t>(width) * height * kBytesPerPixel);
    const std::size_t bytes = static_cast<std::size_t>(w) * kBytesPerPixel;
    for (int row = y; row < y + h; ++row) {
      std::memcpy(shown.data() + (static_cast<std::size_t>(row) * width + x) * kBytesPerPixel,
                  bgr + static_cast<std::size_t>(row) * stride + x * kBytesPerPixel, bytes);
    }
  }

  std::unique_ptr<tessaril::platform::HeadlessBackend> inner_;
};

// The first row at which the kept copy differs from the window as composed; -1 when none.
int FirstDifferingRow() {
  int width = 0, height = 0, stride = 0;
  const unsigned char* window = HostWindow(&width, &height, &stride);
  if (window == nullptr || width != WindowCopyBackend::shownWidth) return 0;
  const std::size_t bytes = static_cast<std::size_t>(width) * kBytesPerPixel;
  for (int y = 0; y < height; ++y) {
    if (std::memcmp(WindowCopyBackend::shown.data() + bytes * y,
                    window + static_cast<std::size_t>(y) * stride, bytes) != 0) {
      return y;
    }
  }
  return -1;
}

class PresentedWindowTest : public GameFixture {};

TEST_F(PresentedWindowTest, PartsSentEachFrameAddUpToTheWholePicture) {
  const char* const journeys[] = {"level_to_next_and_quit", "pause_and_panels", "new_high_score"};
  for (const char* journey : journeys) {
    SCOPED_TRACE(journey);
    std::filesystem::remove_all(folder_ + "Documents");
    WindowCopyBackend::shown.clear();
    WindowCopyBackend::sentPixels = 0;
    WindowCopyBackend::wholePresents = 0;
    tessaril::InstallSimulatorTools();
    ASSERT_TRUE(tessaril::StartRuntime(std::make_unique<WindowCopyBackend>(), folder_));
    const std::string journal =
        std::string(TESSARIL_SOURCE_DIR) + "/tests/journeys/" + journey + ".journal";
    ASSERT_EQ(HostReplayJournal(journal.c_str()), 1) << HostJournalError();
    const int last = HostJournalLastFrame() + 1;
    for (int frame = 1; frame <= last && HostRunning(); ++frame) {
      HostRunWindowLoop(frame);
      const int row = FirstDifferingRow();
      ASSERT_EQ(row, -1) << "the window shows another picture after frame " << frame;
    }
    int width = 0, height = 0;
    ASSERT_NE(HostScreen(&width, &height, nullptr), nullptr);
    const double share = static_cast<double>(WindowCopyBackend::sentPixels) /
                         (static_cast<double>(width) * height * last);
    EXPECT_LT(share, kMostSentShare) << "whole presents: " << WindowCopyBackend::wholePresents;
    std::cout << journey << ": " << last << " frames, " << share * 100
              << "% of the screen's pixels sent\n";
    HostShutdown();
  }
}

}  // namespace
}  // namespace gametest
