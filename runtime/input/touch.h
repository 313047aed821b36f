// Touch areas: the routing of touch events in screen coordinates to the application's callbacks.
#pragma once

#include <vector>

namespace tessaril {

// A visible touch area in screen coordinates, for the inspection overlay.
struct TouchOutline {
  int x, y, width, height;
  bool button;  // the touch area of a button
};
void VisibleTouchOutlines(std::vector<TouchOutline>* out);

void ResetTouches();
// The next handle TouchAdd gives out: 1 + the touch areas made since start-up.
int TouchCount();

// Touch events from the device skin, already in screen coordinates.
void TouchDown(int x, int y);
void TouchMove(int x, int y);
void TouchUp(int x, int y);

// The area that the current touch belongs to, 0 when none.
int CapturedTouch();

}  // namespace tessaril
