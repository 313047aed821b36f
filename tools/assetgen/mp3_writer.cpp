// Wraps libmp3lame to turn the synthesized music into MP3 bytes.
#include "mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kBitrateKbps = 128;
// 0 is best and slowest, 9 fastest; 5 keeps generation quick with good sound.
constexpr int kEncoderQuality = 5;
constexpr int kChunkFrames = 8192;

struct LameCloser {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

std::unique_ptr<lame_global_flags, LameCloser> OpenEncoder() {
  std::unique_ptr<lame_global_flags, LameCloser> flags(lame_init());
  if (!flags) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(flags.get(), kMusicRate);
  lame_set_out_samplerate(flags.get(), kMusicRate);
  lame_set_num_channels(flags.get(), kMusicChannels);
  lame_set_mode(flags.get(), JOINT_STEREO);
  lame_set_VBR(flags.get(), vbr_off);
  lame_set_brate(flags.get(), kBitrateKbps);
  lame_set_quality(flags.get(), kEncoderQuality);
  lame_set_write_id3tag_automatic(flags.get(), 0);
  lame_set_bWriteVbrTag(flags.get(), 1);
  if (lame_init_params(flags.get()) < 0) throw std::runtime_error("lame_init_params failed");
  return flags;
}

void Append(std::vector<std::uint8_t>& out, const std::vector<unsigned char>& buffer, int count) {
  if (count < 0) throw std::runtime_error("MP3 encoding failed");
  out.insert(out.end(), buffer.begin(), buffer.begin() + count);
}

}  // namespace

std::vector<std::uint8_t> EncodeMp3(const std::vector<std::int16_t>& interleaved) {
  auto flags = OpenEncoder();
  std::vector<std::uint8_t> out;
  // Worst case output per call, as the encoder documents it: 1.25 * samples + 7200.
  std::vector<unsigned char> buffer(kChunkFrames * 5 / 4 + 7200);
  const std::size_t frames = interleaved.size() / kMusicChannels;
  for (std::size_t first = 0; first < frames; first += kChunkFrames) {
    const std::size_t count = std::min<std::size_t>(kChunkFrames, frames - first);
    // The encoder takes a non-const pointer but does not write through it.
    auto* pcm = const_cast<short*>(interleaved.data() + first * kMusicChannels);
    const int written = lame_encode_buffer_interleaved(
        flags.get(), pcm, static_cast<int>(count), buffer.data(), static_cast<int>(buffer.size()));
    Append(out, buffer, written);
  }
  Append(out, buffer,
         lame_encode_flush(flags.get(), buffer.data(), static_cast<int>(buffer.size())));
  // The first frame was reserved for the Info tag; fill it in now that the totals are known.
  std::vector<unsigned char> tag(buffer.size());
  const std::size_t tag_size = lame_get_lametag_frame(flags.get(), tag.data(), tag.size());
  if (tag_size > 0 && tag_size <= out.size()) {
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tag_size), out.begin());
  }
  return out;
}

}  // namespace assetgen
