// Reset hook of the button table.
#pragma once

namespace tessaril {
void ResetButtons();
}
