// Sound in the page. Effects and music go through the same software mixer as a headless run,
// advanced by the frames, so a capture equals the desktop's headless capture sample for sample.
// The mix feeds a bounded ring that the page's audio callback drains at 44100 Hz stereo; when
// the ring is full the oldest samples go, so the delay to the speaker stays bounded however
// long the session runs. While the page's audio is not running nothing is queued.
#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/mixer/headless_audio.h"

namespace tessaril::platform {
namespace {

constexpr int kChannels = AudioOutput::kMusicFormat.channels;
constexpr int kRate = AudioOutput::kMusicFormat.rate;
// A quarter of a second of sound: several of the page's audio callbacks and frames, so neither
// runs dry in normal operation, and the most delay the ring can add.
constexpr std::size_t kRingFrames = kRate / 4;
constexpr float kSampleScale = 1.0f / 32768.0f;

class RingAudio;
RingAudio* g_active = nullptr;
bool g_pageAudioRunning = false;

void PutLittleEndian(std::string* out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) (*out)[at + i] = static_cast<char>(value >> (8 * i));
}

class RingAudio : public WebAudio {
 public:
  RingAudio() : mixer_(CreateHeadlessAudio()), ring_(kRingFrames * kChannels) {
    mixer_->SetFrameSink(&RingAudio::OnFrames, this);
    g_active = this;
  }
  ~RingAudio() override {
    if (g_active == this) g_active = nullptr;
    mixer_->SetFrameSink(nullptr, nullptr);
  }

  bool Open() override { return mixer_->Open(); }
  void Close() override { mixer_->Close(); }
  bool StartEffect(int channel, const std::int16_t* pcm, std::size_t bytes, bool loop) override {
    return mixer_->StartEffect(channel, pcm, bytes, loop);
  }
  bool ReleaseEffect(int channel) override { return mixer_->ReleaseEffect(channel); }
  bool EffectPlaying(int channel) override { return mixer_->EffectPlaying(channel); }
  void StartMusic(const std::uint8_t* pcm, std::size_t bytes, bool loop) override {
    mixer_->StartMusic(pcm, bytes, loop);
  }
  void StopMusic() override { mixer_->StopMusic(); }
  void SetVolume(int percent) override { mixer_->SetVolume(percent); }

  void Advance(std::uint32_t ms) override { mixer_->Advance(ms); }
  void StartCapture() override {
    capturing_ = true;
    captured_.clear();
  }

  // The mixer's WAV header, then the samples, little-endian.
  std::string CaptureWav() const override {
    const auto dataBytes = static_cast<std::uint32_t>(captured_.size() * sizeof(std::int16_t));
    const auto header = WavHeader(dataBytes);
    std::string wav(header.begin(), header.end());
    wav.resize(kWavHeaderBytes + dataBytes, '\0');
    for (std::size_t i = 0; i < captured_.size(); ++i) {
      PutLittleEndian(&wav, kWavHeaderBytes + 2 * i, static_cast<std::uint16_t>(captured_[i]), 2);
    }
    return wav;
  }

  // Fills `frames` interleaved stereo frames for the speaker; silence where the ring ran dry.
  void Pull(float* out, int frames) {
    const auto wanted = static_cast<std::size_t>(frames);
    const std::size_t available = std::min(wanted, count_);
    for (std::size_t i = 0; i < available; ++i) {
      out[2 * i] = ring_[read_ * kChannels] * kSampleScale;
      out[2 * i + 1] = ring_[read_ * kChannels + 1] * kSampleScale;
      read_ = (read_ + 1) % kRingFrames;
    }
    count_ -= available;
    std::fill(out + 2 * available, out + 2 * wanted, 0.0f);
  }

  void Flush() { read_ = count_ = 0; }

 private:
  static void OnFrames(const std::int16_t* frames, std::size_t count, void* context) {
    static_cast<RingAudio*>(context)->Queue(frames, count);
  }

  // Appends a block to the ring in at most two copies; when it is full, the oldest frames make
  // room, so the ring holds the newest frames in order.
  void Queue(const std::int16_t* frames, std::size_t count) {
    if (capturing_) captured_.insert(captured_.end(), frames, frames + count * kChannels);
    if (!g_pageAudioRunning) return;
    std::size_t write = (read_ + count_) % kRingFrames;
    const std::size_t waiting = std::min(count_ + count, kRingFrames);
    if (count > kRingFrames) {  // only the newest frames of the block would stay
      const std::size_t skipped = count - kRingFrames;
      frames += skipped * kChannels;
      write = (write + skipped) % kRingFrames;
      count = kRingFrames;
    }
    const std::size_t first = std::min(count, kRingFrames - write);
    std::copy_n(frames, first * kChannels, ring_.begin() + write * kChannels);
    std::copy_n(frames + first * kChannels, (count - first) * kChannels, ring_.begin());
    const std::size_t end = (write + count) % kRingFrames;
    read_ = (end + kRingFrames - waiting) % kRingFrames;
    count_ = waiting;
  }

  std::unique_ptr<HeadlessAudio> mixer_;
  std::vector<std::int16_t> ring_;
  std::size_t read_ = 0;   // oldest frame
  std::size_t count_ = 0;  // frames waiting
  bool capturing_ = false;
  std::vector<std::int16_t> captured_;
};

}  // namespace

std::unique_ptr<WebAudio> CreateWebAudio() { return std::make_unique<RingAudio>(); }

}  // namespace tessaril::platform

using tessaril::platform::g_active;

// Called by the page's audio callback: `frames` stereo frames into `out` (interleaved).
extern "C" EMSCRIPTEN_KEEPALIVE void tessaril_web_audio_pull(float* out, int frames) {
  if (g_active != nullptr) {
    g_active->Pull(out, frames);
    return;
  }
  std::fill(out, out + 2 * frames, 0.0f);
}

// The page says whether its audio output runs. Sound mixed while it does not is not kept, so
// nothing piles up while the browser holds the sound back (before the first press or key, a
// hidden tab, a locked phone).
extern "C" EMSCRIPTEN_KEEPALIVE void tessaril_web_audio_running(int running) {
  tessaril::platform::g_pageAudioRunning = running != 0;
  if (!running && g_active != nullptr) g_active->Flush();
}
