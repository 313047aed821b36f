// The windowed audio output on Windows: the platform's software mixer played through the
// system's wave output (waveOut) at 44100 Hz stereo.
//
// A thread of its own keeps a few buffers queued: each time the device hands one back, the mixer
// advances by just that much and the buffer goes out again, so the sound lags the game by the
// queued buffers at most (kBuffers x kBufferFrames, about 93 ms). Calls from the game's thread
// hold a lock while they change the mixer. Without a device the mixer still runs, on the real
// clock, so that effects end (or loop on) as if they were heard.
#include <array>
#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/mixer/headless_audio.h"
#include "platform/win32/win32_internal.h"

// After windows.h.
#include <mmsystem.h>

namespace tessaril::platform {
namespace {

constexpr AudioOutput::PcmFormat kDevice = AudioOutput::kMusicFormat;
constexpr int kBufferFrames = 1024;  // about 23 ms each
constexpr int kBuffers = 4;
constexpr int kSampleBytes = 2;
constexpr std::uint32_t kMixStepMs = 1;  // the mixer advances by whole milliseconds
constexpr DWORD kWakeMs = 100;           // the thread looks for a stop request this often

class Win32Audio : public AudioOutput {
 public:
  Win32Audio() : mixer_(CreateHeadlessAudio()) {
    InitializeCriticalSection(&lock_);
    mixer_->Open();
    lastTick_ = timeGetTime();
  }
  ~Win32Audio() override {
    Close();
    DeleteCriticalSection(&lock_);
  }

  bool Open() override {
    Close();
    if (!OpenDevice()) return false;
    CatchUpWithoutDevice();
    mixed_.clear();
    mixer_->SetFrameSink(&Win32Audio::Collect, this);
    stop_ = false;
    thread_ = CreateThread(nullptr, 0, &Win32Audio::Run, this, 0, nullptr);
    if (thread_ == nullptr) {
      CloseDevice();
      return false;
    }
    return true;
  }

  void Close() override {
    {
      Locked lock(this);
      for (int c = 0; c < kEffectChannels; ++c) mixer_->ReleaseEffect(c);
      mixer_->StopMusic();
    }
    if (thread_ != nullptr) {
      stop_ = true;
      SetEvent(done_);
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
      thread_ = nullptr;
    }
    CloseDevice();
    lastTick_ = timeGetTime();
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
  class Locked {
   public:
    explicit Locked(Win32Audio* audio) : audio_(audio) {
      EnterCriticalSection(&audio_->lock_);
      audio_->CatchUpWithoutDevice();
    }
    ~Locked() { LeaveCriticalSection(&audio_->lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    Win32Audio* audio_;
  };

  void CatchUpWithoutDevice() {
    const DWORD now = timeGetTime();
    if (device_ == nullptr && now != lastTick_) mixer_->Advance(now - lastTick_);
    lastTick_ = now;
  }

  static void Collect(const std::int16_t* frames, std::size_t count, void* context) {
    auto* self = static_cast<Win32Audio*>(context);
    self->mixed_.insert(self->mixed_.end(), frames, frames + count * kDevice.channels);
  }

  // No device (no sound card, or Wine without an audio driver): the open fails at once and the
  // app runs silently.
  bool OpenDevice() {
    if (waveOutGetNumDevs() == 0) {
      std::fprintf(stderr, "Windows audio: no output device; sound stays silent\n");
      return false;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(kDevice.channels);
    format.nSamplesPerSec = static_cast<DWORD>(kDevice.rate);
    format.wBitsPerSample = kSampleBytes * 8;
    format.nBlockAlign = static_cast<WORD>(kDevice.channels * kSampleBytes);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT opened = waveOutOpen(&device_, WAVE_MAPPER, &format,
                                        reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT);
    if (opened != MMSYSERR_NOERROR) {
      std::fprintf(stderr,
                   "Windows audio: the output device did not open (error %u); sound "
                   "stays silent\n",
                   opened);
      device_ = nullptr;
      CloseHandle(done_);
      done_ = nullptr;
      return false;
    }
    for (int i = 0; i < kBuffers; ++i) {
      samples_[i].assign(static_cast<std::size_t>(kBufferFrames) * kDevice.channels, 0);
      headers_[i] = WAVEHDR{};
      headers_[i].lpData = reinterpret_cast<LPSTR>(samples_[i].data());
      headers_[i].dwBufferLength = static_cast<DWORD>(samples_[i].size() * kSampleBytes);
      waveOutPrepareHeader(device_, &headers_[i], sizeof(WAVEHDR));
      headers_[i].dwFlags |= WHDR_DONE;  // free to be filled
    }
    return true;
  }

  void CloseDevice() {
    if (device_ == nullptr) return;
    waveOutReset(device_);
    for (WAVEHDR& header : headers_) waveOutUnprepareHeader(device_, &header, sizeof(WAVEHDR));
    waveOutClose(device_);
    device_ = nullptr;
    mixer_->SetFrameSink(nullptr, nullptr);
    CloseHandle(done_);
    done_ = nullptr;
  }

  // The device's thread: refills every buffer the device has finished and sends it again.
  static DWORD WINAPI Run(void* context) {
    auto* self = static_cast<Win32Audio*>(context);
    while (!self->stop_) {
      for (int i = 0; i < kBuffers; ++i) {
        if ((self->headers_[i].dwFlags & WHDR_DONE) == 0) continue;
        self->Fill(i);
        self->headers_[i].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
        waveOutWrite(self->device_, &self->headers_[i], sizeof(WAVEHDR));
      }
      WaitForSingleObject(self->done_, kWakeMs);
    }
    return 0;
  }

  void Fill(int buffer) {
    std::vector<std::int16_t>& out = samples_[buffer];
    EnterCriticalSection(&lock_);
    while (mixed_.size() < out.size()) mixer_->Advance(kMixStepMs);
    std::copy(mixed_.begin(), mixed_.begin() + static_cast<std::ptrdiff_t>(out.size()),
              out.begin());
    mixed_.erase(mixed_.begin(), mixed_.begin() + static_cast<std::ptrdiff_t>(out.size()));
    LeaveCriticalSection(&lock_);
  }

  std::unique_ptr<HeadlessAudio> mixer_;
  CRITICAL_SECTION lock_;
  HWAVEOUT device_ = nullptr;
  HANDLE done_ = nullptr;
  HANDLE thread_ = nullptr;
  std::atomic<bool> stop_{false};
  std::array<WAVEHDR, kBuffers> headers_{};
  std::array<std::vector<std::int16_t>, kBuffers> samples_;
  std::vector<std::int16_t> mixed_;  // mixed samples not yet given to the device
  DWORD lastTick_ = 0;               // how far the mixer ran without a device
};

}  // namespace

std::unique_ptr<AudioOutput> CreateWin32Audio() { return std::make_unique<Win32Audio>(); }

}  // namespace tessaril::platform
