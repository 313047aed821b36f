// Reads the headless audio capture (a 16-bit PCM WAV file) back as samples, and measures it.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gametest {

// The capture's rate: 44100 stereo frames a second; a game frame lasts 33 ms.
inline constexpr double kCaptureFramesPerGameFrame = 44100.0 * 0.033;

// The interleaved samples of the WAV file's data chunk, or nothing when the file is not a WAV.
inline std::vector<std::int16_t> ReadWavSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  auto u32 = [&bytes](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                      bytes[at + 3] << 24);
  };
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return {};
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::size_t size = u32(at + 4);
    at += 8;
    if (id == "data") {
      std::vector<std::int16_t> samples;
      for (std::size_t i = at; i + 1 < bytes.size() && i + 1 < at + size; i += 2) {
        samples.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
      }
      return samples;
    }
    at += size + (size & 1);
  }
  return {};
}

// Root mean square of the stereo samples between two game frames (counted from the capture's
// start).
inline double Loudness(const std::vector<std::int16_t>& samples, int fromFrame, int toFrame) {
  const auto first = static_cast<std::size_t>(fromFrame * kCaptureFramesPerGameFrame) * 2;
  const auto last = static_cast<std::size_t>(toFrame * kCaptureFramesPerGameFrame) * 2;
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = first; i < last && i < samples.size(); ++i, ++n) {
    sum += static_cast<double>(samples[i]) * samples[i];
  }
  return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n));
}

}  // namespace gametest
