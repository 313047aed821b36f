// The touch table: rectangles with callbacks, the captured touch, and view touch links.
#include "input/touch.h"

#include "display/views.h"
#include "input/buttons.h"
#include "tessaril.h"

namespace tessaril {
namespace {

// Routes pointer events to rectangles that carry callbacks. A press picks one area and captures
// it; moves and the release then go to that area alone, wherever the pointer is, until the release
// ends the capture. Views can be linked to an area, and the sync functions copy a view's rectangle
// or visibility into it. The areas and the capture share one table, where handle 0 means no area.
TableInstance<TouchTable> g_touches;
TouchTable& Table() { return g_touches.Get(); }

// Edges are added wide: an area placed near the ends of int must not overflow.
bool AreaTakes(const TouchArea& a, int px, int py) {
  // Right and bottom edges are exclusive: x = 10 with width 5 takes 10 to 14.
  return a.visible != 0 && px >= a.x && px < static_cast<long long>(a.x) + a.width && py >= a.y &&
         py < static_cast<long long>(a.y) + a.height;
}

void Notify(int touch, int event, int x, int y) {
  const TouchArea& area = Table()[touch];
  if (area.callback != nullptr) area.callback(area.value, event, x, y);
}

}  // namespace

int CapturedTouch() { return Table().captured; }
int TouchCount() { return Table().Count(); }

void VisibleTouchOutlines(std::vector<TouchOutline>* out) {
  out->clear();
  for (int t = 1; t < Table().Count(); ++t) {
    const TouchArea& a = Table()[t];
    if (a.visible == 0) continue;
    out->push_back({a.x, a.y, a.width, a.height, IsButtonTouchCallback(a.callback)});
  }
}

void TouchDown(int x, int y) {
  // Runs from the newest handle down, so where areas overlap the one added last gets the press.
  for (int t = Table().Count() - 1; t >= 1; --t) {
    if (!AreaTakes(Table()[t], x, y)) continue;
    // Set before the callback runs, so that CapturedTouch() already names this area inside it.
    Table().captured = t;
    Notify(t, kEventDown, x, y);
    return;
  }
}

void TouchMove(int x, int y) {
  // Visibility is not tested here: an area hidden during a touch still gets its moves and release.
  if (Table().captured != 0) Notify(Table().captured, kEventMove, x, y);
}

void TouchUp(int x, int y) {
  const int touch = Table().captured;
  if (touch == 0) return;
  Notify(touch, kEventUp, x, y);
  // Cleared only after the callback, which can still read the capture.
  Table().captured = 0;
}

void ResetTouchTable() { g_touches.Reset(); }

}  // namespace tessaril

using tessaril::Table;

int TouchAdd(int x, int y, int width, int height, TouchCallback callback, int value) {
  const int touch = Table().Add("TouchAdd");
  if (touch == 0) return 0;
  // The final 1 makes the area visible, so it takes presses at once.
  Table()[touch] = {x, y, width, height, callback, value, 1};
  return touch;
}

int TouchGetxy(int touch, int* x, int* y) {
  // The result is 0 either way; for a bad handle *x and *y stay untouched.
  if (!Table().Exists(touch, "TouchGetxy")) return 0;
  *x = Table()[touch].x;
  *y = Table()[touch].y;
  return 0;
}

int TouchSetxy(int touch, int x, int y) {
  return tessaril::SetEntryPlace(Table(), touch, "TouchSetxy", x, y);
}

int TouchSetVisible(int touch, int visible) {
  if (!Table().Exists(touch, "TouchSetVisible")) return 0;
  Table()[touch].visible = visible;
  return 0;
}

int ViewSetTouch(int view, int touch) {
  if (view == 0) {
    DebugPrint("ViewSetTouch - view=0\n");
    return 0;
  }
  if (!tessaril::ViewExists(view, "ViewSetTouch")) return 0;
  // The link must be stored first, because ViewSyncTouch looks the area up through it.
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
  tessaril::TouchArea& area = Table()[touch];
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
  Table()[touch].visible = visible;
  return touch;
}
