// The view table: creating views and changing their image, place, size, angle and opacity.
#include "display/views.h"

#include <algorithm>

#include "display/images.h"
#include "tessaril.h"

namespace tessaril {
namespace {

constexpr int kOpaque = 255;
constexpr int kMaxPercent = 100;

TableInstance<ViewTable> g_views;
ViewTable& Table() { return g_views.Get(); }

// A view takes its image's size; an image handle the table does not hold gives 0 by 0.
void SizeFromImage(View& v) {
  // Handle 0 passes, since slot 0 holds the built-in picture. The size queries below don't decode
  // a waiting picture, so placing a view stays cheap.
  const bool known = v.image >= 0 && v.image < ImageCount();
  v.width = known ? ImagePictureWidth(v.image) : 0;
  v.height = known ? ImagePictureHeight(v.image) : 0;
}

// Call this after the view's fields are changed, as it passes on the stored rectangle. It returns
// the handle so that setters can end with it.
int SyncTouch(int view) {
  const View& v = Table()[view];
  ViewSyncTouch(view, v.x, v.y, v.width, v.height);
  return view;
}

}  // namespace

int ViewCount() { return Table().Count(); }
View& ViewAt(int view) { return Table()[view]; }

bool ViewExists(int view, const char* operation) { return Table().Exists(view, operation); }

int ViewTouchLink(int view) { return Table()[view].touchLink; }
void SetViewTouchLink(int view, int touch) { Table()[view].touchLink = touch; }

long RotationCount() { return Table().rotations; }
void CountRotation() { ++Table().rotations; }

void ResetViewTable() { g_views.Reset(); }

// Going through ViewSetImage also clears the rotation mark and replaces a size given by
// ViewSetSize.
void RefreshViewsShowing(int image) {
  for (int view = 1; view < Table().Count(); ++view) {
    if (Table()[view].image == image) ViewSetImage(view, image);
  }
}

}  // namespace tessaril

using tessaril::Table;
using tessaril::View;
using tessaril::ViewExists;

// The image handle is stored unchecked; one outside the image table leaves a view of 0 by 0.
int ViewAdd(int image, int x, int y) {
  const int view = Table().Add("ViewAdd");
  if (view == 0) return 0;
  View& v = Table()[view];
  v.image = image;
  v.x = x;
  v.y = y;
  v.visible = 1;
  tessaril::SizeFromImage(v);
  return view;
}

// A failed load gives image 0, so the view is still made and shows the built-in picture.
int ViewAddFile(const char* name, int x, int y) { return ViewAdd(ImageAdd(name), x, y); }

int ViewAddFileTouch(const char* name, int x, int y, TouchCallback callback, int value) {
  const int image = ImageAdd(name);
  const int view = ViewAdd(image, x, y);
  // No view, no touch area: one without its view would answer touches nobody can move or hide.
  if (view == 0) return 0;
  const int touch = TouchAdd(x, y, ImageGetWidth(image), ImageGetHeight(image), callback, value);
  Table()[view].touchLink = touch;
  return view;
}

int ViewAddTextWin(int record) {
  // Tested first because ViewAdd returns 0 on a full table, and the record would then be written
  // into slot 0.
  if (Table().Full("ViewAddTextWin")) return 0;
  const int view = ViewAdd(0, 0, 0);
  Table()[view].textRecord = record;
  return view;
}

int ViewSetxy(int view, int x, int y) {
  if (!ViewExists(view, "ViewSetxy")) return 0;
  View& v = Table()[view];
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
  View& v = Table()[view];
  // Lifts the ban on resizing; the stored angle stays as it was.
  v.rotatedMark = false;
  v.image = image;
  tessaril::SizeFromImage(v);
  return tessaril::SyncTouch(view);
}

int ViewSetVisible(int view, int visible) {
  if (!ViewExists(view, "ViewSetVisible")) return 0;
  Table()[view].visible = visible;
  ViewSyncTouchVisible(view, visible);
  return view;
}

// Only records the turn, with no pixel work here. Even an angle of 0 sets the mark, and any size
// set earlier gives way to the unturned picture's size.
int ViewSetRotate(int view, int angle) {
  if (!ViewExists(view, "ViewSetRotate")) return 0;
  View& v = Table()[view];
  v.rotatedMark = true;
  v.angle = angle;
  tessaril::SizeFromImage(v);
  return tessaril::SyncTouch(view);
}

int ViewSetSize(int view, int width, int height) {
  if (!ViewExists(view, "ViewSetSize")) return 0;
  if (Table()[view].rotatedMark) {
    DebugPrint("ViewSetSize - rejected because rotated\n");
    return 0;
  }
  View& v = Table()[view];
  v.width = width;
  v.height = height;
  return tessaril::SyncTouch(view);
}

int ViewSetAlpha(int view, int percent) {
  if (!ViewExists(view, "ViewSetAlpha")) return 0;
  const int clamped = std::clamp(percent, 0, tessaril::kMaxPercent);
  // Adding 50, half the divisor, rounds to nearest: 50 percent gives 12800 / 100 = 128, and 100
  // percent gives 25550 / 100 = 255.
  Table()[view].alpha = (clamped * tessaril::kOpaque + 50) / tessaril::kMaxPercent;
  return view;
}

// A result of 0 may be a real coordinate or a missing view; only the printed message tells them
// apart.
int ViewGetx(int view) { return ViewExists(view, "ViewGetx") ? Table()[view].x : 0; }
int ViewGety(int view) { return ViewExists(view, "ViewGety") ? Table()[view].y : 0; }

int ViewGetWidth(int view) { return ViewExists(view, "ViewGetWidth") ? Table()[view].width : 0; }

int ViewGetHeight(int view) { return ViewExists(view, "ViewGetHeight") ? Table()[view].height : 0; }

// Despite the name, this reads the view into the four pointers, which must all be valid. For a
// missing view they are left untouched, and success returns 1, not the handle.
int ViewSetStats(int view, int* x, int* y, int* width, int* height) {
  if (!ViewExists(view, "ViewSetStats")) return 0;
  const View& v = Table()[view];
  *x = v.x;
  *y = v.y;
  *width = v.width;
  *height = v.height;
  return 1;
}
