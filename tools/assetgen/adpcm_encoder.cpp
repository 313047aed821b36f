// IMA ADPCM encoding that tracks the decoder's predictor and step index exactly.
#include "adpcm_encoder.h"

#include <algorithm>
#include <cstdlib>

#include "sound/adpcm.h"

namespace assetgen {

namespace {

using tessaril::sound::kAdpcmIndexAdjust;
using tessaril::sound::kAdpcmStepTable;

constexpr int kMaxStepIndex = 88;
constexpr int kCodesPerByte = 2;

struct CoderState {
  int predictor = 0;
  int index = 0;
};

// The predictor the decoder reaches after `code`, computed with the decoder's own arithmetic.
int PredictAfter(const CoderState& s, int code) {
  const int step = kAdpcmStepTable[s.index];
  int diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  const int next = (code & 8) ? s.predictor - diff : s.predictor + diff;
  return std::clamp(next, -32768, 32767);
}

// Picks the code whose decoded value lies nearest the sample, then advances the state
// exactly as the decoder will, so both sides stay in step for the whole stream.
int EncodeSample(CoderState& s, int sample) {
  int best_code = 0;
  int best_error = -1;
  for (int code = 0; code < 16; ++code) {
    const int error = std::abs(PredictAfter(s, code) - sample);
    if (best_error < 0 || error < best_error) {
      best_error = error;
      best_code = code;
    }
  }
  s.predictor = PredictAfter(s, best_code);
  s.index = std::clamp(s.index + kAdpcmIndexAdjust[best_code & 7], 0, kMaxStepIndex);
  return best_code;
}

}  // namespace

AdpcmEncoded AdpcmEncode(const std::vector<std::int16_t>& samples) {
  std::vector<std::int16_t> input = samples;
  if (input.size() % kCodesPerByte != 0) input.push_back(input.back());
  AdpcmEncoded result;
  result.codes.reserve(input.size() / kCodesPerByte);
  result.reconstruction.reserve(input.size());
  CoderState state;
  for (std::size_t i = 0; i < input.size(); i += kCodesPerByte) {
    const int low = EncodeSample(state, input[i]);
    result.reconstruction.push_back(static_cast<std::int16_t>(state.predictor));
    const int high = EncodeSample(state, input[i + 1]);
    result.reconstruction.push_back(static_cast<std::int16_t>(state.predictor));
    result.codes.push_back(static_cast<std::uint8_t>(low | (high << 4)));
  }
  return result;
}

}  // namespace assetgen
