// The keyboard path: character codes mapped to edit-field keys, Escape to the exit path.
#include "text/keyboard.h"

#include "core/runtime.h"
#include "text/text_internal.h"

namespace tessaril {

namespace {

constexpr int kByteMask = 0xFF;  // a character message carries 8 bits
constexpr int kShiftTab = 11;
constexpr int kShiftEscape = 31;
constexpr int kFirstPrintable = 32;
constexpr int kControlShift = 128;  // other control codes are stored above 127

int MapCode(int code) {
  if (code == platform::kCharBackspace || code == platform::kCharTab ||
      code == platform::kCharEnter || code == platform::kCharEscape) {
    return code;
  }
  if (code < kFirstPrintable) return code + kControlShift;
  return code;
}

}  // namespace

void KeyboardChar(int code, bool shift) {
  int mapped = MapCode(code & kByteMask);
  if (shift) {
    if (mapped == platform::kCharTab) mapped = kShiftTab;
    if (mapped == platform::kCharEscape) mapped = kShiftEscape;
  } else if (mapped == platform::kCharEscape) {
    TakeExitPath();
    return;
  }
  EditKeyChar(mapped);
}

}  // namespace tessaril
