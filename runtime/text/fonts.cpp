// The font table (glyph folders and native fonts), the native font table and the measuring font.
#include <array>
#include <memory>

#include "tessaril.h"
#include "text/text_internal.h"
#include "text/text_state.h"

namespace tessaril {
namespace {

constexpr int kMaxFonts = 10;         // handles 1 to 9
constexpr int kMaxNativeFonts = 100;  // indexes 1 to 99, slot 0 the default font
constexpr int kGlyphCodes = 128;
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kDefaultSize = 18;
constexpr int kDefaultColour = 0x000000;
constexpr const char* kDefaultFace = "Arial";
constexpr const char* kDefaultStyle = "Regular";

struct Font {
  int nativeIndex = 0;
  std::array<int, kGlyphCodes> glyphs{};
};

struct NativeFontRecord {
  int height = 0;
  int colour = 0;
  char faceName[kTextBuffer] = {};
  std::unique_ptr<platform::NativeFont> font;
};

struct FontTables {
  std::array<Font, kMaxFonts> fonts{};
  int count = 1;
  std::array<NativeFontRecord, kMaxNativeFonts> natives;
  int nativeCount = 1;
  std::unique_ptr<platform::NativeFont> measuring;
};

FontTables& Tables() {
  static auto* tables = new FontTables();
  return *tables;
}

enum Style { kRegular, kBold, kItalic, kBoldItalic, kStyles };

struct FaceEntry {
  const char* word;
  std::array<const char*, kStyles> names;
};

// Face words in the order they are compared, and the platform face name of each style.
constexpr std::array<FaceEntry, 7> kFaces = {{
    {"arial", {"Arial", "Arial Bold", "Arial Italic", "Arial Bold Italic"}},
    {"courier",
     {"Courier New", "Courier New Bold", "Courier New Italic", "Courier New Bold Italic"}},
    {"georgia", {"Georgia", "Georgia Bold", "Georgia Italic", "Georgia Bold Italic"}},
    {"helvetica", {"Arial", "Arial Bold", "Arial Italic", "Arial Bold Italic"}},
    {"times",
     {"Times New Roman", "Times New Roman Bold", "Times New Roman Italic",
      "Times New Roman Bold Italic"}},
    {"trebuchet",
     {"Trebuchet MS", "Trebuchet MS Bold", "Trebuchet MS Italic", "Trebuchet MS Bold Italic"}},
    {"verdana", {"Verdana", "Verdana Bold", "Verdana Italic", "Verdana Bold Italic"}},
}};

bool Same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

Style StyleOf(const char* styleWord) {
  char lower[kTextBuffer];
  StrCopyLower(lower, styleWord != nullptr ? styleWord : "");
  if (Same(lower, "bold")) return kBold;
  if (Same(lower, "italic")) return kItalic;
  if (Same(lower, "bolditalic")) return kBoldItalic;
  return kRegular;
}

// Resolves the face word and style word into the platform face name (Arial when unknown).
void ResolveFaceName(const char* faceWord, const char* styleWord, char* faceName) {
  const Style style = StyleOf(styleWord);
  StrCopy(faceName, kDefaultFace);
  char lower[kTextBuffer];
  StrCopyLower(lower, faceWord != nullptr ? faceWord : "");
  for (const FaceEntry& entry : kFaces) {
    if (!Same(lower, entry.word)) continue;
    StrCopy(faceName, entry.names[style]);
    return;
  }
}

// Makes the platform font of a face name, saying so when it is a stand-in or missing.
std::unique_ptr<platform::NativeFont> MakePlatformFont(const char* faceName, int size,
                                                       const char* operation) {
  platform::FontFile file;
  if (platform::ResolveFontFile(faceName, &file) && file.standIn) {
    DebugPrint("%s - face %s is not installed, using %s %s\n", operation, faceName,
               file.family.c_str(), file.style.c_str());
  }
  std::unique_ptr<platform::NativeFont> font = platform::CreateNativeFont(faceName, size);
  if (font == nullptr) {
    DebugPrint("%s - no font for face %s at size %d, its texts are not drawn\n", operation,
               faceName, size);
  }
  return font;
}

void FillNative(NativeFontRecord& record, const char* face, const char* style, int size, int colour,
                const char* operation) {
  // Negated as the platform's 32-bit arithmetic does it: the lowest int stays itself.
  record.height = static_cast<int>(0u - static_cast<unsigned>(size));
  record.colour = colour;
  ResolveFaceName(face, style, record.faceName);
  record.font = MakePlatformFont(record.faceName, size, operation);
}

// The one handle check of the native font table.
bool NativeFontExists(int index, const char* operation) {
  if (index >= 0 && index < Tables().nativeCount) return true;
  DebugPrint("%s - font does not exist\n", operation);
  return false;
}

int TakeFontHandle() {
  if (Tables().count >= kMaxFonts) {
    DebugPrint("FontAdd - Maximum number of fonts exceeded\n");
    return 0;
  }
  return Tables().count++;
}

// Appends a glyph's three-digit code and ".png" to the folder name.
void GlyphName(const char* folder, int code, char* name) {
  const char digits[] = {'/',
                         'F',
                         static_cast<char>('0' + code / 100),
                         static_cast<char>('0' + code / 10 % 10),
                         static_cast<char>('0' + code % 10),
                         '\0'};
  StrCopy(name, folder != nullptr ? folder : "");
  StrAppend(name, digits);
  StrAppend(name, ".png");
}

}  // namespace

void ResetFonts() {
  FontTables& t = Tables();
  t.fonts.fill(Font());
  for (NativeFontRecord& r : t.natives) r = NativeFontRecord();
  t.count = 1;
  t.nativeCount = 1;
  t.measuring.reset();
}

int FontCount() { return Tables().count; }
int NativeFontCount() { return Tables().nativeCount; }

void CreateMeasuringFont() {
  Tables().measuring = MakePlatformFont(kDefaultFace, kDefaultSize, "CreateMeasuringFont");
}

const char* NativeFontFaceName(int index) {
  if (index < 0 || index >= Tables().nativeCount) return "";
  return Tables().natives[index].faceName;
}

int NativeFontHeight(int index) {
  if (index < 0 || index >= Tables().nativeCount) return 0;
  return Tables().natives[index].height;
}

platform::NativeFont* MeasuringFont() { return Tables().measuring.get(); }

int FontNativeIndexOf(int font) {
  if (font < 0 || font >= kMaxFonts) return 0;
  return Tables().fonts[font].nativeIndex;
}

int FontGlyphImage(int font, int code) {
  if (font < 0 || font >= kMaxFonts || code < 0 || code >= kGlyphCodes) return 0;
  return Tables().fonts[font].glyphs[code];
}

}  // namespace tessaril

using tessaril::Tables;

int FontAdd(const char* folder) {
  // The handle is taken after loading, so a full table loads nothing.
  if (Tables().count >= tessaril::kMaxFonts) {
    DebugPrint("FontAdd - Maximum number of fonts exceeded\n");
    return 0;
  }
  tessaril::Font& font = Tables().fonts[Tables().count];
  font = tessaril::Font();
  for (int code = tessaril::kFirstGlyph; code <= tessaril::kLastGlyph; ++code) {
    char name[tessaril::kTextBuffer];
    tessaril::GlyphName(folder, code, name);
    font.glyphs[code] = ImageAdd(name);
  }
  return Tables().count++;
}

int FontAdd(const char* face, const char* style, int size, int colour) {
  const int handle = tessaril::TakeFontHandle();
  if (handle == 0) return 0;
  Tables().fonts[handle].nativeIndex = FontNativeAdd(face, style, size, colour);
  return handle;
}

int FontNativeAdd(const char* face, const char* style, int size, int colour) {
  if (Tables().nativeCount >= tessaril::kMaxNativeFonts) {
    DebugPrint("FontNativeAdd - Maximum number of fonts exceeded\n");
    return 0;
  }
  const int index = Tables().nativeCount++;
  tessaril::FillNative(Tables().natives[index], face, style, size, colour, "FontNativeAdd");
  return index;
}

void* FontNativeGetFont(int index) {
  if (!tessaril::NativeFontExists(index, "FontNativeGetFont")) return nullptr;
  return Tables().natives[index].font.get();
}

int FontNativeGetColor(int index) {
  if (!tessaril::NativeFontExists(index, "FontNativeGetColor")) return 0;
  return Tables().natives[index].colour;
}

void FontNativeInit(void) {
  tessaril::FillNative(Tables().natives[0], tessaril::kDefaultFace, tessaril::kDefaultStyle,
                       tessaril::kDefaultSize, tessaril::kDefaultColour, "FontNativeInit");
}
