// IMA ADPCM decoding of the continuous 4-bit code stream used by .snd effect files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaril::sound {

// Decodes `count` code bytes (two 4-bit codes each, low nibble first) into 2 * count
// signed 16-bit samples. The decoder starts with predictor 0 and step index 0.
void AdpcmDecode(const std::uint8_t* codes, std::size_t count, std::int16_t* samples);

// The standard 89-entry IMA step table and the index adjustment per 3-bit magnitude,
// shared with the encoder in tools/ so that both sides use the very same numbers.
extern const std::int16_t kAdpcmStepTable[89];
extern const std::int8_t kAdpcmIndexAdjust[8];

}  // namespace tessaril::sound
