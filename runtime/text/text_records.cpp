// Native text records: one line of text in a native font, drawn through its text view.
#include <array>

#include "display/compose.h"
#include "tessaril.h"
#include "text/text_internal.h"

namespace tessaril {
namespace {

constexpr int kMaxRecords = 2000;  // handles 1 to 1999

struct TextRecord {
  int x = 0;
  int y = 0;
  int nativeFont = 0;
  int colour = 0;
  int view = 0;
  char text[kTextBuffer] = {};
};

struct RecordTable {
  std::array<TextRecord, kMaxRecords> records{};
  int count = 1;
};

RecordTable& Table() {
  static auto* table = new RecordTable();
  return *table;
}

bool InRange(int record) { return record >= 1 && record < Table().count; }

// The one handle check of the record table: prints "<operation> - text obj does not exist".
bool RecordExists(int record, const char* operation) {
  if (InRange(record)) return true;
  DebugPrint("%s - text obj does not exist\n", operation);
  return false;
}

}  // namespace

void ResetTextRecords() { Table() = RecordTable(); }
int TextRecordCount() { return Table().count; }

}  // namespace tessaril

using tessaril::RecordExists;
using tessaril::Table;

int TextWinAdd(int x, int y, const char* string, int nativeFont) {
  if (Table().count >= tessaril::kMaxRecords) {
    DebugPrint("TextWinAdd - Maximum number of texts exceeded\n");
    return 0;
  }
  const int handle = Table().count++;
  tessaril::TextRecord& r = Table().records[handle];
  r = tessaril::TextRecord();
  r.view = ViewAddTextWin(handle);
  r.x = x;
  r.y = y;
  r.nativeFont = nativeFont;
  r.colour = FontNativeGetColor(nativeFont);
  StrCopy(r.text, string != nullptr ? string : "");
  return handle;
}

int TextWinSetText(int record, const char* string) {
  if (!RecordExists(record, "TextWinSetText")) return 0;
  StrCopy(Table().records[record].text, string != nullptr ? string : "");
  return 0;
}

int TextWinGetText(int record, char* destination) {
  if (!RecordExists(record, "TextWinGetText")) return 0;
  StrCopy(destination, Table().records[record].text);
  return 0;
}

int TextWinSetxy(int record, int x, int y) {
  if (!RecordExists(record, "TextWinSetxy")) return 0;
  Table().records[record].x = x;
  Table().records[record].y = y;
  return 0;
}

int TextWinGetx(int record) {
  if (!RecordExists(record, "TextWinGetx")) return 0;
  return Table().records[record].x;
}

int TextWinGety(int record) {
  if (!RecordExists(record, "TextWinGety")) return 0;
  return Table().records[record].y;
}

int TextWinSetVisible(int record, int visible) {
  if (!RecordExists(record, "TextWinSetVisible")) return 0;
  // A record without a view has nothing to show or hide.
  const int view = Table().records[record].view;
  if (view != 0) ViewSetVisible(view, visible);
  return 0;
}

int TextWinSetColor(int record, int colour) {
  if (!RecordExists(record, "TextWinSetColor")) return 0;
  Table().records[record].colour = colour;
  return 0;
}

void TextWinDraw(int record) {
  if (!tessaril::InRange(record)) return;
  const tessaril::TextRecord& r = Table().records[record];
  auto* font = static_cast<tessaril::platform::NativeFont*>(FontNativeGetFont(r.nativeFont));
  if (font == nullptr) return;
  tessaril::Surface& screen = tessaril::ScreenSurface();
  if (screen.pixels.empty()) return;
  font->Draw(r.text, r.x, r.y, static_cast<std::uint32_t>(r.colour) & 0xFFFFFF,
             screen.pixels.data(), screen.stride, screen.width, screen.height);
}
