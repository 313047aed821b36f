// An audio output that plays nothing: every effect ends at once, music is silent.
#pragma once

#include "platform/platform.h"

namespace tessaril::platform {

class NullAudio : public AudioOutput {
 public:
  bool Open() override { return false; }
  void Close() override {}
  bool StartEffect(int, const std::int16_t*, std::size_t, bool) override { return true; }
  bool ReleaseEffect(int) override { return true; }
  bool EffectPlaying(int) override { return false; }
  void StartMusic(const std::uint8_t*, std::size_t, bool) override {}
  void StopMusic() override {}
  void SetVolume(int) override {}
};

}  // namespace tessaril::platform
