// MP3 encoding of the music with libmp3lame: 44100 Hz stereo, no ID3 tag.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kMusicRate = 44100;
inline constexpr int kMusicChannels = 2;

// Encodes interleaved left/right 16-bit samples. The stream starts with an Info frame that
// records the encoder delay and padding, so gapless decoders can loop it without a seam.
// Throws std::runtime_error if the encoder fails.
std::vector<std::uint8_t> EncodeMp3(const std::vector<std::int16_t>& interleaved);

}  // namespace assetgen
