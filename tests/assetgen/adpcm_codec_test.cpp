// The ADPCM encoder against the runtime's decoder, and the .snd file layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "adpcm_encoder.h"
#include "snd_writer.h"
#include "sound/adpcm.h"
#include "synth.h"

namespace assetgen {
namespace {

// Tests the encoder and the sound file builder by passing their output through the runtime's own
// decoder. Decode unpacks two samples from each byte, and the signal makers below supply inputs
// from silence to full-scale jumps. The tests go from fixed decoder values, through encoding and
// back, to the bytes of a finished file.
std::vector<std::int16_t> Decode(const std::vector<std::uint8_t>& codes) {
  std::vector<std::int16_t> samples(codes.size() * 2);
  tessaril::sound::AdpcmDecode(codes.data(), codes.size(), samples.data());
  return samples;
}

TEST(AdpcmDecoder, KnownFirstSamples) {
  // Code 7 then code 0: 11, then 13.
  EXPECT_EQ(Decode({0x07}), (std::vector<std::int16_t>{11, 13}));
  // A lone sign bit adds step >> 3 = 0 and keeps the index clamped at 0: the next code 7
  // therefore still uses step 7.
  EXPECT_EQ(Decode({0x78}), (std::vector<std::int16_t>{0, 11}));
}

// The amplitude is a share of full scale, so 0.25 peaks near 8192. The rate is 22050 samples a
// second.
std::vector<std::int16_t> Sine(double freq, double amplitude, int count) {
  std::vector<std::int16_t> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<std::int16_t>(
        std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * freq * i / 22050))));
  }
  return out;
}

// The fixed seed gives the same noise in each run, so a failure can be repeated.
std::vector<std::int16_t> Noise(int count) {
  Rng rng(7);
  std::vector<std::int16_t> out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::int16_t>(rng.Next() * 32000));
  return out;
}

// Holds each extreme for 20 samples and then jumps by 65535, the widest step 16-bit samples allow.
std::vector<std::int16_t> Extremes(int count) {
  std::vector<std::int16_t> out;
  for (int i = 0; i < count; ++i) out.push_back(i % 40 < 20 ? 32767 : -32768);
  return out;
}

struct RoundTripCase {
  const char* name;
  std::vector<std::int16_t> input;
  int max_error_after_settling;  // largest error allowed after the first 50 samples
};

TEST(AdpcmEncoder, DecoderReproducesTheEncodersReconstruction) {
  const std::vector<RoundTripCase> cases = {
      {"silence", std::vector<std::int16_t>(1000, 0), 0},
      {"quiet sine", Sine(440, 0.25, 4000), 600},
      {"loud low sine", Sine(110, 0.9, 4000), 800},
      {"odd length", Sine(1000, 0.2, 1001), 1500},
      {"full-scale square", Extremes(2000), 32767 * 2},
      {"white noise", Noise(3000), 65535},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AdpcmEncoded encoded = AdpcmEncode(c.input);
    // Two codes share a byte and an odd count is rounded up: 1001 samples give 501 bytes, which
    // decode to 1002 samples.
    ASSERT_EQ(encoded.codes.size(), (c.input.size() + 1) / 2);
    const std::vector<std::int16_t> decoded = Decode(encoded.codes);
    ASSERT_EQ(decoded, encoded.reconstruction);
    int worst = 0;
    // Ends at the input's length, which leaves out the padding sample of an odd input.
    for (std::size_t i = 50; i < c.input.size(); ++i) {
      worst = std::max(worst, std::abs(decoded[i] - c.input[i]));
    }
    // Two 16-bit samples differ by at most 65535, so for white noise the real check is the exact
    // match above.
    EXPECT_LE(worst, c.max_error_after_settling);
  }
}

TEST(SndFile, HeaderAndCodes) {
  const std::vector<std::int16_t> pcm = Sine(500, 0.25, 301);
  const std::vector<std::uint8_t> file = BuildSndFile(pcm);
  // 301 samples round up to 302, which makes 151 bytes of codes. The header repeats that 151 with
  // its low byte first.
  ASSERT_EQ(file.size(), kSndHeaderBytes + 151);
  EXPECT_EQ((std::vector<std::uint8_t>(file.begin(), file.begin() + 8)),
            (std::vector<std::uint8_t>{1, 0, 0, 0, 151, 0, 0, 0}));
  const std::vector<std::uint8_t> codes(file.begin() + 8, file.end());
  EXPECT_EQ(codes, AdpcmEncode(pcm).codes);
}

TEST(SndFile, EmptySoundHasHeaderOnly) {
  EXPECT_EQ(BuildSndFile({}), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace assetgen
