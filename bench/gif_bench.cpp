// GIF recording's cost per frame: a round of the game (the level journey's frames 380 to 665,
// replayed headless) added to a GifWriter, and the same round's first frame alone, which is
// quantised whole. A recording in the window keeps up while a frame costs well under 33 ms.
// CPU time is the whole process's, so that work a library does on threads of its own counts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gif_writer.h"
#include "tessaril_host.h"

namespace {

constexpr int kFirst = 380;
constexpr int kLast = 665;

struct Frames {
  int width = 0, height = 0, stride = 0;
  std::vector<std::vector<std::uint8_t>> pictures;
};

// The round's screens, replayed once for all benchmarks.
const Frames& Round() {
  static const Frames frames = [] {
    Frames f;
    const auto folder = std::filesystem::temp_directory_path() / "tessaril-gif-bench";
    std::filesystem::create_directories(folder);
    std::error_code ignored;
    std::filesystem::create_directory_symlink(TESSARIL_ASSETS_DIR, folder / "Assets", ignored);
    HostReplayJournal(TESSARIL_SOURCE_DIR "/tests/journeys/level_to_next_and_quit.journal");
    if (HostStartHeadless(folder.string().c_str()) == 0) return f;
    HostRunFrames(kFirst);
    for (int n = kFirst; n <= kLast; ++n) {
      const unsigned char* p = HostScreen(&f.width, &f.height, &f.stride);
      f.pictures.emplace_back(p, p + static_cast<std::size_t>(f.stride) * f.height);
      HostRunFrames(1);
    }
    HostShutdown();
    return f;
  }();
  return frames;
}

std::string OutPath() {
  return (std::filesystem::temp_directory_path() / "tessaril-gif-bench" / "round.gif").string();
}

void BM_RecordRound(benchmark::State& state) {
  const Frames& f = Round();
  for (auto _ : state) {
    tessaril::platform::GifWriter writer;
    writer.Open(OutPath(), f.width, f.height);
    for (const auto& p : f.pictures) writer.AddFrame(p.data(), f.stride);
    writer.Close();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(f.pictures.size()));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(OutPath()));
}
BENCHMARK(BM_RecordRound)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FirstFrame(benchmark::State& state) {
  const Frames& f = Round();
  for (auto _ : state) {
    tessaril::platform::GifWriter writer;
    writer.Open(OutPath(), f.width, f.height);
    writer.AddFrame(f.pictures.front().data(), f.stride);
    writer.Close();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
