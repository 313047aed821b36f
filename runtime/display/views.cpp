// The view table: creating views and changing their image, place, size, angle and opacity.
#include "display/views.h"

#include <algorithm>
#include <array>

#include "display/images.h"
#include "tessaril.h"

namespace tessaril {
namespace {

constexpr int kOpaque = 255;
constexpr int kMaxPercent = 100;

struct ViewTable {
  std::array<View, kMaxViews> views;
  std::array<bool, kMaxViews> rotatedMark{};
  std::array<int, kMaxViews> touchLink{};
  int count = 1;
  long rotations = 0;
};

ViewTable& Table() {
  static auto* table = new ViewTable();
  return *table;
}

// A view takes its image's size; an image handle the table does not hold gives 0 by 0.
void SizeFromImage(View& v) {
  const bool known = v.image >= 0 && v.image < ImageCount();
  v.width = known ? ImagePicture(v.image).width : 0;
  v.height = known ? ImagePicture(v.image).height : 0;
}

int SyncTouch(int view) {
  const View& v = Table().views[view];
  ViewSyncTouch(view, v.x, v.y, v.width, v.height);
  return view;
}

}  // namespace

void ResetViews() {
  ViewTable& t = Table();
  for (View& v : t.views) v = View();
  t.rotatedMark.fill(false);
  t.touchLink.fill(0);
  t.count = 1;
  t.rotations = 0;
}

int ViewCount() { return Table().count; }
View& ViewAt(int view) { return Table().views[view]; }

bool ViewExists(int view, const char* operation) {
  if (view >= 0 && view < Table().count) return true;
  DebugPrint("%s - view does not exist\n", operation);
  return false;
}

int ViewTouchLink(int view) { return Table().touchLink[view]; }
void SetViewTouchLink(int view, int touch) { Table().touchLink[view] = touch; }

long RotationCount() { return Table().rotations; }
void CountRotation() { ++Table().rotations; }

}  // namespace tessaril

using tessaril::Table;
using tessaril::View;
using tessaril::ViewExists;

int ViewAdd(int image, int x, int y) {
  if (Table().count >= tessaril::kMaxViews) {
    DebugPrint("ViewAdd - Maximum number of views exceeded\n");
    return 0;
  }
  const int view = Table().count++;
  Table().rotatedMark[view] = false;
  View& v = Table().views[view];
  v = View();
  v.image = image;
  v.x = x;
  v.y = y;
  v.visible = 1;
  tessaril::SizeFromImage(v);
  return view;
}

int ViewAddFile(const char* name, int x, int y) { return ViewAdd(ImageAdd(name), x, y); }

int ViewAddFileTouch(const char* name, int x, int y, TouchCallback callback, int value) {
  const int image = ImageAdd(name);
  const int view = ViewAdd(image, x, y);
  // No view, no touch area: one without its view would answer touches nobody can move or hide.
  if (view == 0) return 0;
  const int touch = TouchAdd(x, y, ImageGetWidth(image), ImageGetHeight(image), callback, value);
  Table().touchLink[view] = touch;
  return view;
}

int ViewAddTextWin(int record) {
  if (Table().count >= tessaril::kMaxViews) {
    DebugPrint("ViewAddTextWin - Maximum number of views exceeded\n");
    return 0;
  }
  const int view = ViewAdd(0, 0, 0);
  Table().views[view].textRecord = record;
  return view;
}

int ViewSetxy(int view, int x, int y) {
  if (!ViewExists(view, "ViewSetxy")) return 0;
  View& v = Table().views[view];
  v.x = x;
  v.y = y;
  return tessaril::SyncTouch(view);
}

int ViewSetImage(int view, int image) {
  if (!ViewExists(view, "ViewSetImage")) return 0;
  if (image < 0 || image >= tessaril::ImageCount()) {
    DebugPrint("ViewSetImage - image does not exist\n");
    return 0;
  }
  Table().rotatedMark[view] = false;
  View& v = Table().views[view];
  v.image = image;
  tessaril::SizeFromImage(v);
  return tessaril::SyncTouch(view);
}

int ViewSetVisible(int view, int visible) {
  if (!ViewExists(view, "ViewSetVisible")) return 0;
  Table().views[view].visible = visible;
  ViewSyncTouchVisible(view, visible);
  return view;
}

int ViewSetRotate(int view, int angle) {
  if (!ViewExists(view, "ViewSetRotate")) return 0;
  Table().rotatedMark[view] = true;
  View& v = Table().views[view];
  v.angle = angle;
  tessaril::SizeFromImage(v);
  return tessaril::SyncTouch(view);
}

int ViewSetSize(int view, int width, int height) {
  if (!ViewExists(view, "ViewSetSize")) return 0;
  if (Table().rotatedMark[view]) {
    DebugPrint("ViewSetSize - rejected because rotated\n");
    return 0;
  }
  View& v = Table().views[view];
  v.width = width;
  v.height = height;
  return tessaril::SyncTouch(view);
}

int ViewSetAlpha(int view, int percent) {
  if (!ViewExists(view, "ViewSetAlpha")) return 0;
  const int clamped = std::clamp(percent, 0, tessaril::kMaxPercent);
  Table().views[view].alpha = (clamped * tessaril::kOpaque + 50) / tessaril::kMaxPercent;
  return view;
}

int ViewGetx(int view) { return ViewExists(view, "ViewGetx") ? Table().views[view].x : 0; }
int ViewGety(int view) { return ViewExists(view, "ViewGety") ? Table().views[view].y : 0; }

int ViewGetWidth(int view) {
  return ViewExists(view, "ViewGetWidth") ? Table().views[view].width : 0;
}

int ViewGetHeight(int view) {
  return ViewExists(view, "ViewGetHeight") ? Table().views[view].height : 0;
}

int ViewSetStats(int view, int* x, int* y, int* width, int* height) {
  if (!ViewExists(view, "ViewSetStats")) return 0;
  const View& v = Table().views[view];
  *x = v.x;
  *y = v.y;
  *width = v.width;
  *height = v.height;
  return 1;
}
