// The headless mixer's frame sink: a backend that plays the mix aloud (the browser's) must get
// exactly the samples a capture of the same run writes, volume and clipping included; and the
// block mixer must give, sample for sample, what mixing one frame at a time gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/mixer/headless_audio.h"

namespace {

using tessaril::platform::CreateHeadlessAudio;

// Plays scripted sounds through the headless mixer and collects its output twice, from the frame
// sink and from the captured WAV file. One test compares those two with each other; the other also
// compares them with FrameByFrameMixer, a small reference driven by the same steps. Time moves
// only through Advance, which turns milliseconds into whole stereo frames at 44100 Hz. Sink and
// capture are attached before the first Advance, and StopCapture comes before the file is read
// back, so both hold the whole run.
constexpr std::size_t kWavHeaderBytes = 44;

// The sink counts stereo frames, not samples, hence twice count values behind the pointer.
// Appending makes the result independent of how the mixer splits its output into calls. The
// context must be the vector handed to SetFrameSink, since the cast cannot check it.
void Collect(const std::int16_t* frames, std::size_t count, void* context) {
  auto* samples = static_cast<std::vector<std::int16_t>*>(context);
  samples->insert(samples->end(), frames, frames + 2 * count);
}

std::vector<std::int16_t> CapturedSamples(const std::filesystem::path& wav) {
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  // A file that is missing or no longer than its header gives an empty vector, and the i + 1 bound
  // drops an odd last byte.
  for (std::size_t i = kWavHeaderBytes; i + 1 < bytes.size(); i += 2) {
    const auto low = static_cast<std::uint8_t>(bytes[i]);
    const auto high = static_cast<std::uint8_t>(bytes[i + 1]);
    // WAV samples are stored low byte first. Both halves pass through uint8_t so that a set top
    // bit is not extended over the other byte: 0xFE, 0xFF become 0xFFFE, which as a 16-bit signed
    // value is -2.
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
    // At 22050 Hz these 300 samples last 600 output frames. The one-shot on channel 0 therefore
    // ends inside the first 33 ms Advance (1455 frames), while the loop on channel 3 goes on, so
    // the run holds sums with two effects and with one.
    const std::vector<std::int16_t> effect(300, c.effectSample);
    ASSERT_TRUE(mixer->StartEffect(0, effect.data(), effect.size() * 2, false));
    ASSERT_TRUE(mixer->StartEffect(3, effect.data(), effect.size() * 2, true));
    if (!c.music.empty()) mixer->StartMusic(c.music.data(), c.music.size(), true);
    for (int frame = 0; frame < 5; ++frame) mixer->Advance(33);
    mixer->StopCapture();
    mixer->SetFrameSink(nullptr, nullptr);
    mixer->Advance(33);  // nothing more reaches a removed sink
    const std::vector<std::int16_t> captured = CapturedSamples(wav);
    // 165 ms make 7276.5 frames, of which 7276 are complete, or 14552 samples. Rounding each 33 ms
    // call down by itself would give only 5 x 1455 = 7275, so the mixer has to carry the fraction
    // from call to call. The size also shows that the Advance after the sink's removal added
    // nothing.
    EXPECT_EQ(sunk.size(), 2u * (5 * 33 * 44100 / 1000));
    EXPECT_EQ(sunk, captured);
  }
  std::filesystem::remove(wav);
}

// The straightforward mixer the block mixer must equal: one output frame at a time, each effect
// held as a copy upsampled to 44100 Hz stereo.
class FrameByFrameMixer {
 public:
  static constexpr int kChannels = 10;

  void StartEffect(int channel, const std::vector<std::int16_t>& pcm, bool loop) {
    Voice& voice = effects_[channel];
    voice.frames.clear();
    // Each mono sample at 22050 Hz fills two stereo frames at 44100 Hz, which is four equal
    // values: 7 samples become 28 values, or 14 frames.
    for (std::int16_t sample : pcm) voice.frames.insert(voice.frames.end(), 4, sample);
    voice.position = 0;
    voice.loop = loop;
    // An empty effect never counts as playing. Play relies on this, because it reads a frame
    // before it tests for the end.
    voice.playing = !pcm.empty();
  }
  // A fresh Voice drops the samples and the position together, so a loop stops at once and the
  // channel reports that it is not playing.
  void ReleaseEffect(int channel) { effects_[channel] = Voice(); }
  bool EffectPlaying(int channel) const { return effects_[channel].playing; }
  void StartMusic(const std::vector<std::int16_t>& frames, bool loop) {
    music_.frames = frames;
    music_.position = 0;
    music_.loop = loop;
    music_.playing = !frames.empty();
  }
  void SetVolume(int percent) { volume_ = percent; }

  void Advance(std::uint32_t ms, std::vector<std::int16_t>* out) {
    // Frame counts are taken from the total elapsed time, not from ms alone, so fractions are not
    // lost. With 1 ms steps the first nine calls give 44 frames each and the tenth gives 45, for
    // 441 frames after 10 ms.
    const std::uint64_t before = elapsedMs_ * 44100 / 1000;
    elapsedMs_ += ms;
    const std::uint64_t after = elapsedMs_ * 44100 / 1000;
    for (std::uint64_t i = before; i < after; ++i) MixFrame(out);
  }

 private:
  struct Voice {
    std::vector<std::int16_t> frames;  // interleaved left, right
    std::size_t position = 0;
    bool loop = false;
    bool playing = false;
  };

  void MixFrame(std::vector<std::int16_t>* out) {
    // The sums stay in int and are clipped once, after all voices are added. Clipping after each
    // voice would give another result when a later voice has the opposite sign.
    int left = 0, right = 0;
    for (Voice& voice : effects_) Play(voice, &left, &right);
    Play(music_, &left, &right);
    out->push_back(Scale(left));
    out->push_back(Scale(right));
  }

  static void Play(Voice& voice, int* left, int* right) {
    if (!voice.playing) return;
    *left += voice.frames[2 * voice.position];
    *right += voice.frames[2 * voice.position + 1];
    // The end is handled right after the last frame is used, not at the next call. A loop thus
    // goes on with its first frame without a gap, and a one-shot stops being reported as playing
    // in the very frame that finishes it.
    if (++voice.position * 2 < voice.frames.size()) return;
    voice.position = 0;
    voice.playing = voice.loop;
  }

  std::int16_t Scale(int sum) const {
    // Volume is applied before the clip: a sum of 92767 at 50 percent is 46383 and still clips to
    // 32767. The division truncates toward zero, so -12345 at 50 percent gives -6172. Ten effects
    // and music at full scale, times 100, stay near 36 million and fit an int.
    return static_cast<std::int16_t>(std::clamp(sum * volume_ / 100, -32768, 32767));
  }

  std::array<Voice, kChannels> effects_;
  Voice music_;
  // Cases without a volume step depend on this default being the same as the mixer's own.
  int volume_ = 100;
  std::uint64_t elapsedMs_ = 0;
};

// Deterministic noise over the whole 16-bit range.
std::vector<std::int16_t> Noise(std::size_t count, std::uint32_t seed) {
  std::vector<std::int16_t> samples(count);
  for (std::int16_t& sample : samples) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on every
    // platform. The sample comes from the upper half of the state.
    seed = seed * 1664525u + 1013904223u;
    sample = static_cast<std::int16_t>(seed >> 16);
  }
  return samples;
}

// The effects the cases play (22050 Hz mono): an odd handful of samples, one longer than a
// block of the mixer, a loud one, a single sample.
enum Sound { kShortRamp, kLongNoise, kLoud, kOneSample, kSoundCount };
std::vector<std::int16_t> SoundSamples(Sound sound) {
  switch (sound) {
    case kShortRamp:
      return {-3000, -2000, -1000, 0, 1000, 2000, 3000};
    case kLongNoise:
      return Noise(1500, 7);  // 3000 output frames
    case kLoud:
      return std::vector<std::int16_t>(300, 30000);
    default:
      return {-32768};
  }
}

// Music (interleaved stereo): 1000 frames of noise, shorter than one second of output.
constexpr std::size_t kMusicFrames = 1000;

enum class Op { kEffect, kLoopEffect, kRelease, kMusic, kLoopMusic, kVolume, kAdvance };
// The channel matters only to the effect and release steps, and the value is unused by release and
// music.
struct Step {
  Op op;
  int value;  // the sound, the percentage or the milliseconds
  int channel = 0;
};

struct IdentityCase {
  const char* name;
  std::vector<Step> steps;
};

TEST(HeadlessMixer, BlockMixingEqualsMixingFrameByFrame) {
  const auto effect = [](Sound sound, int channel) { return Step{Op::kEffect, sound, channel}; };
  const auto loop = [](Sound sound, int channel) { return Step{Op::kLoopEffect, sound, channel}; };
  const auto release = [](int channel) { return Step{Op::kRelease, 0, channel}; };
  const Step music{Op::kMusic, 0};
  const Step loopMusic{Op::kLoopMusic, 0};
  const auto volume = [](int percent) { return Step{Op::kVolume, percent}; };
  const auto advance = [](int ms) { return Step{Op::kAdvance, ms}; };
  // The lengths are picked against the 33 ms advance. The long noise lasts 3000 frames; two
  // advances give 2910, so it ends 90 frames into the third. One-shot music of 1000 frames ends
  // inside the first advance, which has 1455.
  const IdentityCase cases[] = {
      {"an effect ends mid-block", {effect(kLongNoise, 0), advance(33), advance(33), advance(33)}},
      {"effects end within one long advance",
       {effect(kLongNoise, 0), effect(kShortRamp, 9), advance(1000)}},
      {"a looping effect shorter than a block",
       {loop(kShortRamp, 2), advance(33), advance(1), advance(1000)}},
      {"a looping effect longer than a block",
       {loop(kLongNoise, 1), effect(kOneSample, 3), advance(1000), advance(33)}},
      {"several voices and music clip",
       {effect(kLoud, 0), effect(kLoud, 1), loop(kLoud, 2), loopMusic, advance(33), advance(33)}},
      {"half volume",
       {volume(50), effect(kLoud, 0), loop(kLongNoise, 5), loopMusic, advance(33), advance(33)}},
      {"zero volume", {volume(0), loop(kLoud, 0), loopMusic, advance(33), advance(1000)}},
      {"volume changes between advances",
       {loop(kLongNoise, 0), loopMusic, advance(33), volume(73), advance(33), volume(100),
        advance(7)}},
      {"music loops", {loopMusic, effect(kShortRamp, 4), advance(1000), advance(33)}},
      {"music ends mid-block", {music, loop(kShortRamp, 0), advance(33), advance(33)}},
      {"odd advance lengths",
       {effect(kLongNoise, 0), loop(kShortRamp, 1), loopMusic, advance(1), advance(1), advance(1),
        advance(33), advance(1000), advance(3), advance(1), advance(17)}},
      {"an effect restarted on a playing channel",
       {effect(kLongNoise, 4), advance(33), loop(kShortRamp, 4), advance(33), effect(kLongNoise, 4),
        advance(1), effect(kOneSample, 4), advance(33)}},
      {"an effect released mid-play",
       {loop(kLongNoise, 5), loopMusic, advance(33), release(5), advance(33), effect(kShortRamp, 5),
        advance(1), release(5), advance(33)}},
      {"every channel at once",
       {effect(kLongNoise, 0), loop(kShortRamp, 1), effect(kLoud, 2), loop(kOneSample, 3),
        effect(kLongNoise, 4), loop(kLoud, 5), effect(kShortRamp, 6), loop(kLongNoise, 7),
        effect(kOneSample, 8), loop(kShortRamp, 9), loopMusic, advance(33), advance(1000)}},
  };
  std::vector<std::vector<std::int16_t>> sounds;
  for (int sound = 0; sound < kSoundCount; ++sound) {
    sounds.push_back(SoundSamples(static_cast<Sound>(sound)));
  }
  const std::vector<std::int16_t> musicFrames = Noise(kMusicFrames * 2, 99);
  // StartMusic takes bytes, so the samples are passed as they lie in memory and the size is given
  // in bytes: 2000 samples make 4000. Unlike the effect buffers, this one stays alive and
  // unchanged through every case.
  const auto* musicBytes = reinterpret_cast<const std::uint8_t*>(musicFrames.data());
  const std::size_t musicSize = musicFrames.size() * sizeof(std::int16_t);
  const auto wav = std::filesystem::temp_directory_path() / "tessaril_mixer_identity_test.wav";
  for (const IdentityCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto mixer = CreateHeadlessAudio();
    // Both mixers start anew in each case. Their clocks must begin together, or the fractions of a
    // frame would fall into different advances.
    FrameByFrameMixer reference;
    std::vector<std::int16_t> sunk, expected;
    mixer->SetFrameSink(Collect, &sunk);
    ASSERT_TRUE(mixer->StartCapture(wav.string()));
    for (const Step& step : c.steps) {
      switch (step.op) {
        case Op::kEffect:
        case Op::kLoopEffect: {
          const std::vector<std::int16_t>& pcm = sounds[step.value];
          // The mixer keeps its own copy: the caller's buffer goes away at once.
          std::vector<std::int16_t> passing = pcm;
          const bool looping = step.op == Op::kLoopEffect;
          ASSERT_TRUE(
              mixer->StartEffect(step.channel, passing.data(), passing.size() * 2, looping));
          // Zeros are written while the buffer still exists, so a mixer that kept the pointer
          // would play silence and differ from the reference, rather than perhaps finding the old
          // samples in freed memory.
          std::fill(passing.begin(), passing.end(), std::int16_t{0});
          reference.StartEffect(step.channel, pcm, looping);
          break;
        }
        case Op::kRelease:
          ASSERT_TRUE(mixer->ReleaseEffect(step.channel));
          reference.ReleaseEffect(step.channel);
          break;
        case Op::kMusic:
        case Op::kLoopMusic:
          mixer->StartMusic(musicBytes, musicSize, step.op == Op::kLoopMusic);
          reference.StartMusic(musicFrames, step.op == Op::kLoopMusic);
          break;
        case Op::kVolume:
          mixer->SetVolume(step.value);
          reference.SetVolume(step.value);
          break;
        case Op::kAdvance:
          mixer->Advance(static_cast<std::uint32_t>(step.value));
          reference.Advance(static_cast<std::uint32_t>(step.value), &expected);
          // The whole output so far is compared after every advance, so a failure shows up at the
          // first step that differs and the case does not run on from there.
          ASSERT_EQ(sunk, expected);
          for (int channel = 0; channel < FrameByFrameMixer::kChannels; ++channel) {
            // Equal samples do not prove equal state: a finished voice that adds nothing could
            // still be reported as playing. Both sides must drop it within the same advance.
            EXPECT_EQ(mixer->EffectPlaying(channel), reference.EffectPlaying(channel))
                << "channel " << channel << " after " << expected.size() / 2 << " frames";
          }
          break;
      }
    }
    mixer->StopCapture();
    // The sink already matched the reference, so this checks the second way out of the mixer,
    // through the file.
    EXPECT_EQ(CapturedSamples(wav), expected);
  }
  std::filesystem::remove(wav);
}

}  // namespace
