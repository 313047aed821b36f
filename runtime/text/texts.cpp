// Text objects: rows of glyph views for glyph-folder fonts, native text records for native fonts.
#include "tessaril.h"
#include "text/text_internal.h"
#include "text/text_tables.h"

namespace tessaril {
namespace {

constexpr int kSpace = 32;

TableInstance<TextTable> g_texts;
TextTable& Table() { return g_texts.Get(); }

// The record handle alone decides the kind of text. The public functions branch on it because a
// native text keeps its string, place and colour in the record, not here.
bool IsNative(const Text& t) { return t.record != 0; }

const char* OrEmpty(const char* s) { return s != nullptr ? s : ""; }

// The cast keeps bytes above 127 from turning negative where char is signed: byte 0xE9 becomes
// 233, which is outside the glyph codes and gives image 0.
int GlyphOf(const Text& t, char c) { return FontGlyphImage(t.font, static_cast<unsigned char>(c)); }

// Shows `image` at position `i` at (pen, y) and gives back the pen after it.
int Place(const Text& t, int i, int image, int pen) {
  const int view = t.views[i];
  // A position without a view shows nothing, but its image width still moves the pen, so the
  // glyphs after it keep their places.
  if (view != 0) {
    ViewSetImage(view, image);
    ViewSetxy(view, pen, t.y);
  }
  return WrappingAdd(pen, ImageGetWidth(image));
}

// Lays out every allocated position from x: the string's glyphs, then space glyphs.
void LayOut(const Text& t) {
  const int length = StrLength(t.characters);
  int pen = t.x;
  for (int i = 0; i < t.allocated; ++i) {
    // With 5 positions and the string "Hi", positions 0 and 1 get glyphs and 2 to 4 get spaces,
    // which wipes what a longer string left there.
    const int image = i < length ? GlyphOf(t, t.characters[i]) : FontGlyphImage(t.font, kSpace);
    pen = Place(t, i, image, pen);
  }
}

int AddNative(int x, int y, const char* string, int nativeIndex) {
  const int handle = Table().Add("TextAdd", "Text");
  if (handle == 0) return 0;
  Text& t = Table()[handle];
  // x, y and allocated stay 0 in this entry; the getters and setters pass on to the record
  // instead.
  t.record = TextWinAdd(x, y, string, nativeIndex);
  return handle;
}

int AddGlyphRow(int x, int y, const char* string, int font) {
  const int handle = Table().Add("TextAdd");
  if (handle == 0) return 0;
  Text& t = Table()[handle];
  t.x = x;
  t.y = y;
  // This length is the text's capacity for good: TextSetText and TextSetTextKern refuse longer
  // strings, and no views are added later.
  t.allocated = StrLength(string);
  t.font = font;
  StrCopy(t.characters, string);
  // A string of 100 or more characters allocates 100 positions but keeps 99: the last one
  // shows a space.
  const int length = StrLength(t.characters);
  int pen = x;
  for (int i = 0; i < t.allocated; ++i) {
    const int image = i < length ? GlyphOf(t, t.characters[i]) : FontGlyphImage(font, kSpace);
    // Views are created here, where LayOut would only move existing ones.
    t.views[i] = ViewAdd(image, pen, y);
    pen = WrappingAdd(pen, ImageGetWidth(image));
  }
  return handle;
}

}  // namespace

int TextCount() { return Table().Count(); }

void ResetTextTable() { g_texts.Reset(); }

}  // namespace tessaril

using tessaril::Table;
using tessaril::Text;

int TextAdd(int x, int y, const char* text, int font) {
  // 0 covers glyph-folder fonts and handles outside the font table, so both become glyph rows.
  const int native = tessaril::FontNativeIndexOf(font);
  if (native != 0) return tessaril::AddNative(x, y, tessaril::OrEmpty(text), native);
  return tessaril::AddGlyphRow(x, y, tessaril::OrEmpty(text), font);
}

int TextSetText(int text, const char* string) {
  if (!Table().Exists(text, "TextSetText")) return 0;
  Text& t = Table()[text];
  string = tessaril::OrEmpty(string);
  if (tessaril::IsNative(t)) return TextWinSetText(t.record, string);
  // The test comes before the copy, so a refused string leaves the old text in place. A string of
  // exactly the allocated length is accepted.
  if (StrLength(string) > t.allocated) {
    DebugPrint("TextSetText - text is longer than TextAdd allocated: %s\n", string);
    return 0;
  }
  StrCopy(t.characters, string);
  tessaril::LayOut(t);
  return 1;
}

int TextSetTextKern(int text, const char* string, int spacing) {
  string = tessaril::OrEmpty(string);
  if (text >= tessaril::kMaxTexts) {
    DebugPrint("TextSetTextKern - Maximum number of texts exceeded\n");
    return 0;
  }
  // Holds must come first, since it guards the table access after it. A native text has 0
  // positions allocated, so any non-empty string is turned away here.
  if (!Table().Holds(text) || StrLength(string) > Table()[text].allocated) {
    DebugPrint("TextSetTextKern - text does not exist: %s\n", string);
    return 0;
  }
  Text& t = Table()[text];
  StrCopy(t.characters, string);
  const int length = StrLength(t.characters);
  int pen = t.x;
  for (int i = 0; i < length; ++i) {
    // The spacing follows each glyph, and a negative one tightens the row. From x 100, with widths
    // 10 and 8 and spacing 2, the glyphs stand at 100 and 112.
    pen = tessaril::WrappingAdd(tessaril::Place(t, i, tessaril::GlyphOf(t, t.characters[i]), pen),
                                spacing);
  }
  // The positions after the string show spaces where they already are.
  for (int i = length; i < t.allocated; ++i) {
    if (t.views[i] != 0)
      ViewSetImage(t.views[i], tessaril::FontGlyphImage(t.font, tessaril::kSpace));
  }
  return 1;
}

int TextGetText(int text, char* destination) {
  if (!Table().Exists(text, "TextGetText")) return 0;
  const Text& t = Table()[text];
  if (tessaril::IsNative(t)) {
    TextWinGetText(t.record, destination);
  } else {
    StrCopy(destination, t.characters);
  }
  return 0;
}

int TextSetxy(int text, int x, int y) {
  if (!Table().Exists(text, "TextSetxy")) return 0;
  Text& t = Table()[text];
  if (tessaril::IsNative(t)) return TextWinSetxy(t.record, x, y);
  t.x = x;
  t.y = y;
  // The spacing given to TextSetTextKern is not stored, so moving the text lays it out again at
  // plain glyph widths.
  tessaril::LayOut(t);
  return 1;
}

int TextGetx(int text) {
  if (!Table().Exists(text, "TextGetx")) return 0;
  const Text& t = Table()[text];
  return tessaril::IsNative(t) ? TextWinGetx(t.record) : t.x;
}

int TextGety(int text) {
  if (!Table().Exists(text, "TextGety")) return 0;
  const Text& t = Table()[text];
  return tessaril::IsNative(t) ? TextWinGety(t.record) : t.y;
}

int TextSetVisible(int text, int visible) {
  if (!Table().Exists(text, "TextSetVisible")) return 0;
  const Text& t = Table()[text];
  if (tessaril::IsNative(t)) return TextWinSetVisible(t.record, visible);
  // This covers the space positions too, so a longer string set later appears or stays hidden as a
  // whole.
  for (int i = 0; i < t.allocated; ++i) {
    if (t.views[i] != 0) ViewSetVisible(t.views[i], visible);
  }
  return 1;
}

int TextSetColor(int text, int colour) {
  if (!Table().Exists(text, "TextSetColor")) return 0;
  const Text& t = Table()[text];
  if (tessaril::IsNative(t)) return TextWinSetColor(t.record, colour);
  // A glyph row has no colour field to change, so the request ends in a message.
  DebugPrint("TextSetColor - only supported for native fonts, not bitmapped font folders\n");
  return 0;
}
