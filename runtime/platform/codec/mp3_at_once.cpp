// Decoding music beside the frames, for platforms whose DecodeMp3 decodes a whole file at once
// (mpg123 on Linux, the system's codec on Windows): no decoding is ever left for later.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tessaril::platform {

int StartMp3Decoding(const std::uint8_t* data, std::size_t size) {
  (void)data;
  (void)size;
  return 0;
}

bool TakeDecodedMp3(int ticket, std::size_t maxBytes, std::vector<std::uint8_t>* pcm) {
  (void)ticket;
  (void)maxBytes;
  pcm->clear();
  return true;
}

}  // namespace tessaril::platform
