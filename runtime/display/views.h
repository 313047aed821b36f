// The view table: images placed on the application screen, in drawing order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/handle_table.h"
#include "platform/platform.h"

namespace tessaril {

inline constexpr int kMaxViews = 2000;

struct View {
  int image = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int textRecord = 0;
  int angle = 0;
  int copyAngle = 0;
  int alpha = 255;
  int copyAlpha = 255;
  std::vector<std::uint8_t> translucency;            // per-view scaled copy of an alpha plane
  const std::uint8_t* translucencySource = nullptr;  // what the buffer was made from
  int translucencyAlpha = -1;
  unsigned translucencyGeneration = 0;
  std::shared_ptr<const platform::Picture> rotated;  // the image turned by copyAngle
  platform::Picture scaled;  // the image at the view's size, when that differs
  int scaledImage = -1;
  unsigned scaledGeneration = 0;
  int rotatedImage = -1;  // image and picture generation the copy was made from
  unsigned rotatedGeneration = 0;
  int visible = 0;
  bool rotatedMark = false;  // set by a rotation; refuses resizing until the image is set again
  int touchLink = 0;         // the touch area that follows the view, 0 for none
};

struct ViewTable : HandleTable<View, kMaxViews> {
  ViewTable() : HandleTable({"view", "views", 0}) {}
  long rotations = 0;
};

int ViewCount();
View& ViewAt(int view);

// The one handle check of the view table: prints "<operation> - view does not exist".
bool ViewExists(int view, const char* operation);

int ViewTouchLink(int view);
void SetViewTouchLink(int view, int touch);

// Number of rotated copies made since start-up (the expensive step, kept per picture and angle).
long RotationCount();
void CountRotation();

// Forgets every view, for a fresh runtime.
void ResetViewTable();

// Gives every view that shows `image` the picture's current size again.
void RefreshViewsShowing(int image);

}  // namespace tessaril
