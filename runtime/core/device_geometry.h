// Where the screen and the hardware controls lie on the device pictures, per orientation.
//
// Shared by the runtime (pointer routing, composition) and the skin generator, so that the
// pictures are always drawn where the runtime looks for presses.
#pragma once

namespace tessaril {

struct Rect {
  int x, y, width, height;
  // Left and top edges included, right and bottom excluded.
  constexpr bool Contains(int px, int py) const {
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

// The rotate button and the accelerometer pad are squares of these half-sizes around their
// centres (left and top edges included).
inline constexpr int kRotateHalfSize = 45;
inline constexpr int kPadHalfSize = 72;

// The standard profile: a 480 x 320 screen in a 728 x 383 device.
inline constexpr DeviceGeometry kLandscapeGeometry = {
    728, 383, {131, 30, 480, 320}, {624, 157, 71, 71}, 661, 298, 659, 90, 127, 27, 615, 353};
inline constexpr DeviceGeometry kPortraitGeometry = {
    383, 728, {33, 131, 320, 480}, {156, 624, 71, 71}, 92, 668, 291, 659, 30, 127, 357, 615};

// The screen surface holds the application screen in either orientation.
inline constexpr int kScreenSurfaceSize = 480;
// The orientations as the app's orientation callback receives them.
inline constexpr int kOrientationPortrait = 1;
inline constexpr int kOrientationLandscape = 2;

// The square window holds the device in either orientation.
inline constexpr int kWindowSize = 728;

}  // namespace tessaril
