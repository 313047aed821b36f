// The windowed audio output: the platform's software mixer, played through an SDL2 audio device.
//
// The mixer (platform/mixer/) is the one every backend shares, so effects and music sound the
// same in the window, in the browser and in a headless capture. SDL's audio thread runs it:
// each time the device wants samples, the mixer advances by just that much, so the sound lags
// the game by one device buffer only. Calls from the game's thread hold the device's lock while
// they change the mixer. Without any device the mixer still runs, on the real clock, so that
// effects end (or loop on) as if they were heard.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/mixer/headless_audio.h"
#include "platform/sdl/sdl_internal.h"

namespace tessaril::platform {
namespace {

// The device plays the music's format (the mixer's output).
constexpr AudioOutput::PcmFormat kDevice = AudioOutput::kMusicFormat;
constexpr int kDeviceBufferFrames = 1024;  // about 23 ms: the lag between a frame and its sound
constexpr int kSampleBytes = 2;
constexpr const char* kFallbackDriver = "dummy";
// The mixer advances by whole milliseconds (44 or 45 frames); a device buffer takes up to one
// more millisecond than it needs, kept for the next buffer.
constexpr std::size_t kMixStepMs = 1;
constexpr std::size_t kMostFramesPerStep = kDevice.rate / 1000 + 1;

class SdlAudio : public AudioOutput {
 public:
  SdlAudio() : mixer_(CreateHeadlessAudio()) {
    mixer_->Open();
    mixed_.reserve((kDeviceBufferFrames + kMostFramesPerStep) * kDevice.channels);
    lastTick_ = SDL_GetTicks64();
  }
  ~SdlAudio() override { Close(); }

  bool Open() override {
    Close();
    if (!OpenDevice() && !OpenWithFallbackDriver()) {
      std::fprintf(stderr, "SDL audio: no output device (%s); sound stays silent\n",
                   SDL_GetError());
      return false;
    }
    CatchUpWithoutDevice();
    mixed_.clear();
    mixer_->SetFrameSink(&SdlAudio::Collect, this);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() override {
    {
      Locked lock(this);
      for (int c = 0; c < kEffectChannels; ++c) mixer_->ReleaseEffect(c);
      mixer_->StopMusic();
    }
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback: the mixer is ours alone again
    device_ = 0;
    mixer_->SetFrameSink(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    lastTick_ = SDL_GetTicks64();
  }

  bool StartEffect(int channel, const std::int16_t* pcm, std::size_t bytes, bool loop) override {
    if (channel < 0 || channel >= kEffectChannels) return false;
    Locked lock(this);
    return mixer_->StartEffect(channel, pcm, bytes, loop);
  }

  bool ReleaseEffect(int channel) override {
    Locked lock(this);
    return mixer_->ReleaseEffect(channel);
  }

  bool EffectPlaying(int channel) override {
    Locked lock(this);
    return mixer_->EffectPlaying(channel);
  }

  // The mixer reads the caller's buffer until the music stops, under the device's lock.
  void StartMusic(const std::uint8_t* pcm, std::size_t bytes, bool loop) override {
    Locked lock(this);
    mixer_->StartMusic(pcm, bytes, loop);
  }

  void StopMusic() override {
    Locked lock(this);
    mixer_->StopMusic();
  }

  void SetVolume(int percent) override {
    Locked lock(this);
    mixer_->SetVolume(percent);
  }

 private:
  // Holds the audio thread off the mixer while the game's thread uses it; without a device,
  // first brings the mixer up to the real clock.
  class Locked {
   public:
    explicit Locked(SdlAudio* audio) : audio_(audio) {
      if (audio_->device_ != 0) {
        SDL_LockAudioDevice(audio_->device_);
      } else {
        audio_->CatchUpWithoutDevice();
      }
    }
    ~Locked() {
      if (audio_->device_ != 0) SDL_UnlockAudioDevice(audio_->device_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    SdlAudio* audio_;
  };

  void CatchUpWithoutDevice() {
    const std::uint64_t now = SDL_GetTicks64();
    if (device_ == 0 && now > lastTick_) {
      mixer_->Advance(static_cast<std::uint32_t>(now - lastTick_));
    }
    lastTick_ = now;
  }

  static void Collect(const std::int16_t* frames, std::size_t count, void* context) {
    auto* self = static_cast<SdlAudio*>(context);
    self->mixed_.insert(self->mixed_.end(), frames, frames + count * kDevice.channels);
  }

  // The audio thread, with the device's lock held: mixes until the buffer is full.
  static void Fill(void* context, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudio*>(context);
    const std::size_t samples = static_cast<std::size_t>(length) / kSampleBytes;
    while (self->mixed_.size() < samples) self->mixer_->Advance(kMixStepMs);
    std::memcpy(stream, self->mixed_.data(), samples * kSampleBytes);
    self->mixed_.erase(self->mixed_.begin(),
                       self->mixed_.begin() + static_cast<std::ptrdiff_t>(samples));
  }

  bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // A driver that lists no output device at all would only fail to open (ALSA without a
    // sound card, which also fills standard error with its complaints): skip it.
    if (SDL_GetNumAudioDevices(0) == 0) {
      SDL_SetError("the audio driver '%s' lists no output device", SDL_GetCurrentAudioDriver());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = kDevice.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(kDevice.channels);
    want.samples = kDeviceBufferFrames;
    want.callback = &SdlAudio::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last 0 forbids any change of rate, format or channel count.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ != 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }

  // Without a sound card the default driver fails; the dummy driver still runs the mixer in
  // real time, so the playing status stays meaningful.
  bool OpenWithFallbackDriver() {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (driver != nullptr && std::strcmp(driver, kFallbackDriver) == 0) return false;
    SDL_setenv("SDL_AUDIODRIVER", kFallbackDriver, 1);
    return OpenDevice();
  }

  std::unique_ptr<HeadlessAudio> mixer_;
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> mixed_;  // mixed samples not yet given to the device
  std::uint64_t lastTick_ = 0;       // how far the mixer ran without a device
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSdlAudio() { return std::make_unique<SdlAudio>(); }

}  // namespace tessaril::platform
