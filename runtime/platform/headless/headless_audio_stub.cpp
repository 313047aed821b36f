// Placeholder headless audio until the virtual-clock mixer is built: every effect ends at once.
#include "platform/headless/headless_audio.h"
#include "platform/null_audio.h"

namespace tessaril::platform {
namespace {

class SilentHeadlessAudio : public HeadlessAudio {
 public:
  bool Open() override { return true; }
  void Close() override {}
  // Reports success although nothing sounds; `EffectPlaying` then answers false at once, so a
  // caller waiting for the effect to end does not hang.
  bool StartEffect(int, const std::int16_t*, std::size_t, bool) override { return true; }
  bool ReleaseEffect(int) override { return true; }
  bool EffectPlaying(int) override { return false; }
  void StartMusic(const std::uint8_t*, std::size_t, bool) override {}
  void StopMusic() override {}
  void SetVolume(int) override {}
  // No effect or music position is kept, so moving the clock changes nothing here.
  void Advance(std::uint32_t) override {}
  // False tells the caller that no capture file was made.
  bool StartCapture(const std::string&) override { return false; }
  void StopCapture() override {}
};

}  // namespace

std::unique_ptr<HeadlessAudio> CreateHeadlessAudio() {
  return std::make_unique<SilentHeadlessAudio>();
}

}  // namespace tessaril::platform
