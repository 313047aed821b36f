// Text laid out and blended glyph by glyph, with glyph coverage kept under a shared allowance.
#include "platform/glyph_font.h"

#include <algorithm>

namespace tessaril::platform {
namespace {

constexpr int kOpaque = 255;

// Coverage bytes kept by all fonts together, held below kKeptGlyphBytes.
std::size_t g_keptGlyphBytes = 0;

// Mixes the colour into the target by each pixel's coverage; uncovered pixels stay.
// Only the rows and columns inside the target are walked; (left, top) overlaps it.
void Blend(const Glyph& g, int left, int top, const std::uint8_t channel[3], std::uint8_t* bgr,
           int stride, int width, int height) {
  const int firstRow = std::max(0, -top), endRow = std::min(g.rows, height - top);
  const int firstCol = std::max(0, -left), endCol = std::min(g.width, width - left);
  for (int row = firstRow; row < endRow; ++row) {
    std::uint8_t* line = bgr + static_cast<std::ptrdiff_t>(top + row) * stride;
    for (int col = firstCol; col < endCol; ++col) {
      const int a = g.coverage[static_cast<std::size_t>(row) * g.width + col];
      if (a == 0) continue;
      std::uint8_t* px = line + (left + col) * 3;
      for (int k = 0; k < 3; ++k) {
        px[k] = static_cast<std::uint8_t>((channel[k] * a + px[k] * (kOpaque - a) + 127) / kOpaque);
      }
    }
  }
}

}  // namespace

GlyphFont::~GlyphFont() { g_keptGlyphBytes -= keptBytes_; }

int GlyphFont::Measure(const char* text) {
  if (text == nullptr) return 0;
  int width = 0;
  for (const char* p = text; *p != '\0'; ++p) width += Metrics(*p).advance;
  return width;
}

// Calls place(c, metrics, left, top) for each glyph of the text laid out from (x, y), with the
// box's top-left corner. Places are wide: a text far off the target must not overflow on its way
// across.
template <typename Place>
void GlyphFont::Walk(const char* text, int x, int y, Place place) {
  long long pen = x;
  const long long baseline = static_cast<long long>(y) + ascent_;
  for (const char* p = text; *p != '\0'; ++p) {
    const Glyph& metrics = Metrics(*p);
    place(*p, metrics, pen + metrics.left, baseline - metrics.top);
    pen += metrics.advance;
  }
}

void GlyphFont::Draw(const char* text, int x, int y, std::uint32_t colour, std::uint8_t* bgr,
                     int stride, int width, int height) {
  if (text == nullptr || bgr == nullptr) return;
  const std::uint8_t channel[3] = {static_cast<std::uint8_t>(colour & 0xFF),
                                   static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                                   static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
  Walk(text, x, y, [&](char c, const Glyph& metrics, long long left, long long top) {
    // Glyphs wholly outside the target are neither rendered again nor walked.
    if (left >= width || top >= height || left + metrics.width <= 0 || top + metrics.rows <= 0) {
      return;
    }
    Blend(ForDrawing(c), static_cast<int>(left), static_cast<int>(top), channel, bgr, stride, width,
          height);
  });
}

NativeFont::Extent GlyphFont::Cover(const char* text, int x, int y) {
  Extent e;
  if (text == nullptr) return e;
  Walk(text, x, y, [&](char, const Glyph& metrics, long long left, long long top) {
    if (metrics.width <= 0 || metrics.rows <= 0) return;
    const Extent g{left, top, left + metrics.width, top + metrics.rows};
    const bool first = e.right <= e.left;
    e = first ? g
              : Extent{std::min(e.left, g.left), std::min(e.top, g.top), std::max(e.right, g.right),
                       std::max(e.bottom, g.bottom)};
  });
  return e;
}

// The glyph's metrics, rendering it on first use; its coverage is kept while the fonts' shared
// allowance lasts.
const Glyph& GlyphFont::Metrics(char c) {
  const auto code = static_cast<unsigned char>(c);  // Latin-1 code = Unicode code point
  Glyph& g = glyphs_[code];
  if (g.loaded) return g;
  g.loaded = true;
  Render(code, &g);
  if (g_keptGlyphBytes + g.coverage.size() <= kKeptGlyphBytes) {
    g.kept = true;
    g_keptGlyphBytes += g.coverage.size();
    keptBytes_ += g.coverage.size();
  } else {
    g.coverage = std::vector<std::uint8_t>();
  }
  return g;
}

// The glyph with its coverage: the kept one, or a fresh rendering in a scratch glyph.
const Glyph& GlyphFont::ForDrawing(char c) {
  const Glyph& g = Metrics(c);
  if (g.kept) return g;
  Render(static_cast<unsigned char>(c), &scratch_);
  return scratch_;
}

}  // namespace tessaril::platform
