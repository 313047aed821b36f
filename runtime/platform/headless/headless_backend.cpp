// The headless backend: no window, a virtual clock moved by the host, recorded message boxes.
#include <cstdio>

#include "platform/mixer/headless_audio.h"
#include "platform/platform.h"

namespace tessaril::platform {
namespace {

class Headless : public HeadlessBackend {
 public:
  Headless() : audio_(CreateHeadlessAudio()) {}

  const char* Name() const override { return "headless"; }
  std::string ExecutableFolder() override { return "./"; }
  bool OpenWindow(const char*, int, int) override { return true; }
  void ShowWindow() override {}
  void CloseWindow() override {}
  std::uint32_t Milliseconds() override { return clock_; }
  void Wait(std::uint32_t) override {}  // only the host moves the virtual clock
  bool PollEvent(Event*) override { return false; }
  void Present(const std::uint8_t*, int, int, int) override {}
  void SetShape(const ShapeRect*, int) override {}
  void BeginWindowDrag() override {}
  // Never blocks: with no host sink the box is written to standard error.
  void ShowMessageBox(const char* caption, const char* text) override {
    std::fprintf(stderr, "[message box] %s: %s\n", caption, text);
  }
  void DebugOutput(const char* text) override { std::fputs(text, stderr); }
  AudioOutput& Audio() override { return *audio_; }

  void AdvanceClock(std::uint32_t ms) override {
    clock_ += ms;
    audio_->Advance(ms);
  }
  void SetClock(std::uint32_t ms) override { clock_ = ms; }
  bool StartAudioCapture(const std::string& wavPath) override {
    return audio_->StartCapture(wavPath);
  }
  void StopAudioCapture() override { audio_->StopCapture(); }

 private:
  std::uint32_t clock_ = 0;
  std::unique_ptr<HeadlessAudio> audio_;
};

}  // namespace

std::unique_ptr<HeadlessBackend> CreateHeadlessBackend() { return std::make_unique<Headless>(); }

}  // namespace tessaril::platform
