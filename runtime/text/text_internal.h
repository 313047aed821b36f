// What the parts of the text subsystem share: table counts, font lookups, the measuring font.
#pragma once

#include <array>
#include <cstdint>

#include "display/draw.h"
#include "platform/platform.h"
#include "tessaril.h"

namespace tessaril {

// Pixel positions add as 32-bit words do: a pen pushed past the largest int wraps around.
inline int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

// The next handle each table gives out: 1 + the entries made since start-up.
int FontCount();
int NativeFontCount();
int TextCount();
int TextRecordCount();
int EditCount();

// The native font index of a font handle: 0 for a bitmap font and for handles outside the table.
int FontNativeIndexOf(int font);
// The glyph image of a character code in a bitmap font: 0 where the font has none.
int FontGlyphImage(int font, int code);
// The stored face name and (negative) height of a native font index below the native count.
const char* NativeFontFaceName(int index);
int NativeFontHeight(int index);
// One mapped key for the focused edit field (after the keyboard path's mapping).
void EditKeyChar(int code);
// The font edit fields measure with; null when it could not be made.
platform::NativeFont* MeasuringFont();

// What a text record's view puts on the screen in a frame, kept to tell a frame that draws the
// same text from one that does not.
struct TextLook {
  int x = 0;
  int y = 0;
  std::uint32_t colour = 0;
  platform::NativeFont* font = nullptr;
  int fontHeight = 0;
  std::array<char, kStringBufferBytes> text{};
  platform::NativeFont::Extent cover;  // the pixels the text may change
};

// How a text record draws now; false when it draws nothing (no such record, or no font, which
// is reported as a lookup of a missing font is).
bool LookOfTextRecord(int record, TextLook* look);
// Draws the text of `look` onto `target`, changing no pixel outside `clip`.
void DrawTextLook(const TextLook& look, Surface& target, const ClipRect& clip);

}  // namespace tessaril
