// Copying the changed rows of the screen into the window picture, noting where the window
// changed, so that a frame sends only those parts of it.
#pragma once

#include <vector>

#include "display/draw.h"
#include "platform/platform.h"

namespace tessaril {

// Copies the w x h pixels of `from` at (fx, fy) into `to` at (tx, ty), row by row, but only
// where a row differs from what `to` holds already. Each differing part of a row, in `to`'s
// coordinates, is added to `changed`; a row joins the last rectangle when that one ends in the
// row above. Both surfaces clip as CopyRect does.
void CopyChangedRows(const Surface& from, int fx, int fy, int w, int h, Surface& to, int tx, int ty,
                     std::vector<platform::ShapeRect>* changed);

// Too many rectangles become one around all of them: each one costs the window system a
// request of its own.
void LimitRectangles(std::vector<platform::ShapeRect>* rects);

}  // namespace tessaril
