// The headless audio output: mixes with the virtual clock and can capture what it mixed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace tessaril::platform {

class HeadlessAudio : public AudioOutput {
 public:
  // Plays `ms` milliseconds of the virtual clock: effects advance and end, music advances.
  virtual void Advance(std::uint32_t ms) = 0;
  virtual bool StartCapture(const std::string& wavPath) = 0;
  virtual void StopCapture() = 0;
};

std::unique_ptr<HeadlessAudio> CreateHeadlessAudio();

}  // namespace tessaril::platform
