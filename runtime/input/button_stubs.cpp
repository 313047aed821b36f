// Placeholders for buttons until the button table is built.
#include "input/buttons.h"
#include "tessaril.h"

namespace tessaril {
void ResetButtons() {}
}  // namespace tessaril

int ButtonAdd(const char*, int, int, ButtonCallback, int) { return 0; }
int ButtonAddOnPress(const char*, int, int, ButtonCallback, int) { return 0; }
int ButtonSetVisible(int, int) { return 0; }
int ButtonSetxy(int, int, int) { return 0; }
