// The window's direct pixel writer against SDL's own blit of the same zoomed area.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/sdl/window_pixels.h"

namespace {

// Checks WriteXrgbArea word by word against a picture that SDL makes from the same random BGR
// bytes. Blitted enlarges the area itself, lets SDL convert and place it on a surface filled with
// a marker, and returns the pixels without row padding. The test hands the writer a buffer of the
// same size and marker, so it checks both the pixels inside the area and those that must stay as
// they were.
constexpr int kWidth = 13;  // odd, so that BGR rows need padding to their stride
constexpr int kHeight = 7;
// A row of 13 pixels takes 39 bytes, so one byte of padding follows; stepping by the pixel bytes
// alone would drift by one byte a row.
constexpr int kStride = 40;
constexpr std::uint32_t kUntouched = 0x12345678u;

// Each pixel of a BGR area as a zoom x zoom block, blitted by SDL into a surface of `format`.
std::vector<std::uint32_t> Blitted(const std::vector<std::uint8_t>& bgr, int x, int y, int w, int h,
                                   int zoom, Uint32 format, int surfaceWidth, int surfaceHeight) {
  std::vector<std::uint8_t> zoomed(static_cast<std::size_t>(w) * zoom * 3 * h * zoom);
  for (int row = 0; row < h * zoom; ++row) {
    for (int col = 0; col < w * zoom; ++col) {
      // Integer division repeats each source pixel: at zoom 3, columns 0 to 2 read pixel x and
      // column 3 reads x + 1.
      const std::uint8_t* from = &bgr[(y + row / zoom) * kStride + (x + col / zoom) * 3];
      std::memcpy(&zoomed[(static_cast<std::size_t>(row) * w * zoom + col) * 3], from, 3);
    }
  }
  // The surface uses the memory of zoomed without copying it, so the vector has to live until the
  // surface is freed.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(zoomed.data(), w * zoom, h * zoom, 24,
                                                           w * zoom * 3, SDL_PIXELFORMAT_BGR24);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, surfaceWidth, surfaceHeight, 32, format);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surfaceWidth) * surfaceHeight);
  // These zeros differ from the marker and count as blitted pixels, so a failed surface makes the
  // comparison fail.
  if (source == nullptr || target == nullptr) return pixels;
  for (int row = 0; row < surfaceHeight; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                  row * target->pitch);
    for (int col = 0; col < surfaceWidth; ++col) line[col] = kUntouched;
  }
  // SDL takes only the position from this rectangle; the size comes from the source.
  SDL_Rect to{x * zoom, y * zoom, w * zoom, h * zoom};
  SDL_BlitSurface(source, nullptr, target, &to);
  for (int row = 0; row < surfaceHeight; ++row) {
    std::memcpy(&pixels[static_cast<std::size_t>(row) * surfaceWidth],
                static_cast<std::uint8_t*>(target->pixels) + row * target->pitch,
                static_cast<std::size_t>(surfaceWidth) * 4);
  }
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
  return pixels;
}

TEST(WindowPixels, EqualSdlsBlitForEachZoomAndFormat) {
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(kStride) * kHeight);
  for (auto& b : bgr) b = static_cast<std::uint8_t>(random());
  struct Case {
    int x, y, w, h, zoom;
    Uint32 format;
  };
  const Case cases[] = {
      {0, 0, kWidth, kHeight, 1, SDL_PIXELFORMAT_RGB888},
      {3, 2, 5, 4, 1, SDL_PIXELFORMAT_ARGB8888},
      {1, 1, 1, 1, 2, SDL_PIXELFORMAT_RGB888},
      {2, 3, 11, 4, 2, SDL_PIXELFORMAT_ARGB8888},
      {0, 0, kWidth, kHeight, 3, SDL_PIXELFORMAT_RGB888},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "area " << c.x << "," << c.y << " " << c.w << "x" << c.h << " zoom " << c.zoom
                 << " " << SDL_GetPixelFormatName(c.format));
    const int surfaceWidth = kWidth * c.zoom + 2;  // a pitch wider than the picture
    const int surfaceHeight = kHeight * c.zoom;
    const std::vector<std::uint32_t> expected =
        Blitted(bgr, c.x, c.y, c.w, c.h, c.zoom, c.format, surfaceWidth, surfaceHeight);
    std::vector<std::uint32_t> got(expected.size(), kUntouched);
    const int pitch = surfaceWidth * 4;
    // Both pointers start at the area's corner. For the area 2,3 at zoom 2 the source offset is 3
    // * 40 + 2 * 3 = 126, and with a pitch of 28 * 4 = 112 the target offset is 6 * 112 + 4 * 4 =
    // 688.
    tessaril::platform::WriteXrgbArea(
        &bgr[c.y * kStride + c.x * 3], kStride, c.w, c.h, c.zoom,
        reinterpret_cast<std::uint8_t*>(got.data()) + c.y * c.zoom * pitch + c.x * c.zoom * 4,
        pitch);
    // A 24-bit display ignores the top byte of an RGB888 word.
    const std::uint32_t mask = c.format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Outside the area the whole word is compared without the mask, so a stray write to the top
      // byte shows too.
      const bool inside = expected[i] != kUntouched;
      ASSERT_EQ(inside ? got[i] & mask : got[i], inside ? expected[i] & mask : kUntouched)
          << "pixel " << i % surfaceWidth << "," << i / surfaceWidth;
    }
  }
}

}  // namespace
