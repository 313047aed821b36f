// Native fonts on the desktop: face names resolved through fontconfig, glyphs rendered by
// FreeType. The face name's style ending and the alias table of stand-in families are shared
// with the other backends (face_names.h), and so is the layout on top of the glyphs
// (glyph_font.h): whole-pixel hinted advances and no kerning, the way a desktop text renderer
// without kerning does it, so that measuring and drawing agree.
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

#include "platform/face_names.h"
#include "platform/glyph_font.h"
#include "platform/platform.h"

namespace tessaril::platform {
namespace {

constexpr int kFixedShift = 6;  // FreeType's 26.6 fixed-point pixels
constexpr int kFixedOne = 1 << kFixedShift;
constexpr int kOpaque = 255;

// The family fontconfig is asked for when nothing else can be opened.
constexpr const char* kLastResortFamily = "DejaVu Sans";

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

// A font file's bytes, shared by the faces opened from them.
using FontBytes = std::shared_ptr<const std::vector<FT_Byte>>;

struct OpenedFace {
  FT_Face face = nullptr;
  FontBytes bytes;  // must outlive the face
};

class FreeTypeFont final : public GlyphFont {
 public:
  FreeTypeFont(OpenedFace opened, int pixelHeight)
      : face_(opened.face), bytes_(std::move(opened.bytes)) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelHeight));
    // The cell's top is the ascent above the baseline, rounded up to whole pixels.
    SetAscent(static_cast<int>((face_->size->metrics.ascender + kFixedOne - 1) >> kFixedShift));
  }
  ~FreeTypeFont() override { FT_Done_Face(face_); }

 private:
  // Renders a glyph's metrics and coverage; a glyph the face cannot render stays empty.
  void Render(unsigned char code, Glyph* out) override {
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

  FT_Face face_;
  FontBytes bytes_;  // released after the face, in the members' destruction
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
