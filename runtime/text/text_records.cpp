// Native text records: one line of text in a native font, drawn through its text view.
#include "display/compose.h"
#include "shell/tables.h"
#include "tessaril.h"
#include "text/text_internal.h"

namespace tessaril {
namespace {

TextRecordTable& Table() { return Tables().records; }

}  // namespace

int TextRecordCount() { return Table().Count(); }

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

void TextWinDraw(int record) {
  if (!Table().Holds(record)) return;
  const tessaril::TextRecord& r = Table()[record];
  auto* font = static_cast<tessaril::platform::NativeFont*>(FontNativeGetFont(r.nativeFont));
  if (font == nullptr) return;
  tessaril::Surface& screen = tessaril::ScreenSurface();
  if (screen.pixels.empty()) return;
  font->Draw(r.text, r.x, r.y, static_cast<std::uint32_t>(r.colour) & 0xFFFFFF,
             screen.pixels.data(), screen.stride, screen.width, screen.height);
}
