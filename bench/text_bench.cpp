// Text costs: a frame with the game's load of native texts, and typing into an edit field whose
// tail is measured again after every key.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tessaril.h"
#include "tessaril_host.h"

namespace {

constexpr int kHudTexts = 12;
constexpr int kScoreRows = 7;
constexpr int kScoreColumns = 3;
constexpr int kTypedKeys = 95;
constexpr int kBackspace = 8;

std::function<void()> g_start;

std::string Folder() {
  const auto folder = std::filesystem::temp_directory_path() / "tessaril-text-bench";
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

void NoDiagnostics(const char*) {}

// The HUD and a high-score table, in the game's fonts, redrawn every frame.
void BM_FrameWithGameTexts(benchmark::State& state) {
  g_start = [] {
    LandscapeSet();
    const int fonts[] = {
        FontAdd("Verdana", "Bold", 18, 0xFFFFFF), FontAdd("Verdana", "Bold", 30, 0x000000),
        FontAdd("Times", "Regular", 12, 0x000000), FontAdd("Verdana", "Regular", 14, 0x000000),
        FontAdd("Verdana", "Regular", 18, 0xFFFFFF)};
    for (int i = 0; i < kHudTexts; ++i)
      TextAdd(10 + i * 35, 5 + (i % 3) * 30, "12500", fonts[i % 5]);
    for (int r = 0; r < kScoreRows; ++r) {
      for (int c = 0; c < kScoreColumns; ++c) {
        TextAdd(60 + c * 120, 100 + r * 28, "Player Name 99", fonts[3]);
      }
    }
  };
  HostSetDiagnosticSink(NoDiagnostics);
  HostStartHeadless(Folder().c_str());
  for (auto _ : state) HostRunFrames(1);
  HostShutdown();
}
BENCHMARK(BM_FrameWithGameTexts)->Unit(benchmark::kMicrosecond);

// Types 95 narrow characters into a 200-pixel field and deletes them again.
void BM_TypeAndEraseFullField(benchmark::State& state) {
  static int field = 0;
  g_start = [] {
    LandscapeSet();
    field = EditAdd(110, 104, 200);
  };
  HostSetDiagnosticSink(NoDiagnostics);
  HostStartHeadless(Folder().c_str());
  EditSetFocus(field, 1);
  for (auto _ : state) {
    for (int i = 0; i < kTypedKeys; ++i) HostChar('i', 0);
    for (int i = 0; i < kTypedKeys; ++i) HostChar(kBackspace, 0);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kTypedKeys);
  HostShutdown();
}
BENCHMARK(BM_TypeAndEraseFullField)->Unit(benchmark::kMicrosecond);

}  // namespace

void AppStart(void) {
  if (g_start) g_start();
}
void AppFrame(void) {}
void AppExit(void) {}

BENCHMARK_MAIN();
