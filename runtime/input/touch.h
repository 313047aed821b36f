// Touch areas: the routing of touch events in screen coordinates to the application's callbacks.
#pragma once

#include <vector>

#include "core/handle_table.h"
#include "tessaril.h"

namespace tessaril {

inline constexpr int kMaxTouches = 1000;

// The events a touch callback is told of, numbered as the app interface gives them.
enum TouchEvent : int { kEventDown = 1, kEventMove = 2, kEventUp = 3 };

struct TouchArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  TouchCallback callback = nullptr;
  int value = 0;
  int visible = 0;
};

struct TouchTable : HandleTable<TouchArea, kMaxTouches> {
  TouchTable() : HandleTable({"touch", "touches", 0}) {}
  int captured = 0;  // the area that the current touch belongs to, 0 when none
};

// A visible touch area in screen coordinates, for the inspection overlay.
struct TouchOutline {
  int x, y, width, height;
  bool button;  // the touch area of a button
};
void VisibleTouchOutlines(std::vector<TouchOutline>* out);

// The next handle TouchAdd gives out: 1 + the touch areas made since start-up.
int TouchCount();

// Touch events from the device skin, already in screen coordinates.
void TouchDown(int x, int y);
void TouchMove(int x, int y);
void TouchUp(int x, int y);

// The area that the current touch belongs to, 0 when none.
int CapturedTouch();

// Forgets every touch area, for a fresh runtime.
void ResetTouchTable();

}  // namespace tessaril
