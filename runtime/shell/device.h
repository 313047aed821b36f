// The simulated device: skin geometry per orientation, orientation switching, pointer routing.
#pragma once

#include "core/device_geometry.h"
#include "core/runtime.h"
#include "platform/platform.h"

namespace tessaril {

// Puts the device state back to its start values (portrait flag off, no callback, no press).
void ResetDevice();
// Switches to an orientation, always in full; returns the orientation callback's result or 0.
int SwitchOrientation(bool landscape);
// Switches to an orientation only if the app allows both and the device is not in it already.
void TurnIfAllowed(bool landscape);

// Pointer messages in window coordinates, as the window receives them.
void PointerPress(int x, int y);
void PointerMove(int x, int y);
void PointerRelease(int x, int y);

// True where a press starts a window move: on the device but on none of its controls and
// outside the drag-free rectangle.
bool IsWindowDragPoint(int x, int y);

}  // namespace tessaril
