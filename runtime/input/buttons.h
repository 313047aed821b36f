// The button table, and how to tell a button's touch area.
#pragma once

#include "core/handle_table.h"
#include "tessaril.h"

namespace tessaril {

inline constexpr int kMaxButtons = 1000;

struct Button {
  int normalImage = 0;
  int pressedImage = 0;
  int view = 0;
  int value = 0;
  ButtonCallback callback = nullptr;
  int actsOnPress = 0;
};

struct ButtonTable : HandleTable<Button, kMaxButtons> {
  ButtonTable() : HandleTable({"button", "buttons", 0}) {}
};

// True for the callback that the touch areas of buttons use.
bool IsButtonTouchCallback(TouchCallback callback);

// The next handle ButtonAdd gives out: 1 + the buttons made since start-up.
int ButtonCount();
// Forgets every button, for a fresh runtime.
void ResetButtonTable();

}  // namespace tessaril
