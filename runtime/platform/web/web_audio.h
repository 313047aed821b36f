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
  // Keeps everything the mixer plays from now on for CaptureWav.
  virtual void StartCapture() = 0;
  // Everything kept so far as a 44100 Hz stereo 16-bit WAV file's bytes.
  virtual std::string CaptureWav() const = 0;
};

std::unique_ptr<WebAudio> CreateWebAudio();

}  // namespace tessaril::platform
