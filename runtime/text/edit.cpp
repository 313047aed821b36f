// Edit fields: touch-focused one-line entry with a caret, a grey label and a visible tail.
#include <cstring>

#include "input/touch.h"
#include "tessaril.h"
#include "text/keyboard.h"
#include "text/text_internal.h"
#include "text/text_tables.h"

namespace tessaril {
namespace {

constexpr int kMaxTyped = 95;  // typed characters; the caret makes 96
constexpr char kCaret = '|';

TableInstance<EditTable> g_edits;
EditTable& Table() { return g_edits.Get(); }

void DropLast(char* text) {
  const int length = StrLength(text);
  if (length > 0) text[length - 1] = '\0';
}

// Puts the longest tail of the string that is narrower than the field into the text record.
// A field of width 0 or less has no such tail but the empty one, where the search stops.
void ShowTail(const Edit& e) {
  platform::NativeFont* font = MeasuringFont();
  const char* tail = e.text;
  while (*tail != '\0' && font != nullptr && font->Measure(tail) >= e.width) ++tail;
  TextWinSetText(e.record, tail);
}

void AppendCaret(Edit& e) {
  const char caret[] = {kCaret, '\0'};
  StrAppend(e.text, caret);
}

// Gives a field the focus with a fresh caret, ending any entry in progress first.
void Focus(int edit) {
  EditEndFocus();
  Edit& e = Table()[edit];
  Table().focused = edit;
  AppendCaret(e);
  ShowTail(e);
}

int EditTouch(int edit, int event, int, int) {
  if (event != kEventDown || !Table().Holds(edit)) return 0;
  Focus(edit);
  return 0;
}

void Backspace(Edit& e) {
  const int length = StrLength(e.text);
  if (length <= 1) return;
  e.text[length - 2] = '\0';
  AppendCaret(e);
  ShowTail(e);
  if (length == 2) TextWinSetVisible(e.label, 1);
}

void Type(Edit& e, int code) {
  const int length = StrLength(e.text);
  if (length > kMaxTyped) return;
  if (length != 0) e.text[length - 1] = '\0';
  TextWinSetVisible(e.label, 0);
  const char typed[] = {static_cast<char>(code), kCaret, '\0'};
  StrAppend(e.text, typed);
  ShowTail(e);
}

}  // namespace

int EditCount() { return Table().Count(); }

bool EditHasFocus() { return Table().focused != 0; }

void EditEndFocus() {
  const int focused = Table().focused;
  if (focused == 0) return;
  Edit& e = Table()[focused];
  if (e.text[0] != '\0') {
    DropLast(e.text);
    ShowTail(e);
  }
  Table().focused = 0;
}

// One mapped key for the focused field.
void EditKeyChar(int code) {
  const int focused = Table().focused;
  if (focused == 0) return;
  if (code == platform::kCharEnter) {
    if (Table().callback != nullptr) Table().callback();
    EditEndFocus();
    return;
  }
  Edit& e = Table()[focused];
  if (code == platform::kCharBackspace) {
    Backspace(e);
  } else {
    Type(e, code);
  }
}

void ResetEditTable() { g_edits.Reset(); }

}  // namespace tessaril

using tessaril::Table;

int EditAdd(int x, int y, int width) {
  constexpr int kFieldHeight = 31;
  constexpr int kRecordOffsetY = 1;
  constexpr int kLabelColour = 0xB4B4B4;
  constexpr int kDefaultNativeFont = 0;
  const int handle = Table().Add("EditAdd");
  if (handle == 0) return 0;
  tessaril::Edit& e = Table()[handle];
  e.handle = handle;
  e.x = x;
  e.y = y;
  e.width = width;
  e.touch = TouchAdd(x, y, width, kFieldHeight, tessaril::EditTouch, handle);
  e.label = TextWinAdd(x, tessaril::WrappingAdd(y, kRecordOffsetY), "", kDefaultNativeFont);
  TextWinSetColor(e.label, kLabelColour);
  e.text[0] = '\0';
  e.record = TextWinAdd(x, tessaril::WrappingAdd(y, kRecordOffsetY), "", kDefaultNativeFont);
  return handle;
}

int EditSetText(int edit, const char* string) {
  if (!Table().Exists(edit, "EditSetText")) return 0;
  tessaril::Edit& e = Table()[edit];
  string = string != nullptr ? string : "";
  TextWinSetVisible(e.label, string[0] == '\0' ? 1 : 0);
  StrCopy(e.text, string);
  // While the field has the focus its last character is the caret: keep it so, so that
  // Backspace, typing and the end of the entry do not eat a character of the new string.
  if (Table().focused == edit) tessaril::AppendCaret(e);
  tessaril::ShowTail(e);
  return 0;
}

int EditSetLabel(int edit, const char* string) {
  if (!Table().Exists(edit, "EditSetLabel")) return 0;
  TextWinSetText(Table()[edit].label, string != nullptr ? string : "");
  return 0;
}

int EditGetText(int edit, char* destination) {
  if (!Table().Exists(edit, "EditGetText")) return 0;
  StrCopy(destination, Table()[edit].text);
  const int length = StrLength(destination);
  if (length > 0 && destination[length - 1] == tessaril::kCaret) destination[length - 1] = '\0';
  return 0;
}

int EditSetxy(int edit, int x, int y) {
  return tessaril::SetEntryPlace(Table(), edit, "EditSetxy", x, y);
}

int EditGetx(int edit) { return tessaril::EntryX(Table(), edit, "EditGetx"); }
int EditGety(int edit) { return tessaril::EntryY(Table(), edit, "EditGety"); }

int EditSetVisible(int edit, int visible) {
  if (!Table().Exists(edit, "EditSetVisible")) return 0;
  const tessaril::Edit& e = Table()[edit];
  TextWinSetVisible(e.record, visible);
  const bool empty = e.text[0] == '\0' || e.text[0] == tessaril::kCaret;
  TextWinSetVisible(e.label, visible == 1 && empty ? 1 : 0);
  TouchSetVisible(e.touch, visible);
  return 0;
}

int EditSetFocus(int edit, int focus) {
  if (!Table().Exists(edit, "EditSetFocus")) return 0;
  if (focus != 0) {
    tessaril::Focus(edit);
  } else if (Table().focused == edit) {
    tessaril::EditEndFocus();
  }
  return 0;
}

int EditSetCallback(EditCallback callback) {
  Table().callback = callback;
  return 0;
}
