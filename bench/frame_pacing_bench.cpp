// Frame pacing of the game in its real window: every call of the game's frame routine is
// stamped (the link wraps AppFrame), and after the run the mean frame period and the lateness
// of each frame against the 33 ms grid are printed. Run it under an X server (bench/window.sh).
// Usage: frame_pacing_bench [FRAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tessaril_host.h"

// The game's frame routine under its linker name (AppFrame has C++ linkage), and its wrapper.
extern "C" void __real__Z8AppFramev(void);

namespace {

constexpr int kWarmUpFrames = 20;
constexpr double kPeriodMs = 33.0;
std::vector<double> g_stamps;

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

extern "C" void __wrap__Z8AppFramev(void) {
  g_stamps.push_back(NowMs());
  __real__Z8AppFramev();
}

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  g_stamps.reserve(static_cast<std::size_t>(frames + kWarmUpFrames));
  const int status = HostRunWindowed(frames + kWarmUpFrames, nullptr);
  if (status != 0 || static_cast<int>(g_stamps.size()) < frames + kWarmUpFrames) {
    std::fprintf(stderr, "frame_pacing_bench: the window did not run its frames\n");
    return 1;
  }
  const std::vector<double> t(g_stamps.begin() + kWarmUpFrames, g_stamps.end());
  const double mean = (t.back() - t.front()) / static_cast<double>(t.size() - 1);
  // Lateness against the grid the frame clock keeps: frame n is due a whole number of periods
  // after the earliest-running frame.
  double base = t[0];
  for (std::size_t n = 0; n < t.size(); ++n) base = std::min(base, t[n] - kPeriodMs * n);
  std::vector<double> late;
  for (std::size_t n = 0; n < t.size(); ++n) late.push_back(t[n] - kPeriodMs * n - base);
  std::sort(late.begin(), late.end());
  const double p99 = late[late.size() * 99 / 100];
  std::printf(
      "frames: %zu\nmean period: %.2f ms\nlateness p50: %.2f ms, p99: %.2f ms, max: %.2f ms\n",
      t.size(), mean, late[late.size() / 2], p99, late.back());
  return 0;
}
