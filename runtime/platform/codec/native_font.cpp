// Native fonts: face names resolved through fontconfig, glyphs rendered by FreeType onto BGR.
//
// A face name is a family followed by an optional "Bold", "Italic" or "Bold Italic" ending. The
// desktop families the runtime names are mapped to metric-compatible or nearest free families
// through a fixed alias table, so that the choice does not depend on what else is installed.
// Text is laid out glyph by glyph with whole-pixel hinted advances and no kerning, the way a
// desktop text renderer without kerning does it; measuring and drawing share that layout.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tessaril::platform {
namespace {

constexpr int kGlyphSlots = 256;  // one per Latin-1 code
constexpr int kFixedShift = 6;    // FreeType's 26.6 fixed-point pixels
constexpr int kFixedOne = 1 << kFixedShift;
constexpr int kOpaque = 255;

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

// Desktop families and the free families that stand in for them.
constexpr std::array<Alias, 7> kAliases = {{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"Trebuchet MS", "DejaVu Sans"},
    {"Georgia", "DejaVu Serif"},
}};

// The family fontconfig is asked for when nothing else can be opened.
constexpr const char* kLastResortFamily = "DejaVu Sans";

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct FaceRequest {
  std::string family;
  bool bold = false;
  bool italic = false;
};

FaceRequest ParseFaceName(const char* faceName) {
  FaceRequest request;
  std::string_view name = faceName != nullptr ? faceName : "";
  for (const StyleEnding& ending : kEndings) {
    if (name.size() > ending.suffix.size() &&
        EqualNoCase(name.substr(name.size() - ending.suffix.size()), ending.suffix)) {
      name.remove_suffix(ending.suffix.size());
      request.bold = ending.bold;
      request.italic = ending.italic;
      break;
    }
  }
  request.family = std::string(name);
  for (const Alias& alias : kAliases) {
    if (EqualNoCase(request.family, alias.family)) {
      request.family = std::string(alias.installed);
      break;
    }
  }
  return request;
}

std::string PatternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
    return {};
  }
  return reinterpret_cast<const char*>(value);
}

// Asks fontconfig for the best scalable face of a family in the given weight and slant.
bool MatchFamily(const std::string& family, bool bold, bool italic, FontFile* out) {
  if (FcInit() == FcFalse) return false;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  out->path = PatternString(match, FC_FILE);
  out->family = PatternString(match, FC_FAMILY);
  out->style = PatternString(match, FC_STYLE);
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  out->index = index;
  FcPatternDestroy(match);
  out->standIn = !EqualNoCase(out->family, family);
  return !out->path.empty();
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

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

// A font file's bytes, shared by the faces opened from them.
using FontBytes = std::shared_ptr<const std::vector<FT_Byte>>;

struct OpenedFace {
  FT_Face face = nullptr;
  FontBytes bytes;  // must outlive the face
};

// Coverage bytes kept by all fonts together, held below kKeptGlyphBytes.
std::size_t g_keptGlyphBytes = 0;

class FreeTypeFont final : public NativeFont {
 public:
  FreeTypeFont(OpenedFace opened, int pixelHeight)
      : face_(opened.face), bytes_(std::move(opened.bytes)) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelHeight));
    // The cell's top is the ascent above the baseline, rounded up to whole pixels.
    ascent_ = static_cast<int>((face_->size->metrics.ascender + kFixedOne - 1) >> kFixedShift);
  }
  ~FreeTypeFont() override {
    g_keptGlyphBytes -= keptBytes_;
    FT_Done_Face(face_);
  }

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
    // Places are wide: a text far off the target must not overflow on its way across.
    long long pen = x;
    const long long baseline = static_cast<long long>(y) + ascent_;
    for (const char* p = text; *p != '\0'; ++p) {
      const Glyph& metrics = Metrics(*p);
      const long long left = pen + metrics.left;
      const long long top = baseline - metrics.top;
      pen += metrics.advance;
      // Glyphs wholly outside the target are neither rendered again nor walked.
      if (left >= width || top >= height || left + metrics.width <= 0 || top + metrics.rows <= 0) {
        continue;
      }
      Blend(ForDrawing(*p), static_cast<int>(left), static_cast<int>(top), channel, bgr, stride,
            width, height);
    }
  }

 private:
  // The glyph's metrics, rendering it on first use; its coverage is kept while the fonts'
  // shared allowance lasts.
  const Glyph& Metrics(char c) {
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
  const Glyph& ForDrawing(char c) {
    const Glyph& g = Metrics(c);
    if (g.kept) return g;
    Render(static_cast<unsigned char>(c), &scratch_);
    return scratch_;
  }

  // Renders a glyph's metrics and coverage; a glyph the face cannot render stays empty.
  void Render(unsigned char code, Glyph* out) {
    Glyph& g = *out;
    g.advance = g.left = g.top = g.width = g.rows = 0;
    g.coverage.clear();
    if (FT_Load_Char(face_, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return;
    const FT_GlyphSlot slot = face_->glyph;
    g.advance = static_cast<int>((slot->advance.x + kFixedOne / 2) >> kFixedShift);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) return;
    g.width = static_cast<int>(bitmap.width);
    g.rows = static_cast<int>(bitmap.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : kOpaque;
    for (int row = 0; row < g.rows; ++row) {
      const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      for (int col = 0; col < g.width; ++col) {
        g.coverage[static_cast<std::size_t>(row) * g.width + col] =
            static_cast<std::uint8_t>(src[col] * kOpaque / levels);
      }
    }
  }

  // Mixes the colour into the target by each pixel's coverage; uncovered pixels stay.
  // Only the rows and columns inside the target are walked; (left, top) overlaps it.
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

  FT_Face face_;
  FontBytes bytes_;  // released after the face, in the members' destruction
  int ascent_ = 0;
  std::array<Glyph, kGlyphSlots> glyphs_{};
  Glyph scratch_;
  std::size_t keptBytes_ = 0;
};

// Font files are read once and shared by every font made from them while any of those lives, so
// that many fonts of one face hold one copy of its file.
FontBytes ReadFontFile(const std::string& path) {
  static auto* files = new std::map<std::string, std::weak_ptr<const std::vector<FT_Byte>>>();
  std::weak_ptr<const std::vector<FT_Byte>>& entry = (*files)[path];
  if (FontBytes shared = entry.lock()) return shared;
  std::ifstream in(path, std::ios::binary);
  auto bytes = std::make_shared<const std::vector<FT_Byte>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
  if (bytes->empty()) return nullptr;
  entry = bytes;
  return bytes;
}

OpenedFace OpenFace(const FontFile& file) {
  FT_Library library = Library();
  if (library == nullptr || file.path.empty()) return {};
  OpenedFace opened;
  opened.bytes = ReadFontFile(file.path);
  if (opened.bytes == nullptr) return {};
  if (FT_New_Memory_Face(library, opened.bytes->data(), static_cast<FT_Long>(opened.bytes->size()),
                         file.index, &opened.face) != 0) {
    return {};
  }
  if (!FT_IS_SCALABLE(opened.face)) {
    FT_Done_Face(opened.face);
    return {};
  }
  return opened;
}

}  // namespace

bool ResolveFontFile(const char* faceName, FontFile* out) {
  *out = FontFile();
  const FaceRequest request = ParseFaceName(faceName);
  return MatchFamily(request.family, request.bold, request.italic, out);
}

std::unique_ptr<NativeFont> CreateNativeFont(const char* faceName, int pixelHeight) {
  if (pixelHeight <= 0 || pixelHeight > kLargestFontPixels) return nullptr;
  FontFile file;
  OpenedFace opened;
  if (ResolveFontFile(faceName, &file)) opened = OpenFace(file);
  if (opened.face == nullptr) {
    // The chosen file cannot be opened: any plain face that exists is better than none.
    const FaceRequest request = ParseFaceName(faceName);
    if (MatchFamily(kLastResortFamily, request.bold, request.italic, &file)) {
      opened = OpenFace(file);
    }
  }
  if (opened.face == nullptr) return nullptr;
  return std::make_unique<FreeTypeFont>(std::move(opened), pixelHeight);
}

}  // namespace tessaril::platform
