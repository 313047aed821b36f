// The touch table: rectangles with callbacks, the captured touch, and view touch links.
#include "input/touch.h"

#include <array>

#include "display/views.h"
#include "input/buttons.h"
#include "tessaril.h"

namespace tessaril {
namespace {

constexpr int kMaxTouches = 1000;
constexpr int kEventDown = 1;
constexpr int kEventMove = 2;
constexpr int kEventUp = 3;

struct TouchArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  TouchCallback callback = nullptr;
  int value = 0;
  int visible = 0;
};

struct TouchTable {
  std::array<TouchArea, kMaxTouches> areas{};
  int count = 1;
  int captured = 0;
};

TouchTable g_touches;

// The one handle check of the touch table: prints "<operation> - touch does not exist".
bool TouchExists(int touch, const char* operation) {
  if (touch >= 0 && touch < g_touches.count) return true;
  DebugPrint("%s - touch does not exist\n", operation);
  return false;
}

// Edges are added wide: an area placed near the ends of int must not overflow.
bool AreaTakes(const TouchArea& a, int px, int py) {
  return a.visible != 0 && px >= a.x && px < static_cast<long long>(a.x) + a.width && py >= a.y &&
         py < static_cast<long long>(a.y) + a.height;
}

void Notify(int touch, int event, int x, int y) {
  const TouchArea& area = g_touches.areas[touch];
  if (area.callback != nullptr) area.callback(area.value, event, x, y);
}

}  // namespace

void ResetTouches() { g_touches = TouchTable(); }

int CapturedTouch() { return g_touches.captured; }
int TouchCount() { return g_touches.count; }

void VisibleTouchOutlines(std::vector<TouchOutline>* out) {
  out->clear();
  for (int t = 1; t < g_touches.count; ++t) {
    const TouchArea& a = g_touches.areas[t];
    if (a.visible == 0) continue;
    out->push_back({a.x, a.y, a.width, a.height, IsButtonTouchCallback(a.callback)});
  }
}

void TouchDown(int x, int y) {
  for (int t = g_touches.count - 1; t >= 1; --t) {
    if (!AreaTakes(g_touches.areas[t], x, y)) continue;
    g_touches.captured = t;
    Notify(t, kEventDown, x, y);
    return;
  }
}

void TouchMove(int x, int y) {
  if (g_touches.captured != 0) Notify(g_touches.captured, kEventMove, x, y);
}

void TouchUp(int x, int y) {
  const int touch = g_touches.captured;
  if (touch == 0) return;
  Notify(touch, kEventUp, x, y);
  g_touches.captured = 0;
}

}  // namespace tessaril

using tessaril::g_touches;

int TouchAdd(int x, int y, int width, int height, TouchCallback callback, int value) {
  if (g_touches.count >= tessaril::kMaxTouches) {
    DebugPrint("TouchAdd - Maximum number of touches exceeded\n");
    return 0;
  }
  const int touch = g_touches.count++;
  g_touches.areas[touch] = {x, y, width, height, callback, value, 1};
  return touch;
}

int TouchGetxy(int touch, int* x, int* y) {
  if (!tessaril::TouchExists(touch, "TouchGetxy")) return 0;
  *x = g_touches.areas[touch].x;
  *y = g_touches.areas[touch].y;
  return 0;
}

int TouchSetxy(int touch, int x, int y) {
  if (!tessaril::TouchExists(touch, "TouchSetxy")) return 0;
  g_touches.areas[touch].x = x;
  g_touches.areas[touch].y = y;
  return 0;
}

int TouchSetVisible(int touch, int visible) {
  if (!tessaril::TouchExists(touch, "TouchSetVisible")) return 0;
  g_touches.areas[touch].visible = visible;
  return 0;
}

int ViewSetTouch(int view, int touch) {
  if (view == 0) {
    DebugPrint("ViewSetTouch - view=0\n");
    return 0;
  }
  if (!tessaril::ViewExists(view, "ViewSetTouch")) return 0;
  tessaril::SetViewTouchLink(view, touch);
  int x = 0, y = 0, width = 0, height = 0;
  ViewSetStats(view, &x, &y, &width, &height);
  ViewSyncTouch(view, x, y, width, height);
  return 1;
}

int ViewSyncTouch(int view, int x, int y, int width, int height) {
  if (view == 0) return 0;
  if (!tessaril::ViewExists(view, "ViewSyncTouch")) return 0;
  const int touch = tessaril::ViewTouchLink(view);
  if (touch <= 0 || touch >= tessaril::kMaxTouches) return 0;  // no link, or not a real area
  tessaril::TouchArea& area = g_touches.areas[touch];
  area.x = x;
  area.y = y;
  area.width = width;
  area.height = height;
  return touch;
}

int ViewSyncTouchVisible(int view, int visible) {
  if (view == 0) return 0;
  if (!tessaril::ViewExists(view, "ViewSyncTouchVisible")) return 0;
  const int touch = tessaril::ViewTouchLink(view);
  if (touch <= 0 || touch >= tessaril::kMaxTouches) return 0;
  g_touches.areas[touch].visible = visible;
  return touch;
}
