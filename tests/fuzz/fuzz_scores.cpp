// libFuzzer target: score files of any content read into the game, whose high-score screen is
// then shown with both of its tables. The input is a two-byte length, that many bytes of
// "Scores.dat", and the rest "MyScore.dat".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "support/png_fixture.h"
#include "tessaril_host.h"

namespace {

constexpr int kScreenLeft = 131;  // the landscape screen's place in the window
constexpr int kScreenTop = 30;
// The main menu's "Highs" button and the high-score screen's two table buttons.
constexpr int kHighsX = 355, kHighsY = 128;
constexpr int kGlobalX = 135, kGlobalY = 98;
constexpr int kLocalX = 255, kLocalY = 98;
constexpr int kPanelFrames = 10;

// The working folder with the generated assets linked in.
const std::string& Folder() {
  static const bool linked = [] {
    std::error_code exists;
    std::filesystem::create_directory_symlink(TESSARIL_ASSETS_DIR,
                                              fuzzfolder::WorkFolder() + "Assets", exists);
    return true;
  }();
  (void)linked;
  return fuzzfolder::WorkFolder();
}

void Tap(int x, int y) {
  HostMouse(1, kScreenLeft + x, kScreenTop + y);
  HostMouse(3, kScreenLeft + x, kScreenTop + y);
  HostRunFrames(kPanelFrames);
}

void Ignore(const char*) {}
void IgnoreBox(const char*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t rest = size - 2;
  const std::size_t scores = std::min<std::size_t>(data[0] << 8 | data[1], rest);
  const std::uint8_t* at = data + 2;
  testapp::WriteBytes(Folder() + "Documents/Scores.dat",
                      std::vector<std::uint8_t>(at, at + scores));
  testapp::WriteBytes(Folder() + "Documents/MyScore.dat",
                      std::vector<std::uint8_t>(at + scores, at + rest));
  HostSetDiagnosticSink(Ignore);
  HostSetMessageBoxSink(IgnoreBox);
  if (HostStartHeadless(Folder().c_str()) == 1) {
    HostRunFrames(1);
    Tap(kHighsX, kHighsY);
    Tap(kLocalX, kLocalY);
    Tap(kGlobalX, kGlobalY);
  }
  HostShutdown();
  return 0;
}
