// The headless audio output: mixes with the virtual clock and can capture what it mixed.
#pragma once

#include <array>
#include <cstddef>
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
  // Receives the mixed output (volume applied, clipped to 16 bits) block by block as it is
  // mixed, for a backend that plays the mix aloud: `count` stereo frames, interleaved left and
  // right, valid only during the call. Null stops it.
  using FrameSink = void (*)(const std::int16_t* frames, std::size_t count, void* context);
  virtual void SetFrameSink(FrameSink sink, void* context) = 0;
};

std::unique_ptr<HeadlessAudio> CreateHeadlessAudio();

// The canonical 44-byte header of a PCM WAV file of the mixer's output (44100 Hz stereo 16-bit)
// holding `dataBytes` of samples.
inline constexpr std::size_t kWavHeaderBytes = 44;
std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint32_t dataBytes);

}  // namespace tessaril::platform
