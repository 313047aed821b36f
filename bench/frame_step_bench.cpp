// One whole frame of the game (its logic, its sounds' mixing and the screen's composition), as
// the headless host runs it: the journal is replayed up to the frame before, then that frame
// alone is timed. The web figures put it beside the same frame run in the browser's page.
//
// Usage: frame_step_bench FOLDER JOURNAL FRAME [COUNT]   (prints the time of COUNT frames from
// FRAME on, 1 unless given, in microseconds, and with a COUNT their time per frame)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tessaril_host.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FOLDER JOURNAL FRAME\n", argv[0]);
    return 2;
  }
  const int frame = std::atoi(argv[3]);
  const int count = argc > 4 ? std::atoi(argv[4]) : 1;
  if (frame < 1 || count < 1) {
    std::fprintf(stderr, "frame_step_bench: the frame must be 1 or later, the count at least 1\n");
    return 2;
  }
  if (!HostReplayJournal(argv[2])) {
    std::fprintf(stderr, "frame_step_bench: %s\n", HostJournalError());
    return 2;
  }
  if (!HostStartHeadless(argv[1])) return 1;
  HostRunFrames(frame - 1);
  const auto start = std::chrono::steady_clock::now();
  HostRunFrames(count);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  if (argc > 4) {
    std::printf("frames %d to %d: %.0f us, %.2f us a frame\n", frame, HostFrameCount(),
                spent.count(), spent.count() / count);
  } else {
    std::printf("frame %d: %.0f us\n", HostFrameCount(), spent.count());
  }
  HostShutdown();
  return 0;
}
