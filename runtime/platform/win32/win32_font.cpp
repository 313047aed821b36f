// Native fonts on Windows, rendered by GDI. A face the system has (Verdana, Times New Roman) is
// used as named; any other resolves through the same alias table as on Linux to the Liberation
// and DejaVu files shipped in the program's Fonts\ folder, which are added for this process only
// before the first font is made. GDI renders each glyph's coverage (GetGlyphOutline); the layout
// on top is the one every backend shares (glyph_font.h): whole-pixel advances, no kerning.
#include <string>
#include <vector>

#include "platform/face_names.h"
#include "platform/glyph_font.h"
#include "platform/shipped_fonts.h"
#include "platform/win32/win32_internal.h"

namespace tessaril::platform {
namespace {

constexpr const char* kFontsFolder = "Fonts/";
// The family taken when nothing else can be made, as on Linux.
constexpr const char* kLastResortFamily = "DejaVu Sans";
constexpr int kGrayLevels = 64;  // GGO_GRAY8_BITMAP gives coverage 0 to 64
constexpr int kOpaque = 255;

// Adds every font file of the program's Fonts\ folder, once, for this process alone.
void AddShippedFonts() {
  static const bool added = [] {
    const std::string folder = ProgramFolder() + kFontsFolder;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*.ttf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    do {
      AddFontResourceExA((folder + found.cFileName).c_str(), FR_PRIVATE, nullptr);
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
    return true;
  }();
  (void)added;
}

int CALLBACK NoteFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

// Whether the system (or the shipped fonts added to this process) has the family.
bool SystemHasFamily(const std::string& family) {
  if (family.empty() || family.size() >= LF_FACESIZE) return false;
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  family.copy(wanted.lfFaceName, family.size());
  bool found = false;
  const HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(dc, &wanted, &NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// The GDI family a face name leads to: its own when the system has it, else the shipped file's.
FontFile Resolve(const char* faceName) {
  AddShippedFonts();
  const FaceRequest asked = SplitFaceName(faceName);
  if (SystemHasFamily(asked.family)) {
    FontFile file;
    file.family = asked.family;
    file.style = asked.bold ? (asked.italic ? "Bold Italic" : "Bold")
                            : (asked.italic ? "Italic" : "Regular");
    file.path = asked.family;
    return file;
  }
  FontFile file = ResolveShippedFont(faceName);
  file.path = ProgramFolder() + kFontsFolder + file.path;
  return file;
}

class GdiFont final : public GlyphFont {
 public:
  GdiFont(HDC dc, HFONT font, HGDIOBJ old) : dc_(dc), font_(font), old_(old) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    SetAscent(metrics.tmAscent);
  }
  ~GdiFont() override {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }

 private:
  void Render(unsigned char code, Glyph* out) override {
    Glyph& g = *out;
    g.advance = g.left = g.top = g.width = g.rows = 0;
    g.coverage.clear();
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    const DWORD size =
        GetGlyphOutlineW(dc_, code, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR) return;
    g.advance = metrics.gmCellIncX;
    g.left = metrics.gmptGlyphOrigin.x;
    g.top = metrics.gmptGlyphOrigin.y;
    if (size == 0) return;  // a glyph with no ink: a space
    std::vector<BYTE> bitmap(size);
    if (GetGlyphOutlineW(dc_, code, GGO_GRAY8_BITMAP, &metrics, size, bitmap.data(), &identity) ==
        GDI_ERROR) {
      return;
    }
    g.width = static_cast<int>(metrics.gmBlackBoxX);
    g.rows = static_cast<int>(metrics.gmBlackBoxY);
    const int pitch = (g.width + 3) & ~3;  // rows are DWORD-aligned
    if (static_cast<std::size_t>(pitch) * g.rows > bitmap.size()) {
      g.width = g.rows = 0;
      return;
    }
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
    for (int row = 0; row < g.rows; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const int level = bitmap[static_cast<std::size_t>(row) * pitch + col];
        g.coverage[static_cast<std::size_t>(row) * g.width + col] = static_cast<std::uint8_t>(
            level >= kGrayLevels ? kOpaque : level * kOpaque / kGrayLevels);
      }
    }
  }

  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

std::unique_ptr<NativeFont> MakeFont(const std::string& family, bool bold, bool italic,
                                     int pixelHeight) {
  if (family.empty() || family.size() >= LF_FACESIZE) return nullptr;
  // A negative height asks for the character height (the em), as FreeType's pixel size does.
  const HFONT font =
      CreateFontA(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE,
                  FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                  ANTIALIASED_QUALITY, DEFAULT_PITCH, family.c_str());
  if (font == nullptr) return nullptr;
  const HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) {
    DeleteObject(font);
    return nullptr;
  }
  const HGDIOBJ old = SelectObject(dc, font);
  return std::make_unique<GdiFont>(dc, font, old);
}

}  // namespace

bool ResolveFontFile(const char* faceName, FontFile* out) {
  *out = Resolve(faceName);
  return !out->path.empty();
}

std::unique_ptr<NativeFont> CreateNativeFont(const char* faceName, int pixelHeight) {
  if (pixelHeight <= 0 || pixelHeight > kLargestFontPixels) return nullptr;
  const FontFile file = Resolve(faceName);
  const FaceRequest style = SplitFaceName(faceName);
  if (auto font = MakeFont(file.family, style.bold, style.italic, pixelHeight)) return font;
  // The chosen face cannot be made: any plain face that ships is better than none.
  return MakeFont(kLastResortFamily, style.bold, style.italic, pixelHeight);
}

}  // namespace tessaril::platform
