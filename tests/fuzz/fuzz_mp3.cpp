// libFuzzer target: MP3 data of any content through the whole-file decoder, with the music
// loader's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace {
constexpr std::size_t kMaxPcmBytes = 50000000;
constexpr std::size_t kStepBytes = 8192;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> pcm;
  if (!tessaril::platform::DecodeMp3(data, size, kMaxPcmBytes, kStepBytes, &pcm)) return 0;
  if (pcm.size() > kMaxPcmBytes || pcm.size() % 2 != 0) std::abort();
  return 0;
}
