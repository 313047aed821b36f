// The two music loops, synthesized at 44100 Hz stereo: a calm menu tune and a livelier play tune.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Interleaved left/right 16-bit samples whose end joins their start without a seam.
std::vector<std::int16_t> MakeMenuMusic();
std::vector<std::int16_t> MakePlayMusic();

}  // namespace assetgen
