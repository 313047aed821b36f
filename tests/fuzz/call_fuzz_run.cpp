// The call fuzzer as a plain program: a seed and a call count, for long runs and their figures.
//
//   call_fuzz_run SEED CALLS    runs CALLS calls from SEED and prints what it did
#include <sys/resource.h>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SEED CALLS\n", argv[0]);
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const long calls = std::strtol(argv[2], nullptr, 10);
  callfuzz::SeededInput input(seed);
  const callfuzz::RunFigures figures = callfuzz::Run(input, calls, true);
  HostShutdown();
  std::printf(
      "seed %llu: %ld calls, %ld frames, %ld inputs, %ld starts, %ld diagnostics, "
      "peak memory %ld MB\n",
      static_cast<unsigned long long>(seed), figures.calls, figures.frames, figures.inputs,
      figures.restarts, figures.diagnostics, PeakKilobytes() / 1024);
  return 0;
}
