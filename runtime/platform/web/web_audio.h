// Sound in the page: the headless mixer, advanced by the frames, feeding a ring that Web Audio
// drains.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace tessaril::platform {

class WebAudio : public AudioOutput {
 public:
  // Mixes `ms` milliseconds of sound into the ring (and the capture).
  virtual void Advance(std::uint32_t ms) = 0;
  virtual void StartCapture() = 0;
  virtual std::string CaptureWav() const = 0;
};

std::unique_ptr<WebAudio> CreateWebAudio();

}  // namespace tessaril::platform
