// The tables of the text subsystem: fonts, native fonts, text objects, text records, edit fields.
#pragma once

#include <array>
#include <memory>

#include "core/handle_table.h"
#include "platform/platform.h"
#include "tessaril.h"

namespace tessaril {

inline constexpr int kMaxFonts = 10;         // handles 1 to 9
inline constexpr int kMaxNativeFonts = 100;  // indexes 1 to 99, slot 0 the default font
inline constexpr int kMaxTexts = 2000;       // handles 1 to 1999
inline constexpr int kMaxRecords = 2000;     // handles 1 to 1999
inline constexpr int kMaxEdits = 100;        // handles 1 to 99
inline constexpr int kGlyphCodes = 128;

struct Font {
  int nativeIndex = 0;
  std::array<int, kGlyphCodes> glyphs{};
};

struct NativeFontRecord {
  int height = 0;
  int colour = 0;
  char faceName[kStringBufferBytes] = {};
  std::unique_ptr<platform::NativeFont> font;
};

struct Text {
  int record = 0;  // native text record; 0 for a glyph-folder text
  int x = 0;
  int y = 0;
  int allocated = 0;
  int font = 0;
  char characters[kStringBufferBytes] = {};
  std::array<int, kStringBufferBytes> views{};
};

struct TextRecord {
  int x = 0;
  int y = 0;
  int nativeFont = 0;
  int colour = 0;
  int view = 0;
  char text[kStringBufferBytes] = {};
};

struct Edit {
  int handle = 0;
  int x = 0;
  int y = 0;
  int touch = 0;
  int record = 0;
  int width = 0;
  char text[kStringBufferBytes] = {};
  int label = 0;
};

// Font handles are looked up without a diagnostic; only the full table is reported.
struct FontTable : HandleTable<Font, kMaxFonts> {
  FontTable() : HandleTable({"font", "fonts", 0}) {}
  std::unique_ptr<platform::NativeFont> measuring;  // the font edit fields measure with
};

struct NativeFontTable : HandleTable<NativeFontRecord, kMaxNativeFonts> {
  NativeFontTable() : HandleTable({"font", "fonts", 0}) {}
};

struct TextTable : HandleTable<Text, kMaxTexts> {
  TextTable() : HandleTable({"text", "texts", 0}) {}
};

struct TextRecordTable : HandleTable<TextRecord, kMaxRecords> {
  TextRecordTable() : HandleTable({"text obj", "texts", 1}) {}
};

struct EditTable : HandleTable<Edit, kMaxEdits> {
  EditTable() : HandleTable({"edit", "texts", 1}) {}
  int focused = 0;
  EditCallback callback = nullptr;
};

// Each forgets its table's entries, for a fresh runtime.
void ResetFontTables();
void ResetTextTable();
void ResetTextRecordTable();
void ResetEditTable();

}  // namespace tessaril
