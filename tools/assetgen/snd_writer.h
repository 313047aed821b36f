// The .snd effect file: an 8-byte header (format 1, code count) and the ADPCM code bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr std::int32_t kSndFormat = 1;
inline constexpr std::size_t kSndHeaderBytes = 8;

// The bytes of a .snd file holding the given PCM (one channel, played at 22050 Hz).
std::vector<std::uint8_t> BuildSndFile(const std::vector<std::int16_t>& pcm);

}  // namespace assetgen
