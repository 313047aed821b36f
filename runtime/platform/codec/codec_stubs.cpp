// Placeholders for native fonts and MP3 decoding until they are built.
#include "platform/platform.h"

namespace tessaril::platform {

std::unique_ptr<NativeFont> CreateNativeFont(const char*, int) { return nullptr; }

bool DecodeMp3(const std::uint8_t*, std::size_t, std::size_t, std::size_t,
               std::vector<std::uint8_t>* pcm) {
  pcm->clear();
  return false;
}

}  // namespace tessaril::platform
