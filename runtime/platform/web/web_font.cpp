// Native fonts in the page: the same font files the desktop's alias table resolves to, shipped
// with the site, loaded by the page as font faces and rendered glyph by glyph by the browser's
// canvas text, then laid out and blended exactly as the desktop lays out FreeType's glyphs
// (whole-pixel advances, no kerning, the cell's top at the ascent above the baseline).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/face_names.h"
#include "platform/glyph_font.h"
#include "platform/platform.h"
#include "platform/shipped_fonts.h"

// Whether a font file of the site is a usable face: the page loads every face it ships before
// the app starts, so the answer is there at once. 1 when usable.
EM_JS(int, PageLoadFace, (const char* file),
      { return Module.tessarilPage.faceLoaded(UTF8ToString(file)); });
// The ascent in whole pixels of a loaded face at a pixel height.
EM_JS(int, PageFaceAscent, (const char* file, int pixelHeight),
      { return Module.tessarilPage.faceAscent(UTF8ToString(file), pixelHeight); });
// Renders one character; `out` receives left, top, advance, width, rows and a malloc'd
// coverage pointer (width * rows bytes, or 0).
EM_JS(void, PageRenderGlyph, (const char* file, int pixelHeight, int code, int* out),
      { Module.tessarilPage.renderGlyph(UTF8ToString(file), pixelHeight, code, out); });

namespace tessaril::platform {
namespace {

enum GlyphField { kLeft, kTop, kAdvance, kWidth, kRows, kCoverage, kGlyphFields };

class CanvasFont final : public GlyphFont {
 public:
  CanvasFont(std::string file, int pixelHeight)
      : file_(std::move(file)), pixelHeight_(pixelHeight) {
    SetAscent(PageFaceAscent(file_.c_str(), pixelHeight));
  }

 private:
  void Render(unsigned char code, Glyph* g) override {
    int fields[kGlyphFields] = {};
    PageRenderGlyph(file_.c_str(), pixelHeight_, code, fields);
    g->left = fields[kLeft];
    g->top = fields[kTop];
    g->advance = fields[kAdvance];
    g->width = fields[kWidth];
    g->rows = fields[kRows];
    auto* coverage =
        reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(fields[kCoverage]));
    if (coverage == nullptr) {
      g->width = g->rows = 0;
      g->coverage.clear();
      return;
    }
    g->coverage.assign(coverage, coverage + static_cast<std::size_t>(g->width) * g->rows);
    std::free(coverage);
  }

  std::string file_;
  int pixelHeight_;
};

}  // namespace

bool ResolveFontFile(const char* faceName, FontFile* out) {
  *out = ResolveShippedFont(faceName);
  return true;
}

std::unique_ptr<NativeFont> CreateNativeFont(const char* faceName, int pixelHeight) {
  if (pixelHeight <= 0 || pixelHeight > kLargestFontPixels) return nullptr;
  FontFile file = ResolveShippedFont(faceName);
  if (PageLoadFace(file.path.c_str()) == 0) {
    // The chosen file cannot be loaded: any plain face that ships is better than none.
    file.path = LastResortShippedFile(file);
    if (PageLoadFace(file.path.c_str()) == 0) return nullptr;
  }
  return std::make_unique<CanvasFont>(file.path, pixelHeight);
}

}  // namespace tessaril::platform
