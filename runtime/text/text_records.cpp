// Native text records: one line of text in a native font, drawn through its text view.
#include <algorithm>
#include <iterator>

#include "display/compose.h"
#include "tessaril.h"
#include "text/text_internal.h"
#include "text/text_tables.h"

namespace tessaril {
namespace {

constexpr std::uint32_t kColourMask = 0xFFFFFF;
constexpr int kBytesPerPixel = 3;

TableInstance<TextRecordTable> g_records;
TextRecordTable& Table() { return g_records.Get(); }

}  // namespace

int TextRecordCount() { return Table().Count(); }

bool LookOfTextRecord(int record, TextLook* look) {
  if (!Table().Holds(record)) return false;
  const TextRecord& r = Table()[record];
  auto* font = static_cast<platform::NativeFont*>(FontNativeGetFont(r.nativeFont));
  if (font == nullptr) return false;
  look->x = r.x;
  look->y = r.y;
  look->colour = static_cast<std::uint32_t>(r.colour) & kColourMask;
  look->font = font;
  look->fontHeight = NativeFontHeight(r.nativeFont);
  std::copy(std::begin(r.text), std::end(r.text), look->text.begin());
  look->cover = font->Cover(look->text.data(), r.x, r.y);
  return true;
}

// The font draws into the part of the target that is the clip rectangle, as into a target of
// its own: glyph placement and blending do not depend on where that part lies.
void DrawTextLook(const TextLook& look, Surface& target, const ClipRect& clip) {
  const int left = std::max(clip.left, 0);
  const int top = std::max(clip.top, 0);
  const int right = std::min(clip.right, target.width);
  const int bottom = std::min(clip.bottom, target.height);
  if (left >= right || top >= bottom || target.pixels.empty()) return;
  std::uint8_t* origin = target.Row(top) + static_cast<std::size_t>(left) * kBytesPerPixel;
  look.font->Draw(look.text.data(), WrappingAdd(look.x, -left), WrappingAdd(look.y, -top),
                  look.colour, origin, target.stride, right - left, bottom - top);
}

void ResetTextRecordTable() { g_records.Reset(); }

}  // namespace tessaril

using tessaril::Table;

int TextWinAdd(int x, int y, const char* string, int nativeFont) {
  const int handle = Table().Add("TextWinAdd");
  if (handle == 0) return 0;
  tessaril::TextRecord& r = Table()[handle];
  r.view = ViewAddTextWin(handle);
  r.x = x;
  r.y = y;
  r.nativeFont = nativeFont;
  r.colour = FontNativeGetColor(nativeFont);
  StrCopy(r.text, string != nullptr ? string : "");
  return handle;
}

int TextWinSetText(int record, const char* string) {
  if (!Table().Exists(record, "TextWinSetText")) return 0;
  StrCopy(Table()[record].text, string != nullptr ? string : "");
  return 0;
}

int TextWinGetText(int record, char* destination) {
  if (!Table().Exists(record, "TextWinGetText")) return 0;
  StrCopy(destination, Table()[record].text);
  return 0;
}

int TextWinSetxy(int record, int x, int y) {
  return tessaril::SetEntryPlace(Table(), record, "TextWinSetxy", x, y);
}

int TextWinGetx(int record) { return tessaril::EntryX(Table(), record, "TextWinGetx"); }
int TextWinGety(int record) { return tessaril::EntryY(Table(), record, "TextWinGety"); }

int TextWinSetVisible(int record, int visible) {
  if (!Table().Exists(record, "TextWinSetVisible")) return 0;
  // A record without a view has nothing to show or hide.
  const int view = Table()[record].view;
  if (view != 0) ViewSetVisible(view, visible);
  return 0;
}

int TextWinSetColor(int record, int colour) {
  if (!Table().Exists(record, "TextWinSetColor")) return 0;
  Table()[record].colour = colour;
  return 0;
}

// Called by an app, not by composition: what it draws lasts until the next frame draws the
// screen again, which then redraws the screen whole.
void TextWinDraw(int record) {
  tessaril::TextLook look;
  if (!tessaril::LookOfTextRecord(record, &look)) return;
  tessaril::Surface& screen = tessaril::ScreenSurface();
  if (screen.pixels.empty()) return;
  tessaril::ForgetComposedScreen();
  tessaril::DrawTextLook(look, screen, {0, 0, screen.width, screen.height});
}
