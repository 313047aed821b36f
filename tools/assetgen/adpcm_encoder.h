// IMA ADPCM encoder, the exact mirror of the runtime's .snd decoder.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

struct AdpcmEncoded {
  std::vector<std::uint8_t> codes;           // two 4-bit codes a byte, earlier sample low
  std::vector<std::int16_t> reconstruction;  // what the decoder will produce, sample by sample
};

// Encodes the samples as one continuous code stream starting from predictor 0 and step index
// 0. An odd sample count is padded with a repeat of the last sample so every byte is full.
AdpcmEncoded AdpcmEncode(const std::vector<std::int16_t>& samples);

}  // namespace assetgen
