// Placeholders for the text subsystem until fonts, texts, records and edit fields are built.
#include "shell/runtime.h"
#include "tessaril.h"
#include "text/keyboard.h"
#include "text/text_state.h"

namespace tessaril {
void ResetText() {}
void CreateMeasuringFont() {}
void EditEndFocus() {}
// Code 27 is Escape. Without Shift it takes the exit path, so the program can still be left from
// the keyboard; every other character is dropped, as there is no field to receive it.
void KeyboardChar(int code, bool shift) {
  if (code == 27 && !shift) TakeExitPath();
}
}  // namespace tessaril

// From here on, functions that give out handles return 0, the value callers already get when a
// table is full.
int FontAdd(const char*) { return 0; }
int FontAdd(const char*, const char*, int, int) { return 0; }
int FontNativeAdd(const char*, const char*, int, int) { return 0; }
// Null tells the caller that there is no font to draw with.
void* FontNativeGetFont(int) { return nullptr; }
int FontNativeGetColor(int) { return 0; }
void FontNativeInit(void) {}
int TextAdd(int, int, const char*, int) { return 0; }
int TextSetText(int, const char*) { return 0; }
int TextSetTextKern(int, const char*, int) { return 0; }
// The destination is left untouched, so a caller must not read it as a string unless it filled it
// beforehand.
int TextGetText(int, char*) { return 0; }
int TextSetxy(int, int, int) { return 0; }
int TextGetx(int) { return 0; }
int TextGety(int) { return 0; }
int TextSetVisible(int, int) { return 0; }
int TextSetColor(int, int) { return 0; }
int TextWinAdd(int, int, const char*, int) { return 0; }
int TextWinSetText(int, const char*) { return 0; }
int TextWinGetText(int, char*) { return 0; }
int TextWinSetxy(int, int, int) { return 0; }
int TextWinGetx(int) { return 0; }
int TextWinGety(int) { return 0; }
int TextWinSetVisible(int, int) { return 0; }
int TextWinSetColor(int, int) { return 0; }
void TextWinDraw(int) {}
int EditAdd(int, int, int) { return 0; }
int EditSetText(int, const char*) { return 0; }
int EditSetLabel(int, const char*) { return 0; }
// As with TextGetText, nothing is written to the destination.
int EditGetText(int, char*) { return 0; }
int EditSetxy(int, int, int) { return 0; }
int EditGetx(int) { return 0; }
int EditGety(int) { return 0; }
int EditSetVisible(int, int) { return 0; }
int EditSetFocus(int, int) { return 0; }
// The callback is not kept, so it is never called.
int EditSetCallback(EditCallback) { return 0; }
