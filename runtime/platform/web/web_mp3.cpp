// MP3 decoding in the page: the browser's decoder, asked for 44100 Hz stereo, so that music
// plays at its true pitch through the 44100 Hz stereo mixer. The decoded PCM is cut at the
// same limit as the desktop's frame-by-frame decoding (never past `maxBytes`).
#include <emscripten/emscripten.h>

#include <cstddef>

#include "platform/platform.h"

// The browser's finished decoding of the bytes (the page decodes every music file of the site
// before the app starts): its length in stereo frames, or -1 when the browser could not decode
// them.
EM_JS(int, PageDecodeMp3, (const void* data, int size),
      { return Module.tessarilPage.decodedMp3(data, size); });
// Writes the first `frames` frames of that decoding to `out` as interleaved 16-bit stereo
// samples, straight into the buffer the runtime keeps them in.
EM_JS(void, PageTakeMp3, (void* out, int frames), { Module.tessarilPage.takeMp3(out, frames); });

namespace tessaril::platform {

namespace {
constexpr std::size_t kStereoFrameBytes = 4;
}

bool DecodeMp3(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
               std::size_t stepBytes, std::vector<std::uint8_t>* pcm) {
  (void)stepBytes;  // the browser decodes the file whole
  pcm->clear();
  if (data == nullptr || size == 0) return true;
  const int frames = PageDecodeMp3(data, static_cast<int>(size));
  if (frames <= 0) return true;  // nothing decodable: an empty sound, as on the desktop
  std::size_t keep = static_cast<std::size_t>(frames) * kStereoFrameBytes;
  if (keep >= maxBytes) keep = (maxBytes - 1) / kStereoFrameBytes * kStereoFrameBytes;
  pcm->resize(keep);
  PageTakeMp3(pcm->data(), static_cast<int>(keep / kStereoFrameBytes));
  return true;
}

}  // namespace tessaril::platform
