// MP3 decoding in the page: the browser's decoder, asked for 44100 Hz stereo, so that music
// plays at its true pitch through the 44100 Hz stereo mixer. The decoded PCM is cut at the
// same limit as the desktop's frame-by-frame decoding (never past `maxBytes`).
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/platform.h"

// Decodes the bytes; returns a malloc'd buffer of interleaved 16-bit stereo samples and its
// size in *bytes, or 0 when the browser cannot decode them.
EM_ASYNC_JS(void*, PageDecodeMp3, (const void* data, int size, int* bytes),
            { return await Module.tessarilPage.decodeMp3(data, size, bytes); });

namespace tessaril::platform {

namespace {
constexpr std::size_t kStereoFrameBytes = 4;
}

bool DecodeMp3(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
               std::size_t stepBytes, std::vector<std::uint8_t>* pcm) {
  (void)stepBytes;  // the browser decodes the file whole
  pcm->clear();
  if (data == nullptr || size == 0) return true;
  int bytes = 0;
  auto* decoded = static_cast<std::uint8_t*>(PageDecodeMp3(data, static_cast<int>(size), &bytes));
  if (decoded == nullptr) return true;  // nothing decodable: an empty sound, as on the desktop
  std::size_t keep = static_cast<std::size_t>(bytes);
  if (keep >= maxBytes) keep = (maxBytes - 1) / kStereoFrameBytes * kStereoFrameBytes;
  pcm->assign(decoded, decoded + keep);
  std::free(decoded);
  return true;
}

}  // namespace tessaril::platform
