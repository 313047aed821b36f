// The font table (glyph folders and native fonts), the native font table and the measuring font.
#include <array>
#include <memory>

#include "tessaril.h"
#include "text/text_internal.h"
#include "text/text_state.h"
#include "text/text_tables.h"

namespace tessaril {
namespace {

// The native font in slot 0; edit fields measure with its face and size.
struct DefaultFont {
  const char* face;
  const char* style;
  int size;
  int colour;
};
// These values serve three places: FontNativeInit fills native slot 0 from them,
// CreateMeasuringFont makes the edit fields' font from them, and ResolveFaceName falls back on the
// face. A change here reaches all three.
constexpr DefaultFont kDefaultFont = {"Arial", "Regular", 18, 0x000000};

TableInstance<FontTable> g_fonts;
TableInstance<NativeFontTable> g_natives;
FontTable& Fonts() { return g_fonts.Get(); }
NativeFontTable& Natives() { return g_natives.Get(); }

// The values index FaceEntry::names, so their order must match the order of names in each kFaces
// row. kStyles is the count and sizes that array.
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

// Equal only if both strings end together: "arial" against "arial x" stops at the terminator and
// the space, and gives false. Neither pointer may be null.
bool Same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// Case is ignored but spelling is not: "BoldItalic" matches, while "bold italic" with a space
// falls through to regular, as a null or unknown word does.
Style StyleOf(const char* styleWord) {
  char lower[kStringBufferBytes];
  StrCopyLower(lower, styleWord != nullptr ? styleWord : "");
  if (Same(lower, "bold")) return kBold;
  if (Same(lower, "italic")) return kItalic;
  if (Same(lower, "bolditalic")) return kBoldItalic;
  return kRegular;
}

// Resolves the face word and style word into the platform face name (Arial when unknown).
void ResolveFaceName(const char* faceWord, const char* styleWord, char* faceName) {
  const Style style = StyleOf(styleWord);
  // The fallback goes in first and a match overwrites it. An unknown face also loses its style:
  // with "Bold" it still gives plain "Arial".
  StrCopy(faceName, kDefaultFont.face);
  char lower[kStringBufferBytes];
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
  // The lookup only serves the message; the font below is made from the requested name whatever it
  // finds.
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

// Assigning the new font frees the one the record held before, so pointers taken from
// FontNativeGetFont for that slot end here.
void FillNative(NativeFontRecord& record, const char* face, const char* style, int size, int colour,
                const char* operation) {
  // Negated as the platform's 32-bit arithmetic does it: the lowest int stays itself.
  record.height = static_cast<int>(0u - static_cast<unsigned>(size));
  record.colour = colour;
  ResolveFaceName(face, style, record.faceName);
  // The platform font gets the size as given, while the record keeps it negated: size 18 is stored
  // as height -18. The face name must be resolved before this call reads it.
  record.font = MakePlatformFont(record.faceName, size, operation);
}

// Appends a glyph's three-digit code and ".png" to the folder name.
void GlyphName(const char* folder, int code, char* name) {
  // Folder "big" and code 65 give "big/F065.png". Three digits hold codes up to 999, well above
  // the last glyph FontAdd asks for.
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

int FontCount() { return Fonts().Count(); }
int NativeFontCount() { return Natives().Count(); }

void CreateMeasuringFont() {
  // This is a font object of its own, not the one in native slot 0. It may be null, and ShowTail
  // then shows the text without trimming it.
  Fonts().measuring = MakePlatformFont(kDefaultFont.face, kDefaultFont.size, "CreateMeasuringFont");
}

const char* NativeFontFaceName(int index) {
  return Natives().Holds(index) ? Natives()[index].faceName : "";
}

int NativeFontHeight(int index) { return Natives().Holds(index) ? Natives()[index].height : 0; }

// The table keeps ownership; callers only borrow the pointer.
platform::NativeFont* MeasuringFont() { return Fonts().measuring.get(); }

int FontNativeIndexOf(int font) {
  // The test is against the table's size, not the handles given out, and prints nothing. The 0 it
  // returns sends TextAdd down the glyph-row path.
  if (font < 0 || font >= kMaxFonts) return 0;
  return Fonts()[font].nativeIndex;
}

int FontGlyphImage(int font, int code) {
  // Codes that FontAdd did not load keep image 0, the same answer as for a code out of range.
  if (font < 0 || font >= kMaxFonts || code < 0 || code >= kGlyphCodes) return 0;
  return Fonts()[font].glyphs[code];
}

void ResetFontTables() {
  g_fonts.Reset();
  g_natives.Reset();
}

}  // namespace tessaril

using tessaril::Fonts;
using tessaril::Natives;

int FontAdd(const char* folder) {
  // A full table loads nothing.
  const int handle = Fonts().Add("FontAdd");
  if (handle == 0) return 0;
  // A glyph folder holds the printable ASCII characters.
  constexpr int kFirstGlyph = 32;
  constexpr int kLastGlyph = 126;
  tessaril::Font& font = Fonts()[handle];
  // Both ends are included, so 95 images are requested, one for each code from 32 to 126.
  for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
    char name[kStringBufferBytes];
    tessaril::GlyphName(folder, code, name);
    font.glyphs[code] = ImageAdd(name);
  }
  return handle;
}

int FontAdd(const char* face, const char* style, int size, int colour) {
  const int handle = Fonts().Add("FontAdd");
  if (handle == 0) return 0;
  // The font handle is returned even if this gives 0; the font then counts as a glyph-folder font
  // with no images.
  Fonts()[handle].nativeIndex = FontNativeAdd(face, style, size, colour);
  return handle;
}

int FontNativeAdd(const char* face, const char* style, int size, int colour) {
  const int index = Natives().Add("FontNativeAdd");
  if (index == 0) return 0;
  tessaril::FillNative(Natives()[index], face, style, size, colour, "FontNativeAdd");
  return index;
}

void* FontNativeGetFont(int index) {
  if (!Natives().Exists(index, "FontNativeGetFont")) return nullptr;
  // Null means either a missing index, which Exists handles above, or a font the platform could
  // not make. LookOfTextRecord casts the pointer back to platform::NativeFont.
  return Natives()[index].font.get();
}

int FontNativeGetColor(int index) {
  if (!Natives().Exists(index, "FontNativeGetColor")) return 0;
  // TextWinAdd copies this colour into its record, so TextWinSetColor changes one text without
  // touching the font.
  return Natives()[index].colour;
}

// Slot 0 is filled directly rather than through Add, which leaves 0 free to mean failure in
// FontNativeAdd. EditAdd creates its label and text records with index 0, so they need this call
// before they can draw.
void FontNativeInit(void) {
  const tessaril::DefaultFont& font = tessaril::kDefaultFont;
  tessaril::FillNative(Natives()[0], font.face, font.style, font.size, font.colour,
                       "FontNativeInit");
}
