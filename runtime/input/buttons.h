// Reset hook of the button table.
#pragma once

namespace tessaril {
void ResetButtons();
// The next handle ButtonAdd gives out: 1 + the buttons made since start-up.
int ButtonCount();
}  // namespace tessaril
