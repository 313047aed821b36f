// Placeholder for MP3 decoding until the decoder is built.
#include "platform/platform.h"

namespace tessaril::platform {
bool DecodeMp3(const std::uint8_t*, std::size_t, std::size_t, std::size_t,
               std::vector<std::uint8_t>* pcm) {
  pcm->clear();
  return false;
}
}  // namespace tessaril::platform
