// Where a picture changed since it was last shown: a few rectangles that cover every changed
// pixel, so that a frame sends only those to the window.
#pragma once

#include <cstdint>
#include <vector>

#include "display/draw.h"
#include "platform/platform.h"
#include "shell/device_geometry.h"

namespace tessaril {

class ChangedAreas {
 public:
  // The next Find reports the whole area: what the window shows is no longer known.
  void Forget() { known_ = false; }

  // Compares `area` of `surface` with the copy kept from the last call, keeps the new pixels,
  // and returns rectangles in surface coordinates that cover every pixel that differs (none
  // when nothing changed). Rows that changed next to each other share one rectangle. With
  // `within`, pixels are compared only inside those rectangles (surface coordinates): the
  // caller knows that nothing else in the area changed.
  const std::vector<platform::ShapeRect>& Find(
      const Surface& surface, const Rect& area,
      const std::vector<platform::ShapeRect>* within = nullptr);

 private:
  void TakeWhole(const Surface& surface, const Rect& area);
  void AddRow(int y, int left, int right);
  void CompareRows(const Surface& surface, int top, int bottom, int left, int right);

  std::vector<std::uint8_t> shown_;  // the area as last shown, rows packed
  Rect area_{0, 0, 0, 0};
  bool known_ = false;
  std::vector<platform::ShapeRect> rects_;
};

}  // namespace tessaril
