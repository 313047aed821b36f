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

struct Alias {
  std::string_view family;
  std::string_view installed;
};

// Families the desktop's font matching puts in for a few more names; the result counts as a
// stand-in there, since its family differs from the one asked for.
constexpr std::array<Alias, 2> kMatchedFamilies = {{
    {"Times", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
}};

// The families shipped with the site, by their files' names and their style names: regular,
// bold, italic, bold italic.
struct Family {
  std::string_view name;
  std::array<std::string_view, 4> files;
  std::array<std::string_view, 4> styles;
};

constexpr std::array<std::string_view, 4> kPlainStyles = {"Regular", "Bold", "Italic",
                                                          "Bold Italic"};
constexpr std::array<Family, 5> kFamilies = {{
    {"Liberation Sans",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"},
     kPlainStyles},
    {"Liberation Serif",
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"},
     kPlainStyles},
    {"Liberation Mono",
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"},
     kPlainStyles},
    {"DejaVu Sans",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
      "DejaVuSans-BoldOblique.ttf"},
     {"Book", "Bold", "Oblique", "Bold Oblique"}},
    {"DejaVu Serif",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
      "DejaVuSerif-BoldItalic.ttf"},
     {"Book", "Bold", "Italic", "Bold Italic"}},
}};
// The family taken for a face that is none of the above, as the nearest installed family.
constexpr std::size_t kLastResortFamily = 3;

FontFile Resolve(const char* faceName) {
  const FaceRequest request = ParseFaceName(faceName);
  std::string_view name = request.family;
  const int style = (request.bold ? 1 : 0) + (request.italic ? 2 : 0);
  bool matched = false;
  for (const Alias& alias : kMatchedFamilies) {
    if (EqualNoCase(name, alias.family)) {
      name = alias.installed;
      matched = true;
      break;
    }
  }
  std::size_t family = kLastResortFamily;
  bool found = false;
  for (std::size_t i = 0; i < kFamilies.size() && !found; ++i) {
    if (EqualNoCase(name, kFamilies[i].name)) family = i, found = true;
  }
  const auto which = static_cast<std::size_t>(style);
  FontFile file;
  file.path = std::string(kFamilies[family].files[which]);
  file.family = std::string(kFamilies[family].name);
  file.style = std::string(kFamilies[family].styles[which]);
  file.standIn = !found || matched;
  return file;
}

// Which of its family's four styles a resolved file is.
std::size_t StyleIndex(const FontFile& file) {
  for (const Family& family : kFamilies) {
    const auto at = std::find(family.files.begin(), family.files.end(), file.path);
    if (at != family.files.end()) return static_cast<std::size_t>(at - family.files.begin());
  }
  return 0;
}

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
  *out = Resolve(faceName);
  return true;
}

std::unique_ptr<NativeFont> CreateNativeFont(const char* faceName, int pixelHeight) {
  if (pixelHeight <= 0 || pixelHeight > kLargestFontPixels) return nullptr;
  FontFile file = Resolve(faceName);
  if (PageLoadFace(file.path.c_str()) == 0) {
    // The chosen file cannot be loaded: any plain face that ships is better than none.
    file.path = std::string(kFamilies[kLastResortFamily].files[StyleIndex(file)]);
    if (PageLoadFace(file.path.c_str()) == 0) return nullptr;
  }
  return std::make_unique<CanvasFont>(file.path, pixelHeight);
}

}  // namespace tessaril::platform
