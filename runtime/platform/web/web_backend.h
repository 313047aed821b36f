// The browser backend: the device window drawn into a page's canvas, a frame-driven clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace tessaril::platform {

// The page's loop moves the clock: each frame it advances it by one period, which also mixes
// that much sound, so that a run in the page sees the same clock readings (and plays the same
// samples) as a headless run of the same frames.
class WebBackend : public Backend {
 public:
  virtual void AdvanceClock(std::uint32_t ms) = 0;
  // Keeps everything the mixer plays from now on for CaptureWav.
  virtual void StartCapture() = 0;
  // Everything kept so far as a 44100 Hz stereo 16-bit WAV file's bytes.
  virtual std::string CaptureWav() = 0;
};

std::unique_ptr<WebBackend> CreateWebBackend();

}  // namespace tessaril::platform
