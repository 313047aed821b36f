// Writing the runtime's BGR pictures straight into a 32-bit window surface, zoomed.
#include "platform/sdl/window_pixels.h"

#include <cstddef>
#include <cstring>

namespace tessaril::platform {

namespace {

constexpr std::uint32_t kOpaqueAlpha = 0xFF000000u;
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// One row at zoom 1. Four bytes read at a BGR pixel are 0x??RRGGBB as a little-endian word, so
// each pixel is one load and two bit operations; the row's last pixel is read byte by byte, as
// the byte after it may lie past the picture's end.
void WriteRow(const std::uint8_t* from, int w, std::uint8_t* to) {
  for (int x = 0; x + 1 < w; ++x, from += 3, to += sizeof(std::uint32_t)) {
    std::uint32_t word;
    std::memcpy(&word, from, sizeof word);
    word = (word & kColourBits) | kOpaqueAlpha;
    std::memcpy(to, &word, sizeof word);
  }
  if (w <= 0) return;
  const std::uint32_t last = kOpaqueAlpha | static_cast<std::uint32_t>(from[2]) << 16 |
                             static_cast<std::uint32_t>(from[1]) << 8 | from[0];
  std::memcpy(to, &last, sizeof last);
}

// One row with each pixel repeated zoom times.
void WriteZoomedRow(const std::uint8_t* from, int w, int zoom, std::uint8_t* to) {
  for (int x = 0; x < w; ++x, from += 3) {
    const std::uint32_t word = kOpaqueAlpha | static_cast<std::uint32_t>(from[2]) << 16 |
                               static_cast<std::uint32_t>(from[1]) << 8 | from[0];
    for (int i = 0; i < zoom; ++i, to += sizeof word) std::memcpy(to, &word, sizeof word);
  }
}

}  // namespace

void WriteXrgbArea(const std::uint8_t* bgr, int stride, int w, int h, int zoom, std::uint8_t* out,
                   int pitch) {
  const std::size_t rowBytes = static_cast<std::size_t>(w) * zoom * sizeof(std::uint32_t);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* from = bgr + static_cast<std::size_t>(y) * stride;
    std::uint8_t* first = out + static_cast<std::size_t>(y) * zoom * pitch;
    if (zoom == 1) {
      WriteRow(from, w, first);
      continue;
    }
    WriteZoomedRow(from, w, zoom, first);
    // The other rows of a zoomed pixel row are copies of its first.
    for (int copy = 1; copy < zoom; ++copy) {
      std::memcpy(first + static_cast<std::size_t>(copy) * pitch, first, rowBytes);
    }
  }
}

}  // namespace tessaril::platform
