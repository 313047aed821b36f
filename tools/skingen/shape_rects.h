// Window shapes: from a coverage mask to banded rectangles, and the region-data byte layout.
#pragma once

#include <cstdint>
#include <vector>

namespace skingen {

struct ShapeRect {
  int left, top, right, bottom;  // right and bottom exclusive
};

// Turns a mask (one byte per pixel, row after row) into rectangles: the runs of pixels at or
// above `threshold` in each row, with consecutive rows of identical runs merged into one band.
std::vector<ShapeRect> RectsFromMask(const std::uint8_t* mask, int stride, int width, int height,
                                     std::uint8_t threshold);

// The region-data layout: a 32-byte header (header size, kind 1, count, data size, bounding
// rectangle) and 16 bytes per rectangle, all little-endian 32-bit integers.
std::vector<std::uint8_t> EncodeRegionData(const std::vector<ShapeRect>& rects);

// True when the rectangle (x, y, w, h) lies wholly inside the shape.
bool ShapeCovers(const std::vector<ShapeRect>& rects, int x, int y, int w, int h);

}  // namespace skingen
