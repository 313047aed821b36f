// IMA ADPCM decoder for .snd effect files: one predictor and step index for the whole stream.
#include "sound/adpcm.h"

#include <algorithm>

namespace tessaril::sound {

// Expands packed 4-bit codes into 16-bit samples, each code moving a running prediction by a
// fraction of the current step. AdpcmDecode owns that state and hands it to DecodeNibble code by
// code, so decoding must run in stream order from the first byte. The two tables give the step
// size and how it changes.
const std::int16_t kAdpcmStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

const std::int8_t kAdpcmIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

namespace {

constexpr int kMaxStepIndex = 88;

struct AdpcmState {
  int predictor = 0;
  int index = 0;
};

std::int16_t DecodeNibble(AdpcmState& s, int code) {
  const int step = kAdpcmStepTable[s.index];
  // The eighth is added for every code, so even magnitude 0 can move the prediction. From the
  // start state, code 7 gives 0 + 7 + 3 + 1 = 11, and the index rises to 8, where the step is 16.
  int diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  s.predictor = (code & 8) ? s.predictor - diff : s.predictor + diff;
  s.predictor = std::clamp(s.predictor, -32768, 32767);
  // The clamp keeps the next table lookup within its 89 entries.
  s.index = std::clamp(s.index + kAdpcmIndexAdjust[code & 7], 0, kMaxStepIndex);
  return static_cast<std::int16_t>(s.predictor);
}

}  // namespace

void AdpcmDecode(const std::uint8_t* codes, std::size_t count, std::int16_t* samples) {
  AdpcmState state;
  for (std::size_t i = 0; i < count; ++i) {
    samples[2 * i] = DecodeNibble(state, codes[i] & 0x0F);
    samples[2 * i + 1] = DecodeNibble(state, codes[i] >> 4);
  }
}

}  // namespace tessaril::sound
