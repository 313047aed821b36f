// The headless audio output: effects and music advance with the virtual clock, and what they
// play can be mixed into a WAV file.
//
// The mix is made in blocks: every voice adds its contiguous run of samples into a 32-bit
// accumulator, then master volume and clipping turn the block into 16-bit frames, which reach the
// sink and the capture in one call each. The result is the same, sample for sample, as mixing one
// frame at a time.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <vector>

#include "platform/mixer/headless_audio.h"

namespace tessaril::platform {
namespace {

// The output mixes at the music's format.
constexpr int kOutputRate = AudioOutput::kMusicFormat.rate;
constexpr int kOutputChannels = AudioOutput::kMusicFormat.channels;
constexpr int kBitsPerSample = 16;
constexpr int kBytesPerFrame = kOutputChannels * kBitsPerSample / 8;
// Each 22050 Hz effect sample lasts two output frames.
constexpr int kUpsample = kOutputRate / AudioOutput::kEffectFormat.rate;
static_assert(kUpsample == 2, "the effect runs below expand every sample into two frames");
static_assert(kOutputChannels == 2, "the effect runs below write a left and a right sample");
constexpr int kFullVolume = 100;
constexpr int kMillisecondsPerSecond = 1000;
// Frames mixed at once: large enough that the per-block work (the sink call, the capture's
// write) is negligible, small enough that the accumulator stays in the first-level cache.
constexpr std::size_t kBlockFrames = 2048;
constexpr std::size_t kBlockSamples = kBlockFrames * kOutputChannels;
constexpr int kSampleMin = -32768;
constexpr int kSampleMax = 32767;

// An effect as the output holds it: its own 22050 Hz mono samples (the caller's buffer may go
// away), played at two output frames per sample. The vector keeps its capacity from one effect
// to the next, so steady play allocates nothing.
struct EffectVoice {
  std::vector<std::int16_t> samples;
  std::size_t position = 0;  // next output frame
  bool loop = false;
  bool playing = false;

  std::size_t FrameCount() const { return samples.size() * kUpsample; }
};

struct MusicVoice {
  const std::int16_t* frames = nullptr;  // the caller's interleaved stereo PCM
  std::size_t frameCount = 0;
  std::size_t position = 0;
  bool loop = false;
  bool playing = false;
};

// Plays `frames` output frames of a voice with `length` frames, calling add(offset, position,
// run) for each contiguous run (offset into the block, position in the voice); at its end the
// voice wraps to its start when it loops, and otherwise stops.
template <typename Voice, typename AddRun>
void PlayRuns(Voice& voice, std::size_t length, std::size_t frames, AddRun add) {
  std::size_t offset = 0;
  while (voice.playing && offset < frames) {
    const std::size_t run = std::min(frames - offset, length - voice.position);
    add(offset, voice.position, run);
    offset += run;
    voice.position += run;
    if (voice.position < length) continue;
    voice.position = 0;
    voice.playing = voice.loop;
  }
}

// Adds `run` frames of an effect from output frame `position` on: left = right = the sample.
void AddEffectRun(const std::int16_t* samples, std::size_t position, std::size_t run,
                  std::int32_t* mix) {
  if (position % kUpsample != 0) {  // starts on the second frame of a sample
    const std::int32_t value = samples[position / kUpsample];
    mix[0] += value;
    mix[1] += value;
    mix += kOutputChannels;
    ++position;
    --run;
  }
  const std::int16_t* source = samples + position / kUpsample;
  const std::size_t whole = run / kUpsample;
  for (std::size_t i = 0; i < whole; ++i) {
    const std::int32_t value = source[i];
    std::int32_t* out = mix + i * kUpsample * kOutputChannels;
    out[0] += value;
    out[1] += value;
    out[2] += value;
    out[3] += value;
  }
  if (run % kUpsample == 0) return;
  const std::int32_t value = source[whole];  // ends on the first frame of a sample
  mix[whole * kUpsample * kOutputChannels] += value;
  mix[whole * kUpsample * kOutputChannels + 1] += value;
}

void AddMusicRun(const std::int16_t* frames, std::size_t position, std::size_t run,
                 std::int32_t* mix) {
  const std::int16_t* source = frames + position * kOutputChannels;
  const std::size_t count = run * kOutputChannels;
  for (std::size_t i = 0; i < count; ++i) mix[i] += source[i];
}

// Master volume, then clipping to 16 bits. At full volume sum * 100 / 100 is the sum itself, so
// the division is left out there.
void ScaleBlock(const std::int32_t* mix, std::size_t count, int volume, std::int16_t* out) {
  if (volume == kFullVolume) {
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = static_cast<std::int16_t>(std::clamp(mix[i], kSampleMin, kSampleMax));
    }
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<std::int16_t>(
        std::clamp(mix[i] * volume / kFullVolume, kSampleMin, kSampleMax));
  }
}

void PutLittleEndian(std::uint8_t* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// The offsets are the format's own.
std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint32_t dataBytes) {
  std::array<std::uint8_t, kWavHeaderBytes> h{};
  auto text = [&h](std::size_t at, const char* four) {
    std::copy(four, four + 4, h.begin() + static_cast<std::ptrdiff_t>(at));
  };
  text(0, "RIFF");
  PutLittleEndian(&h[4], dataBytes + kWavHeaderBytes - 8, 4);
  text(8, "WAVE");
  text(12, "fmt ");
  PutLittleEndian(&h[16], 16, 4);  // size of the format block
  PutLittleEndian(&h[20], 1, 2);   // integer PCM
  PutLittleEndian(&h[22], kOutputChannels, 2);
  PutLittleEndian(&h[24], kOutputRate, 4);
  PutLittleEndian(&h[28], kOutputRate * kBytesPerFrame, 4);
  PutLittleEndian(&h[32], kBytesPerFrame, 2);
  PutLittleEndian(&h[34], kBitsPerSample, 2);
  text(36, "data");
  PutLittleEndian(&h[40], dataBytes, 4);
  return h;
}

namespace {

class VirtualAudio : public HeadlessAudio {
 public:
  ~VirtualAudio() override { StopCapture(); }

  bool Open() override { return true; }

  void Close() override {
    for (int c = 0; c < kEffectChannels; ++c) ReleaseEffect(c);
    StopMusic();
  }

  bool StartEffect(int channel, const std::int16_t* pcm, std::size_t bytes, bool loop) override {
    if (channel < 0 || channel >= kEffectChannels || pcm == nullptr) return false;
    EffectVoice& voice = effects_[channel];
    const std::size_t samples = bytes / sizeof(std::int16_t);
    voice.samples.assign(pcm, pcm + samples);
    voice.position = 0;
    voice.loop = loop;
    voice.playing = samples > 0;
    return true;
  }

  // Clears rather than frees, so that the channel's next effect reuses the memory.
  bool ReleaseEffect(int channel) override {
    if (channel < 0 || channel >= kEffectChannels) return false;
    EffectVoice& voice = effects_[channel];
    voice.samples.clear();
    voice.position = 0;
    voice.loop = false;
    voice.playing = false;
    return true;
  }

  bool EffectPlaying(int channel) override {
    return channel >= 0 && channel < kEffectChannels && effects_[channel].playing;
  }

  void StartMusic(const std::uint8_t* pcm, std::size_t bytes, bool loop) override {
    music_ = MusicVoice();
    music_.frames = reinterpret_cast<const std::int16_t*>(pcm);
    music_.frameCount = bytes / kBytesPerFrame;
    music_.loop = loop;
    music_.playing = pcm != nullptr && music_.frameCount > 0;
  }

  void StopMusic() override { music_ = MusicVoice(); }

  void SetVolume(int percent) override { volume_ = std::clamp(percent, 0, kFullVolume); }

  void Advance(std::uint32_t ms) override {
    // Frames are counted from the total time so that rounding never drifts.
    const std::uint64_t before = elapsedMs_ * kOutputRate / kMillisecondsPerSecond;
    elapsedMs_ += ms;
    const std::uint64_t after = elapsedMs_ * kOutputRate / kMillisecondsPerSecond;
    for (std::uint64_t due = after - before; due > 0;) {
      const auto frames = static_cast<std::size_t>(std::min<std::uint64_t>(due, kBlockFrames));
      MixBlock(frames);
      due -= frames;
    }
  }

  bool StartCapture(const std::string& wavPath) override {
    StopCapture();
    capture_ = std::fopen(wavPath.c_str(), "wb");
    if (capture_ == nullptr) return false;
    capturedBytes_ = 0;
    const auto header = WavHeader(0);
    if (std::fwrite(header.data(), 1, header.size(), capture_) != header.size()) {
      std::fclose(capture_);
      capture_ = nullptr;
      return false;
    }
    return true;
  }

  void SetFrameSink(FrameSink sink, void* context) override {
    sink_ = sink;
    sinkContext_ = context;
  }

  // Writes the final sizes into the header and closes the file.
  void StopCapture() override {
    if (capture_ == nullptr) return;
    const auto header = WavHeader(capturedBytes_);
    std::fseek(capture_, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), capture_);
    std::fclose(capture_);
    capture_ = nullptr;
  }

 private:
  // Mixes `frames` (at most a block) and hands them on; with nobody listening, the voices only
  // move on.
  void MixBlock(std::size_t frames) {
    if (capture_ == nullptr && sink_ == nullptr) {
      SkipFrames(frames);
      return;
    }
    std::fill_n(mix_.begin(), frames * kOutputChannels, 0);
    std::int32_t* mix = mix_.data();
    for (EffectVoice& voice : effects_) {
      const std::int16_t* samples = voice.samples.data();
      PlayRuns(voice, voice.FrameCount(), frames,
               [samples, mix](std::size_t offset, std::size_t position, std::size_t run) {
                 AddEffectRun(samples, position, run, mix + offset * kOutputChannels);
               });
    }
    const std::int16_t* music = music_.frames;
    PlayRuns(music_, music_.frameCount, frames,
             [music, mix](std::size_t offset, std::size_t position, std::size_t run) {
               AddMusicRun(music, position, run, mix + offset * kOutputChannels);
             });
    ScaleBlock(mix, frames * kOutputChannels, volume_, out_.data());
    if (capture_ != nullptr) WriteBlock(frames);
    if (sink_ != nullptr) sink_(out_.data(), frames, sinkContext_);
  }

  void SkipFrames(std::size_t frames) {
    const auto skip = [](std::size_t, std::size_t, std::size_t) {};
    for (EffectVoice& voice : effects_) PlayRuns(voice, voice.FrameCount(), frames, skip);
    PlayRuns(music_, music_.frameCount, frames, skip);
  }

  // The WAV holds little-endian samples; only whole frames written count.
  void WriteBlock(std::size_t frames) {
    const void* bytes = out_.data();
    if constexpr (std::endian::native != std::endian::little) {
      for (std::size_t i = 0; i < frames * kOutputChannels; ++i) {
        PutLittleEndian(&bigEndianBytes_[2 * i], static_cast<std::uint16_t>(out_[i]), 2);
      }
      bytes = bigEndianBytes_.data();
    }
    const std::size_t written = std::fwrite(bytes, kBytesPerFrame, frames, capture_);
    capturedBytes_ += static_cast<std::uint32_t>(written * kBytesPerFrame);
  }

  std::array<EffectVoice, kEffectChannels> effects_;
  MusicVoice music_;
  int volume_ = kFullVolume;
  std::uint64_t elapsedMs_ = 0;
  std::FILE* capture_ = nullptr;
  std::uint32_t capturedBytes_ = 0;
  FrameSink sink_ = nullptr;
  void* sinkContext_ = nullptr;
  std::array<std::int32_t, kBlockSamples> mix_{};  // the block's sums, interleaved
  std::array<std::int16_t, kBlockSamples> out_{};  // the block, volume applied and clipped
  std::array<std::uint8_t, kBlockFrames * kBytesPerFrame> bigEndianBytes_{};
};

}  // namespace

std::unique_ptr<HeadlessAudio> CreateHeadlessAudio() { return std::make_unique<VirtualAudio>(); }

}  // namespace tessaril::platform
