// Text laid out and blended glyph by glyph, shared by the native fonts of every backend.
//
// Each backend renders single Latin-1 glyphs its own way (FreeType on the desktop, canvas text in
// the browser); the layout on top of them is the same everywhere: whole-pixel advances, no
// kerning, the cell's top at the ascent above the baseline, coverage blended into BGR. Glyph
// coverage is kept per font while all fonts together stay under kKeptGlyphBytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tessaril::platform {

// One rendered glyph: its coverage bitmap and where it sits relative to the pen and baseline.
struct Glyph {
  bool loaded = false;
  bool kept = false;  // the coverage stays; otherwise it is rendered again for each drawing
  int left = 0;       // bitmap's left edge right of the pen
  int top = 0;        // bitmap's top row above the baseline
  int advance = 0;    // whole pixels
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width * rows bytes, 0 transparent, 255 solid
};

class GlyphFont : public NativeFont {
 public:
  ~GlyphFont() override;
  int Measure(const char* text) override;
  void Draw(const char* text, int x, int y, std::uint32_t colour, std::uint8_t* bgr, int stride,
            int width, int height) override;
  Extent Cover(const char* text, int x, int y) override;

 protected:
  // The cell's top lies `ascent` whole pixels above the baseline.
  void SetAscent(int ascent) { ascent_ = ascent; }
  // Renders a glyph's metrics and coverage; a glyph that cannot be rendered is left empty.
  virtual void Render(unsigned char code, Glyph* out) = 0;

 private:
  static constexpr int kGlyphSlots = 256;  // one per Latin-1 code
  const Glyph& Metrics(char c);
  template <typename Place>
  void Walk(const char* text, int x, int y, Place place);
  const Glyph& ForDrawing(char c);

  int ascent_ = 0;
  std::array<Glyph, kGlyphSlots> glyphs_{};
  Glyph scratch_;
  std::size_t keptBytes_ = 0;
};

}  // namespace tessaril::platform
