// Writing the runtime's BGR pictures straight into a 32-bit window surface, zoomed.
#include "platform/sdl/window_pixels.h"

#include <cstddef>
#include <cstring>

namespace tessaril::platform {

namespace {

constexpr std::uint32_t kOpaqueAlpha = 0xFF000000u;
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

void Store(std::uint8_t* p, std::uint32_t word) { std::memcpy(p, &word, sizeof word); }

std::uint32_t PixelAt(const std::uint8_t* p) {
  return kOpaqueAlpha | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// One row at zoom 1. Four BGR pixels are three little-endian words (BGRB GRBG RBGR): each word
// of the window is cut from one or two of them. The last pixels go one at a time.
void WriteRow(const std::uint8_t* from, int w, std::uint8_t* to) {
  constexpr int kGroup = 4;
  int x = 0;
  for (; x + kGroup <= w; x += kGroup, from += 3 * kGroup, to += kGroup * sizeof(std::uint32_t)) {
    const std::uint32_t a = Load(from), b = Load(from + 4), c = Load(from + 8);
    Store(to, kOpaqueAlpha | (a & kColourBits));
    Store(to + 4, kOpaqueAlpha | a >> 24 | (b & 0xFFFFu) << 8);
    Store(to + 8, kOpaqueAlpha | b >> 16 | (c & 0xFFu) << 16);
    Store(to + 12, kOpaqueAlpha | c >> 8);
  }
  for (; x < w; ++x, from += 3, to += sizeof(std::uint32_t)) Store(to, PixelAt(from));
}

// One row with each pixel repeated zoom times.
void WriteZoomedRow(const std::uint8_t* from, int w, int zoom, std::uint8_t* to) {
  for (int x = 0; x < w; ++x, from += 3) {
    const std::uint32_t word = PixelAt(from);
    for (int i = 0; i < zoom; ++i, to += sizeof word) Store(to, word);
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
