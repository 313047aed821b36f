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
#include <vector>

#include "platform/platform.h"

// Loads a font file of the site as a face (waiting for it the first time). 1 when usable.
EM_ASYNC_JS(int, PageLoadFace, (const char* file),
            { return await Module.tessarilPage.loadFace(UTF8ToString(file)); });
// The ascent in whole pixels of a loaded face at a pixel height.
EM_JS(int, PageFaceAscent, (const char* file, int pixelHeight),
      { return Module.tessarilPage.faceAscent(UTF8ToString(file), pixelHeight); });
// Renders one character; `out` receives left, top, advance, width, rows and a malloc'd
// coverage pointer (width * rows bytes, or 0).
EM_JS(void, PageRenderGlyph, (const char* file, int pixelHeight, int code, int* out),
      { Module.tessarilPage.renderGlyph(UTF8ToString(file), pixelHeight, code, out); });

namespace tessaril::platform {
namespace {

constexpr int kGlyphSlots = 256;  // one per Latin-1 code
constexpr int kOpaque = 255;
enum GlyphField { kLeft, kTop, kAdvance, kWidth, kRows, kCoverage, kGlyphFields };

struct StyleEnding {
  std::string_view suffix;
  bool bold;
  bool italic;
};

// Longest ending first so that "Bold Italic" is not read as "Italic".
constexpr std::array<StyleEnding, 3> kEndings = {{
    {" Bold Italic", true, true},
    {" Bold", true, false},
    {" Italic", false, true},
}};

struct Alias {
  std::string_view family;
  std::string_view installed;
};

// Desktop families and the free families that stand in for them, as on the desktop.
constexpr std::array<Alias, 7> kAliases = {{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"Trebuchet MS", "DejaVu Sans"},
    {"Georgia", "DejaVu Serif"},
}};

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

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

FontFile Resolve(const char* faceName) {
  std::string_view name = faceName != nullptr ? faceName : "";
  int style = 0;
  for (const StyleEnding& ending : kEndings) {
    if (name.size() > ending.suffix.size() &&
        EqualNoCase(name.substr(name.size() - ending.suffix.size()), ending.suffix)) {
      name.remove_suffix(ending.suffix.size());
      style = (ending.bold ? 1 : 0) + (ending.italic ? 2 : 0);
      break;
    }
  }
  for (const Alias& alias : kAliases) {
    if (EqualNoCase(name, alias.family)) {
      name = alias.installed;
      break;
    }
  }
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

struct Glyph {
  bool loaded = false;
  bool kept = false;
  int left = 0;
  int top = 0;
  int advance = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;
};

std::size_t g_keptGlyphBytes = 0;

class CanvasFont final : public NativeFont {
 public:
  CanvasFont(std::string file, int pixelHeight)
      : file_(std::move(file)),
        pixelHeight_(pixelHeight),
        ascent_(PageFaceAscent(file_.c_str(), pixelHeight)) {}
  ~CanvasFont() override { g_keptGlyphBytes -= keptBytes_; }

  int Measure(const char* text) override {
    if (text == nullptr) return 0;
    int width = 0;
    for (const char* p = text; *p != '\0'; ++p) width += Metrics(*p).advance;
    return width;
  }

  void Draw(const char* text, int x, int y, std::uint32_t colour, std::uint8_t* bgr, int stride,
            int width, int height) override {
    if (text == nullptr || bgr == nullptr) return;
    const std::uint8_t channel[3] = {static_cast<std::uint8_t>(colour & 0xFF),
                                     static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                                     static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
    long long pen = x;
    const long long baseline = static_cast<long long>(y) + ascent_;
    for (const char* p = text; *p != '\0'; ++p) {
      const Glyph& metrics = Metrics(*p);
      const long long left = pen + metrics.left;
      const long long top = baseline - metrics.top;
      pen += metrics.advance;
      if (left >= width || top >= height || left + metrics.width <= 0 || top + metrics.rows <= 0) {
        continue;
      }
      Blend(ForDrawing(*p), static_cast<int>(left), static_cast<int>(top), channel, bgr, stride,
            width, height);
    }
  }

 private:
  const Glyph& Metrics(char c) {
    const auto code = static_cast<unsigned char>(c);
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

  const Glyph& ForDrawing(char c) {
    const Glyph& g = Metrics(c);
    if (g.kept) return g;
    Render(static_cast<unsigned char>(c), &scratch_);
    return scratch_;
  }

  void Render(unsigned char code, Glyph* g) const {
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

  static void Blend(const Glyph& g, int left, int top, const std::uint8_t channel[3],
                    std::uint8_t* bgr, int stride, int width, int height) {
    const int firstRow = std::max(0, -top), endRow = std::min(g.rows, height - top);
    const int firstCol = std::max(0, -left), endCol = std::min(g.width, width - left);
    for (int row = firstRow; row < endRow; ++row) {
      std::uint8_t* line = bgr + static_cast<std::ptrdiff_t>(top + row) * stride;
      for (int col = firstCol; col < endCol; ++col) {
        const int a = g.coverage[static_cast<std::size_t>(row) * g.width + col];
        if (a == 0) continue;
        std::uint8_t* px = line + (left + col) * 3;
        for (int k = 0; k < 3; ++k) {
          px[k] =
              static_cast<std::uint8_t>((channel[k] * a + px[k] * (kOpaque - a) + 127) / kOpaque);
        }
      }
    }
  }

  std::string file_;
  int pixelHeight_;
  int ascent_;
  std::array<Glyph, kGlyphSlots> glyphs_{};
  Glyph scratch_;
  std::size_t keptBytes_ = 0;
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
