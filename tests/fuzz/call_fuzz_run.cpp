// The call fuzzer as a plain program: a seed and a call count, for long runs and their figures.
//
//   call_fuzz_run SEED CALLS [EVERY]   runs CALLS calls from SEED and prints what it did; with
//                                     EVERY, also the memory after every EVERY calls
#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define CALL_FUZZ_HEAP_FIGURE 1
#endif
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "call_driver.h"
#include "call_input.h"
#include "tessaril_host.h"

namespace {

// Peak resident memory of the process so far, in kilobytes.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Resident memory of the process now, in kilobytes.
long ResidentKilobytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the program holds on the heap now (known under AddressSanitizer), or -1.
long HeapKilobytes() {
#ifdef CALL_FUZZ_HEAP_FIGURE
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return -1;
#endif
}

void Add(callfuzz::RunFigures* total, const callfuzz::RunFigures& part) {
  total->calls += part.calls;
  total->frames += part.frames;
  total->inputs += part.inputs;
  total->restarts += part.restarts;
  total->diagnostics += part.diagnostics;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s SEED CALLS [EVERY]\n", argv[0]);
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const long calls = std::strtol(argv[2], nullptr, 10);
  const long every = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 0;
  callfuzz::SeededInput input(seed);
  callfuzz::RunFigures figures;
  if (every <= 0) {
    figures = callfuzz::Run(input, calls, true);
  } else {
    // In parts, the runtime running on from part to part; the memory after each.
    while (figures.calls < calls && !input.Done()) {
      const long part = std::min(every, calls - figures.calls);
      Add(&figures, callfuzz::Run(input, part, figures.calls == 0));
      std::printf("after %ld calls: resident %ld MB, peak %ld MB, heap %ld MB\n", figures.calls,
                  ResidentKilobytes() / 1024, PeakKilobytes() / 1024, HeapKilobytes() / 1024);
      std::fflush(stdout);
    }
  }
  HostShutdown();
  std::printf(
      "seed %llu: %ld calls, %ld frames, %ld inputs, %ld starts, %ld diagnostics, "
      "peak memory %ld MB\n",
      static_cast<unsigned long long>(seed), figures.calls, figures.frames, figures.inputs,
      figures.restarts, figures.diagnostics, PeakKilobytes() / 1024);
  return 0;
}
