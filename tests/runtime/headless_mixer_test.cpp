// The headless mixer's frame sink: a backend that plays the mix aloud (the browser's) must get
// exactly the samples a capture of the same run writes, volume and clipping included.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/mixer/headless_audio.h"

namespace {

using tessaril::platform::CreateHeadlessAudio;

constexpr std::size_t kWavHeaderBytes = 44;

void Collect(const std::int16_t* frames, std::size_t count, void* context) {
  auto* samples = static_cast<std::vector<std::int16_t>*>(context);
  samples->insert(samples->end(), frames, frames + 2 * count);
}

std::vector<std::int16_t> CapturedSamples(const std::filesystem::path& wav) {
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  for (std::size_t i = kWavHeaderBytes; i + 1 < bytes.size(); i += 2) {
    const auto low = static_cast<std::uint8_t>(bytes[i]);
    const auto high = static_cast<std::uint8_t>(bytes[i + 1]);
    samples.push_back(static_cast<std::int16_t>(low | high << 8));
  }
  return samples;
}

struct MixCase {
  const char* name;
  int volume;
  std::int16_t effectSample;  // every sample of both effects
  std::vector<std::uint8_t> music;
};

TEST(HeadlessMixer, TheFrameSinkGetsExactlyWhatTheCaptureWrites) {
  const std::vector<std::uint8_t> loudMusic = {0xFF, 0x7F, 0x00, 0x80, 0x10, 0x00, 0xF0, 0xFF};
  const MixCase cases[] = {
      {"quiet effects at full volume", 100, 1000, {}},
      {"two loud effects and music clip", 100, 30000, loudMusic},
      {"half volume", 50, -12345, loudMusic},
      {"silence", 0, 20000, loudMusic},
  };
  const auto wav = std::filesystem::temp_directory_path() / "tessaril_mixer_sink_test.wav";
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto mixer = CreateHeadlessAudio();
    std::vector<std::int16_t> sunk;
    mixer->SetFrameSink(Collect, &sunk);
    ASSERT_TRUE(mixer->StartCapture(wav.string()));
    mixer->SetVolume(c.volume);
    const std::vector<std::int16_t> effect(300, c.effectSample);
    ASSERT_TRUE(mixer->StartEffect(0, effect.data(), effect.size() * 2, false));
    ASSERT_TRUE(mixer->StartEffect(3, effect.data(), effect.size() * 2, true));
    if (!c.music.empty()) mixer->StartMusic(c.music.data(), c.music.size(), true);
    for (int frame = 0; frame < 5; ++frame) mixer->Advance(33);
    mixer->StopCapture();
    mixer->SetFrameSink(nullptr, nullptr);
    mixer->Advance(33);  // nothing more reaches a removed sink
    const std::vector<std::int16_t> captured = CapturedSamples(wav);
    EXPECT_EQ(sunk.size(), 2u * (5 * 33 * 44100 / 1000));
    EXPECT_EQ(sunk, captured);
  }
  std::filesystem::remove(wav);
}

}  // namespace
