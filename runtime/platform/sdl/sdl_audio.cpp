// The windowed audio output on SDL2_mixer: ten effect channels and a reserved music channel.
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_internal.h"

namespace tessaril::platform {
namespace {

// The device plays the music's format; effects are converted to it.
constexpr AudioOutput::PcmFormat kDevice = AudioOutput::kMusicFormat;
constexpr int kDeviceBufferFrames = 1024;
// Effects use mixer channels 0..9 under their own numbers; music plays on the next one.
constexpr int kMusicChannel = AudioOutput::kEffectChannels;
constexpr int kMixerChannels = kMusicChannel + 1;
constexpr int kDeviceFrameBytes = kDevice.channels * 2;
constexpr int kFullVolume = 100;
constexpr const char* kFallbackDriver = "dummy";

constexpr std::uint64_t kEffectBytesPerSecond = AudioOutput::kEffectFormat.rate * 2;
// The converter measures buffers in int and needs room for the converted size (four times the
// input, with working space): larger effects are refused.
constexpr std::size_t kMaxEffectBytes = INT32_MAX / 8;

// Without a device an effect is only timed, so that it ends (or loops) as if it were heard.
struct SilentEffect {
  std::uint64_t startMs = 0;
  std::uint64_t lengthMs = 0;
  bool loop = false;
  bool started = false;
  SilentEffect() = default;
  SilentEffect(std::uint64_t start, std::uint64_t length, bool looping)
      : startMs(start), lengthMs(length), loop(looping), started(length > 0) {}
  bool Playing(std::uint64_t nowMs) const {
    return started && (loop || nowMs - startMs < lengthMs);
  }
};

// One started effect: the converted copy and the mixer chunk that plays it.
struct EffectBuffer {
  Uint8* converted = nullptr;
  Mix_Chunk* chunk = nullptr;
};

class SdlAudio : public AudioOutput {
 public:
  ~SdlAudio() override { Close(); }

  bool Open() override {
    Close();
    if (!OpenDevice() && !OpenWithFallbackDriver()) {
      std::fprintf(stderr, "SDL audio: no output device (%s); sound stays silent\n",
                   SDL_GetError());
      return false;
    }
    Mix_AllocateChannels(kMixerChannels);
    // No channel of ours may be taken by a "first free channel" request.
    Mix_ReserveChannels(kMixerChannels);
    open_ = true;
    ApplyVolume();
    return true;
  }

  void Close() override {
    if (!open_) return;
    for (int c = 0; c < kEffectChannels; ++c) ReleaseEffect(c);
    StopMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
  }

  bool StartEffect(int channel, const std::int16_t* pcm, std::size_t bytes, bool loop) override {
    if (channel < 0 || channel >= kEffectChannels) return false;
    if (!ReleaseEffect(channel)) return false;
    if (!open_) {
      silent_[channel] = SilentEffect{SDL_GetTicks64(), bytes * 1000 / kEffectBytesPerSecond, loop};
      return true;
    }
    EffectBuffer buffer;
    if (!Convert(pcm, bytes, &buffer)) return false;
    if (Mix_PlayChannel(channel, buffer.chunk, loop ? -1 : 0) != channel) {
      FreeBuffer(&buffer);
      return false;
    }
    effects_[channel] = buffer;
    return true;
  }

  bool ReleaseEffect(int channel) override {
    if (channel < 0 || channel >= kEffectChannels) return false;
    silent_[channel] = SilentEffect();
    EffectBuffer& buffer = effects_[channel];
    if (buffer.chunk == nullptr) return true;
    Mix_HaltChannel(channel);  // synchronous: the mixer no longer reads the copy
    FreeBuffer(&buffer);
    return true;
  }

  bool EffectPlaying(int channel) override {
    if (channel < 0 || channel >= kEffectChannels) return false;
    if (!open_) return silent_[channel].Playing(SDL_GetTicks64());
    return effects_[channel].chunk != nullptr && Mix_Playing(channel) != 0;
  }

  void StartMusic(const std::uint8_t* pcm, std::size_t bytes, bool loop) override {
    StopMusic();
    // Whole frames only; the mixer plays straight from the caller's buffer.
    const std::size_t usable = bytes - bytes % kDeviceFrameBytes;
    if (!open_ || pcm == nullptr || usable == 0 || usable > UINT32_MAX) return;
    music_ = Mix_QuickLoad_RAW(const_cast<Uint8*>(pcm), static_cast<Uint32>(usable));
    if (music_ == nullptr) return;
    if (Mix_PlayChannel(kMusicChannel, music_, loop ? -1 : 0) != kMusicChannel) StopMusic();
  }

  void StopMusic() override {
    if (music_ == nullptr) return;
    Mix_HaltChannel(kMusicChannel);
    Mix_FreeChunk(music_);  // a quick-loaded chunk does not own the PCM
    music_ = nullptr;
  }

  void SetVolume(int percent) override {
    volume_ = std::clamp(percent, 0, kFullVolume);
    ApplyVolume();
  }

 private:
  static bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // A driver that lists no output device at all would only fail to open (ALSA without a
    // sound card, which also fills standard error with its complaints): skip it.
    if (SDL_GetNumAudioDevices(0) == 0) {
      SDL_SetError("the audio driver '%s' lists no output device", SDL_GetCurrentAudioDriver());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // The last 0 forbids any change of rate, format or channel count.
    if (Mix_OpenAudioDevice(kDevice.rate, AUDIO_S16SYS, kDevice.channels, kDeviceBufferFrames,
                            nullptr, 0) == 0) {
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }

  // Without a sound card the default driver fails; the dummy driver still mixes and times
  // the channels, so the playing status stays meaningful.
  static bool OpenWithFallbackDriver() {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (driver != nullptr && std::strcmp(driver, kFallbackDriver) == 0) return false;
    SDL_setenv("SDL_AUDIODRIVER", kFallbackDriver, 1);
    return OpenDevice();
  }

  // Converts 22050 Hz mono to the device's format into a buffer of our own.
  static bool Convert(const std::int16_t* pcm, std::size_t bytes, EffectBuffer* out) {
    if (pcm == nullptr || bytes == 0 || bytes > kMaxEffectBytes) return false;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, kEffectFormat.channels, kEffectFormat.rate,
                          AUDIO_S16SYS, kDevice.channels, kDevice.rate) < 0) {
      return false;
    }
    cvt.len = static_cast<int>(bytes);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<std::size_t>(cvt.len_mult)));
    if (cvt.buf == nullptr) return false;
    std::memcpy(cvt.buf, pcm, bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
      SDL_free(cvt.buf);
      return false;
    }
    const int length = cvt.needed ? cvt.len_cvt : cvt.len;
    out->converted = cvt.buf;
    out->chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(length));
    if (out->chunk != nullptr) return true;
    FreeBuffer(out);
    return false;
  }

  static void FreeBuffer(EffectBuffer* buffer) {
    if (buffer->chunk != nullptr) Mix_FreeChunk(buffer->chunk);
    SDL_free(buffer->converted);
    *buffer = EffectBuffer();
  }

  void ApplyVolume() {
    if (open_) Mix_MasterVolume(volume_ * MIX_MAX_VOLUME / kFullVolume);
  }

  bool open_ = false;
  int volume_ = kFullVolume;
  std::array<EffectBuffer, kEffectChannels> effects_{};
  std::array<SilentEffect, kEffectChannels> silent_{};
  Mix_Chunk* music_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSdlAudio() { return std::make_unique<SdlAudio>(); }

}  // namespace tessaril::platform
