// The headless audio output: effects and music advance with the virtual clock, and what they
// play can be mixed into a WAV file.
#include <algorithm>
#include <array>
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
constexpr int kFullVolume = 100;
constexpr int kMillisecondsPerSecond = 1000;

// An effect as the output holds it: a copy upsampled to 44100 Hz stereo.
struct EffectVoice {
  std::vector<std::int16_t> frames;  // interleaved left, right
  std::size_t position = 0;          // next frame
  bool loop = false;
  bool playing = false;
};

struct MusicVoice {
  const std::int16_t* frames = nullptr;  // the caller's interleaved stereo PCM
  std::size_t frameCount = 0;
  std::size_t position = 0;
  bool loop = false;
  bool playing = false;
};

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
    voice.frames.assign(samples * kUpsample * kOutputChannels, 0);
    for (std::size_t i = 0; i < samples; ++i) {
      std::fill_n(
          voice.frames.begin() + static_cast<std::ptrdiff_t>(i * kUpsample * kOutputChannels),
          kUpsample * kOutputChannels, pcm[i]);
    }
    voice.position = 0;
    voice.loop = loop;
    voice.playing = samples > 0;
    return true;
  }

  bool ReleaseEffect(int channel) override {
    if (channel < 0 || channel >= kEffectChannels) return false;
    effects_[channel] = EffectVoice();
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
    for (std::uint64_t i = before; i < after; ++i) MixFrame();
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
  void MixFrame() {
    int left = 0, right = 0;
    for (EffectVoice& voice : effects_) {
      if (!voice.playing) continue;
      left += voice.frames[voice.position * kOutputChannels];
      right += voice.frames[voice.position * kOutputChannels + 1];
      if (++voice.position * kOutputChannels < voice.frames.size()) continue;
      voice.position = 0;
      voice.playing = voice.loop;
    }
    if (music_.playing) {
      left += music_.frames[music_.position * kOutputChannels];
      right += music_.frames[music_.position * kOutputChannels + 1];
      if (++music_.position >= music_.frameCount) {
        music_.position = 0;
        music_.playing = music_.loop;
      }
    }
    if (capture_ != nullptr) WriteFrame(left, right);
    if (sink_ != nullptr) sink_(Scale(left), Scale(right), sinkContext_);
  }

  void WriteFrame(int left, int right) {
    std::uint8_t bytes[kBytesPerFrame];
    PutLittleEndian(bytes, static_cast<std::uint16_t>(Scale(left)), 2);
    PutLittleEndian(bytes + 2, static_cast<std::uint16_t>(Scale(right)), 2);
    if (std::fwrite(bytes, 1, sizeof bytes, capture_) == sizeof bytes) {
      capturedBytes_ += sizeof bytes;
    }
  }

  // Master volume, then clipping to 16 bits.
  std::int16_t Scale(int sum) const {
    return static_cast<std::int16_t>(std::clamp(sum * volume_ / kFullVolume, -32768, 32767));
  }

  std::array<EffectVoice, kEffectChannels> effects_;
  MusicVoice music_;
  int volume_ = kFullVolume;
  std::uint64_t elapsedMs_ = 0;
  std::FILE* capture_ = nullptr;
  std::uint32_t capturedBytes_ = 0;
  FrameSink sink_ = nullptr;
  void* sinkContext_ = nullptr;
};

}  // namespace

std::unique_ptr<HeadlessAudio> CreateHeadlessAudio() { return std::make_unique<VirtualAudio>(); }

}  // namespace tessaril::platform
