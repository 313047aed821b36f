// Small fixtures for the text tests: glyph folders, solid pictures and reading the screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tessaril_host.h"

namespace textfix {

// Writes a w x h PNG of one colour as Assets/<name> under `folder`.
inline bool WriteSolidPng(const std::string& folder, const std::string& name, int w, int h,
                          int rgb) {
  const int stride = (w * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = pixels.data() + y * stride + x * 3;
      px[0] = rgb & 0xFF;
      px[1] = (rgb >> 8) & 0xFF;
      px[2] = (rgb >> 16) & 0xFF;
    }
  }
  const std::filesystem::path path = std::filesystem::path(folder) / "Assets" / name;
  std::filesystem::create_directories(path.parent_path());
  return tessaril::platform::WritePngFile(path.string(), pixels.data(), stride, w, h);
}

// The width the glyph fixture gives a character: 3 to 7 pixels, so layout errors show.
inline int GlyphWidth(int code) { return 3 + code % 5; }
inline constexpr int kGlyphHeight = 8;

// A glyph folder Assets/<folder>/F032.png .. F126.png, each glyph GlyphWidth(code) wide.
inline bool WriteGlyphFolder(const std::string& root, const std::string& folder) {
  for (int code = 32; code <= 126; ++code) {
    char name[16];
    std::snprintf(name, sizeof name, "/F%03d.png", code);
    if (!WriteSolidPng(root, folder + name, GlyphWidth(code), kGlyphHeight, code * 0x010203)) {
      return false;
    }
  }
  return true;
}

struct Rgb {
  int r, g, b;
  int Packed() const { return (r << 16) | (g << 8) | b; }
};

inline Rgb ScreenPixel(int x, int y) {
  int w = 0, h = 0, stride = 0;
  const unsigned char* p = HostScreen(&w, &h, &stride);
  const unsigned char* px = p + y * stride + x * 3;
  return {px[2], px[1], px[0]};
}

// Pixels of a rectangle that differ from `background`, how many are exactly `colour`, and the
// box around them.
struct Ink {
  int changed = 0;
  int exact = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

inline Ink InkIn(int x0, int y0, int x1, int y1, int background, int colour) {
  Ink ink;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int rgb = ScreenPixel(x, y).Packed();
      if (rgb == background) continue;
      ++ink.changed;
      if (rgb == colour) ++ink.exact;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

}  // namespace textfix
