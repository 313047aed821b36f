// MP3 decoding in the page: the browser's decoder, asked for 44100 Hz stereo, so that music
// plays at its true pitch through the 44100 Hz stereo mixer. The browser decodes beside the
// frames: the runtime hands the bytes over when it adds the music and takes the samples once
// they are there. The decoded PCM is cut at the same limit as the desktop's frame-by-frame
// decoding (never past `maxBytes`).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/platform.h"

// Starts (or finds) the browser's decoding of the bytes; returns its ticket.
EM_JS(int, PageStartMp3, (const void* data, int size),
      { return Module.tessarilPage.startMp3(data, size); });
// The ticket's decoding: its length in stereo frames once finished, kPageMp3Failed when the
// browser could not decode the bytes, kPageMp3UnderWay while it decodes.
EM_JS(int, PageDecodedMp3, (int ticket), { return Module.tessarilPage.decodedMp3(ticket); });
// The buffer (see tessaril_web_mp3_buffer) holding the decoding last asked about; *last is 1
// when no other ticket waits for it.
EM_JS(int, PageDecodedMp3Buffer, (int* last),
      { return Module.tessarilPage.decodedMp3Buffer(last); });

namespace {
constexpr std::size_t kStereoFrameBytes = 4;
constexpr int kPageMp3UnderWay = -2;
// The page's finished decodings as interleaved 16-bit stereo samples, by the number the page
// was given for each; a buffer is emptied when the runtime takes it.
std::vector<std::vector<std::uint8_t>> g_decodings;
}  // namespace

// A buffer for a decoding of `frames` stereo frames, its memory set aside but not yet touched;
// returns its number.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaril_web_mp3_buffer(int frames) {
  g_decodings.emplace_back().reserve(static_cast<std::size_t>(frames) * kStereoFrameBytes);
  return static_cast<int>(g_decodings.size()) - 1;
}

// Lengthens buffer `id` to `frames` frames (never past what was set aside, so it stays where it
// is); returns where its samples start.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* tessaril_web_mp3_extend(int id, int frames) {
  std::vector<std::uint8_t>& samples = g_decodings[static_cast<std::size_t>(id)];
  samples.resize(
      std::min(samples.capacity(), static_cast<std::size_t>(frames) * kStereoFrameBytes));
  return samples.data();
}

namespace tessaril::platform {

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
  int last = 0;
  std::vector<std::uint8_t>& samples =
      g_decodings[static_cast<std::size_t>(PageDecodedMp3Buffer(&last))];
  keep = std::min(keep, samples.size());
  if (last == 0) {
    pcm->assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(keep));
    return true;
  }
  // The runtime keeps the buffer itself: no copy and no fresh memory inside the frame.
  pcm->swap(samples);
  pcm->resize(keep);
  std::vector<std::uint8_t>().swap(samples);
  return true;
}

}  // namespace tessaril::platform
