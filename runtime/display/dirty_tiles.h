// Where a frame must draw the screen again, kept as a grid of small tiles, and which tiles of a
// picture hold pixels that draw anything.
#pragma once

#include <cstdint>
#include <vector>

#include "display/draw.h"
#include "platform/platform.h"

namespace tessaril {

// Tiles are wide and low: a sprite moved by a pixel marks its old and new rows, and a short
// tile wastes few rows above and below them; along a row, drawing is cheap per pixel.
inline constexpr int kDirtyTileWidth = 16;
inline constexpr int kDirtyTileHeight = 4;

class DirtyTiles {
 public:
  // Clean, for a screen of width x height pixels.
  void Reset(int width, int height);
  void MarkAll();
  // Marks every tile that `r` touches; the part outside the screen is left out.
  void Mark(const ClipRect& r);
  void Add(const DirtyTiles& other);
  bool Any() const;
  // The marked tiles as rectangles within the screen: a run of marked tiles in a tile row is one
  // rectangle, joined with the rectangle above when that spans the same columns.
  const std::vector<ClipRect>& Rects();

 private:
  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> marks_;
  std::vector<ClipRect> rects_;
  std::vector<std::size_t> open_;  // working lists of Rects, kept to spare allocations
  std::vector<std::size_t> next_;
};

// The tiles of `picture` that hold a pixel drawn at all (not of the transparent colour and not
// of opacity 0), in picture coordinates, as runs along each tile row, the rows from the top (so
// that the runs' bottoms never decrease: a search by row may rely on it).
std::vector<ClipRect> DrawnTiles(const platform::Picture& picture);

}  // namespace tessaril
