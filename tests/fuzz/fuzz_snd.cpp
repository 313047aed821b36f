// libFuzzer target: .snd effect files of any content go through the loader's decoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sound/snd_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  const tessaril::sound::SndReader read = [&](std::uint8_t* buffer, std::size_t count) {
    const std::size_t n = count < size - at ? count : size - at;
    if (n > 0) std::memcpy(buffer, data + at, n);
    at += n;
    return n;
  };
  std::vector<std::uint8_t> pcm;
  const tessaril::sound::SndStatus status = tessaril::sound::DecodeSnd(read, &pcm);
  // A good file decodes to four PCM bytes per code byte; anything else leaves nothing.
  if (status == tessaril::sound::SndStatus::kOk) {
    if (size < 8 || pcm.size() != 4 * static_cast<std::size_t>(data[4] | data[5] << 8 |
                                                               data[6] << 16 | data[7] << 24)) {
      std::abort();
    }
  } else if (!pcm.empty()) {
    std::abort();
  }
  return 0;
}
