// Edit fields: touch-focused one-line entry with a caret, a grey label and a visible tail.
#include <array>
#include <cstring>

#include "tessaril.h"
#include "text/keyboard.h"
#include "text/text_internal.h"

namespace tessaril {
namespace {

constexpr int kMaxEdits = 100;  // handles 1 to 99
constexpr int kFieldHeight = 31;
constexpr int kRecordOffsetY = 1;
constexpr int kLabelColour = 0xB4B4B4;
constexpr int kDefaultNativeFont = 0;
constexpr int kMaxTyped = 95;  // typed characters; the caret makes 96
constexpr char kCaret = '|';
constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kTouchDown = 1;

struct Edit {
  int handle = 0;
  int x = 0;
  int y = 0;
  int touch = 0;
  int record = 0;
  int width = 0;
  char text[kTextBuffer] = {};
  int label = 0;
};

struct EditTable {
  std::array<Edit, kMaxEdits> edits{};
  int count = 1;
  int focused = 0;
  EditCallback callback = nullptr;
};

EditTable& Table() {
  static auto* table = new EditTable();
  return *table;
}

// The one handle check of the edit table: prints "<operation> - edit does not exist".
bool EditExists(int edit, const char* operation) {
  if (edit >= 1 && edit < Table().count) return true;
  DebugPrint("%s - edit does not exist\n", operation);
  return false;
}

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
  Edit& e = Table().edits[edit];
  Table().focused = edit;
  AppendCaret(e);
  ShowTail(e);
}

int EditTouch(int edit, int event, int, int) {
  if (event != kTouchDown || edit < 1 || edit >= Table().count) return 0;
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

void ResetEdits() { Table() = EditTable(); }
int EditCount() { return Table().count; }

void EditEndFocus() {
  const int focused = Table().focused;
  if (focused == 0) return;
  Edit& e = Table().edits[focused];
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
  if (code == kEnter) {
    if (Table().callback != nullptr) Table().callback();
    EditEndFocus();
    return;
  }
  Edit& e = Table().edits[focused];
  if (code == kBackspace) {
    Backspace(e);
  } else {
    Type(e, code);
  }
}

}  // namespace tessaril

using tessaril::EditExists;
using tessaril::Table;

int EditAdd(int x, int y, int width) {
  if (Table().count >= tessaril::kMaxEdits) {
    DebugPrint("EditAdd - Maximum number of texts exceeded\n");
    return 0;
  }
  const int handle = Table().count++;
  tessaril::Edit& e = Table().edits[handle];
  e = tessaril::Edit();
  e.handle = handle;
  e.x = x;
  e.y = y;
  e.width = width;
  e.touch = TouchAdd(x, y, width, tessaril::kFieldHeight, tessaril::EditTouch, handle);
  e.label = TextWinAdd(x, tessaril::WrappingAdd(y, tessaril::kRecordOffsetY), "",
                       tessaril::kDefaultNativeFont);
  TextWinSetColor(e.label, tessaril::kLabelColour);
  e.text[0] = '\0';
  e.record = TextWinAdd(x, tessaril::WrappingAdd(y, tessaril::kRecordOffsetY), "",
                        tessaril::kDefaultNativeFont);
  return handle;
}

int EditSetText(int edit, const char* string) {
  if (!EditExists(edit, "EditSetText")) return 0;
  tessaril::Edit& e = Table().edits[edit];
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
  if (!EditExists(edit, "EditSetLabel")) return 0;
  TextWinSetText(Table().edits[edit].label, string != nullptr ? string : "");
  return 0;
}

int EditGetText(int edit, char* destination) {
  if (!EditExists(edit, "EditGetText")) return 0;
  StrCopy(destination, Table().edits[edit].text);
  const int length = StrLength(destination);
  if (length > 0 && destination[length - 1] == tessaril::kCaret) destination[length - 1] = '\0';
  return 0;
}

int EditSetxy(int edit, int x, int y) {
  if (!EditExists(edit, "EditSetxy")) return 0;
  Table().edits[edit].x = x;
  Table().edits[edit].y = y;
  return 0;
}

int EditGetx(int edit) {
  if (!EditExists(edit, "EditGetx")) return 0;
  return Table().edits[edit].x;
}

int EditGety(int edit) {
  if (!EditExists(edit, "EditGety")) return 0;
  return Table().edits[edit].y;
}

int EditSetVisible(int edit, int visible) {
  if (!EditExists(edit, "EditSetVisible")) return 0;
  const tessaril::Edit& e = Table().edits[edit];
  TextWinSetVisible(e.record, visible);
  const bool empty = e.text[0] == '\0' || e.text[0] == tessaril::kCaret;
  TextWinSetVisible(e.label, visible == 1 && empty ? 1 : 0);
  TouchSetVisible(e.touch, visible);
  return 0;
}

int EditSetFocus(int edit, int focus) {
  if (!EditExists(edit, "EditSetFocus")) return 0;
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
