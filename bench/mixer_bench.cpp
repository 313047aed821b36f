// The shared software mixer under a busy round's load: looping music and four effects restarted
// every few frames, with a sink that keeps the mix as a backend that plays it aloud does.
//
// Usage: mixer_bench   (prints the least time of several runs, in microseconds per 33 ms frame)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/mixer/headless_audio.h"

namespace {

using tessaril::platform::CreateHeadlessAudio;
using tessaril::platform::HeadlessAudio;

constexpr std::uint32_t kFrameMs = 33;
constexpr int kFramesPerRun = 3000;
constexpr int kRuns = 5;
constexpr int kEffects = 4;
constexpr int kRestartEvery = 3;                   // frames between two effect starts
constexpr std::size_t kEffectSamples = 22050 / 3;  // a third of a second at 22050 Hz
constexpr std::size_t kMusicFrames = 44100 * 10;   // ten seconds of stereo music
constexpr std::size_t kKeptSamples = 44100 * 2;    // the sink keeps one second, as a ring

// Deterministic noise, so every run mixes the same sums.
std::vector<std::int16_t> Noise(std::size_t count, std::uint32_t seed) {
  std::vector<std::int16_t> samples(count);
  for (std::int16_t& sample : samples) {
    seed = seed * 1664525u + 1013904223u;
    sample = static_cast<std::int16_t>(seed >> 17);  // half range: the sums clip sometimes
  }
  return samples;
}

struct Kept {
  std::vector<std::int16_t> samples = std::vector<std::int16_t>(kKeptSamples);
  std::size_t at = 0;
};

// Copies the block into the ring in at most two pieces, as the browser's ring does.
void Keep(const std::int16_t* frames, std::size_t count, void* context) {
  auto* kept = static_cast<Kept*>(context);
  const std::size_t samples = count * 2;
  const std::size_t first = std::min(samples, kKeptSamples - kept->at);
  std::copy_n(frames, first, kept->samples.begin() + static_cast<std::ptrdiff_t>(kept->at));
  std::copy_n(frames + first, samples - first, kept->samples.begin());
  kept->at = (kept->at + samples) % kKeptSamples;
}

double RunMicroseconds(const std::vector<std::int16_t>& music,
                       const std::vector<std::vector<std::int16_t>>& effects, Kept* kept) {
  auto mixer = CreateHeadlessAudio();
  mixer->SetFrameSink(Keep, kept);
  mixer->StartMusic(reinterpret_cast<const std::uint8_t*>(music.data()),
                    music.size() * sizeof(std::int16_t), true);
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFramesPerRun; ++frame) {
    if (frame % kRestartEvery == 0) {
      const int effect = frame / kRestartEvery % kEffects;
      const std::vector<std::int16_t>& pcm = effects[effect];
      mixer->StartEffect(effect, pcm.data(), pcm.size() * sizeof(std::int16_t), false);
    }
    mixer->Advance(kFrameMs);
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count();
}

}  // namespace

int main() {
  const std::vector<std::int16_t> music = Noise(kMusicFrames * 2, 1);
  std::vector<std::vector<std::int16_t>> effects;
  for (int e = 0; e < kEffects; ++e) effects.push_back(Noise(kEffectSamples, 10 + e));
  Kept kept;
  double least = RunMicroseconds(music, effects, &kept);
  for (int run = 1; run < kRuns; ++run) {
    least = std::min(least, RunMicroseconds(music, effects, &kept));
  }
  std::printf("mixer: %.2f us per %u ms frame (music and %d effects, least of %d runs)\n",
              least / kFramesPerRun, kFrameMs, kEffects, kRuns);
  // The mix reaches the output, so none of it is optimised away.
  std::printf("(last kept sample %d)\n", kept.samples[(kept.at + kKeptSamples - 1) % kKeptSamples]);
  return 0;
}
