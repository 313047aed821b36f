// Reset hook of the button table, and how to tell a button's touch area.
#pragma once

#include "tessaril.h"

namespace tessaril {
void ResetButtons();
// True for the callback that the touch areas of buttons use.
bool IsButtonTouchCallback(TouchCallback callback);

// The next handle ButtonAdd gives out: 1 + the buttons made since start-up.
int ButtonCount();
}  // namespace tessaril
