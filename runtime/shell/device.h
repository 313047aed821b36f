// The simulated device: skin geometry per orientation, orientation switching, pointer routing.
#pragma once

#include "platform/platform.h"

namespace tessaril {

struct Rect {
  int x, y, width, height;
  // Left and top edges included, right and bottom excluded.
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

struct DeviceGeometry {
  int skinWidth, skinHeight;
  Rect screen;
  Rect home;
  int rotateX, rotateY;                          // centre of the rotate button
  int padX, padY;                                // centre of the accelerometer pad
  int freeLeft, freeTop, freeRight, freeBottom;  // drag-free rectangle, all edges included
};

// The square window and the two off-screen surfaces of the standard profile.
inline constexpr int kWindowSize = 728;
inline constexpr int kScreenSurfaceSize = 480;
inline constexpr int kOrientationPortrait = 1;
inline constexpr int kOrientationLandscape = 2;

const DeviceGeometry& CurrentGeometry();
bool IsLandscape();
const platform::Picture& SkinPicture();

// Puts the device state back to its start values (portrait flag off, no callback, no press).
void ResetDevice();
// Switches to an orientation, always in full; returns the orientation callback's result or 0.
int SwitchOrientation(bool landscape);

// Pointer messages in window coordinates, as the window receives them.
void PointerPress(int x, int y);
void PointerMove(int x, int y);
void PointerRelease(int x, int y);

}  // namespace tessaril
