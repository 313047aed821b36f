// MP3 decoding in the page: the browser's decoder, asked for 44100 Hz stereo, so that music
// plays at its true pitch through the 44100 Hz stereo mixer. The browser decodes beside the
// frames: the runtime hands the bytes over when it adds the music and takes the samples once
// they are there. The decoded PCM is cut at the same limit as the desktop's frame-by-frame
// decoding (never past `maxBytes`).
#include <emscripten/emscripten.h>

#include <cstddef>

#include "platform/platform.h"

// Starts (or finds) the browser's decoding of the bytes; returns its ticket.
EM_JS(int, PageStartMp3, (const void* data, int size),
      { return Module.tessarilPage.startMp3(data, size); });
// The ticket's decoding: its length in stereo frames once finished, kPageMp3Failed when the
// browser could not decode the bytes, kPageMp3UnderWay while it decodes.
EM_JS(int, PageDecodedMp3, (int ticket), { return Module.tessarilPage.decodedMp3(ticket); });
// Writes the first `frames` frames of the decoding last asked about to `out` as interleaved
// 16-bit stereo samples, straight into the buffer the runtime keeps them in.
EM_JS(void, PageTakeMp3, (void* out, int frames), { Module.tessarilPage.takeMp3(out, frames); });

namespace tessaril::platform {

namespace {
constexpr std::size_t kStereoFrameBytes = 4;
constexpr int kPageMp3UnderWay = -2;
}  // namespace

bool DecodeMp3(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
               std::size_t stepBytes, std::vector<std::uint8_t>* pcm) {
  // Every decoding here runs beside the frames (StartMp3Decoding); only bytes that are not
  // there come this way, and make an empty sound as on the desktop.
  (void)data;
  (void)size;
  (void)maxBytes;
  (void)stepBytes;
  pcm->clear();
  return true;
}

int StartMp3Decoding(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) return 0;
  return PageStartMp3(data, static_cast<int>(size));
}

bool TakeDecodedMp3(int ticket, std::size_t maxBytes, std::vector<std::uint8_t>* pcm) {
  const int frames = PageDecodedMp3(ticket);
  if (frames == kPageMp3UnderWay) return false;
  pcm->clear();
  if (frames <= 0) return true;  // nothing decodable: an empty sound, as on the desktop
  std::size_t keep = static_cast<std::size_t>(frames) * kStereoFrameBytes;
  if (keep >= maxBytes) keep = (maxBytes - 1) / kStereoFrameBytes * kStereoFrameBytes;
  pcm->resize(keep);
  PageTakeMp3(pcm->data(), static_cast<int>(keep / kStereoFrameBytes));
  return true;
}

}  // namespace tessaril::platform
