// The browser backend: the device window drawn into a page's canvas, a frame-driven clock.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "platform/web/web_audio.h"

namespace tessaril::platform {

// The page's loop moves the clock: each frame it advances it by one period, which also mixes
// that much sound, so that a run in the page sees the same clock readings (and plays the same
// samples) as a headless run of the same frames.
class WebBackend : public Backend {
 public:
  virtual void AdvanceClock(std::uint32_t ms) = 0;
  // The page's sound, with its capture.
  WebAudio& Audio() override = 0;
};

std::unique_ptr<WebBackend> CreateWebBackend();

}  // namespace tessaril::platform
