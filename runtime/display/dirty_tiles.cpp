// The dirty-tile grid of frame composition, and the drawn tiles of a picture.
#include "display/dirty_tiles.h"

#include <algorithm>
#include <cstring>

namespace tessaril {
namespace {

constexpr int kBytesPerPixel = 3;

// Rounds up, so a part tile at the edge still counts: 17 pixels in tiles of 16 give (17 + 15) / 16
// = 2, and 0 pixels give 0.
int TilesFor(int pixels, int tile) { return (pixels + tile - 1) / tile; }

bool Drawn(const platform::Picture& picture, int x, int y) {
  // Opacity is tested before the key, so a pixel of opacity 0 counts as undrawn whatever its
  // colour. Alpha rows are packed at the picture's width, while pixel rows step by the stride.
  if (picture.HasAlpha() && picture.alpha[static_cast<std::size_t>(y) * picture.width + x] == 0) {
    return false;
  }
  if (!picture.hasKey) return true;
  const std::uint8_t* p =
      picture.pixels.data() + static_cast<std::size_t>(y) * picture.stride + x * kBytesPerPixel;
  const std::uint32_t colour = p[0] | (p[1] << 8) | (p[2] << 16);
  return colour != picture.key;
}

bool TileDrawn(const platform::Picture& picture, int column, int row) {
  const int x0 = column * kDirtyTileWidth, y0 = row * kDirtyTileHeight;
  // The last column and row may be part tiles; without the cut the scan would read past the
  // picture.
  const int x1 = std::min(x0 + kDirtyTileWidth, picture.width);
  const int y1 = std::min(y0 + kDirtyTileHeight, picture.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (Drawn(picture, x, y)) return true;
    }
  }
  return false;
}

}  // namespace

// A negative size becomes an empty grid, on which marking and the rectangle walk do nothing.
void DirtyTiles::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  columns_ = TilesFor(width_, kDirtyTileWidth);
  rows_ = TilesFor(height_, kDirtyTileHeight);
  marks_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
}

void DirtyTiles::MarkAll() { std::fill(marks_.begin(), marks_.end(), 1); }

void DirtyTiles::Mark(const ClipRect& r) {
  const int left = std::max(r.left, 0), top = std::max(r.top, 0);
  const int right = std::min(r.right, width_), bottom = std::min(r.bottom, height_);
  // This must come before the divisions: they truncate towards zero, so a right edge of 0 would
  // give (0 - 1) / 16 = 0 and mark column 0.
  if (left >= right || top >= bottom) return;
  for (int row = top / kDirtyTileHeight; row <= (bottom - 1) / kDirtyTileHeight; ++row) {
    std::uint8_t* line = marks_.data() + static_cast<std::size_t>(row) * columns_;
    // The right edge is excluded, hence the - 1: pixels 15 to 17 mark columns 0 and 1, but 15 to
    // 16 only column 0.
    std::fill(line + left / kDirtyTileWidth, line + (right - 1) / kDirtyTileWidth + 1, 1);
  }
}

void DirtyTiles::Add(const DirtyTiles& other) {
  if (other.width_ != width_ || other.height_ != height_) {  // another screen: all of it
    Reset(other.width_, other.height_);
    MarkAll();
    return;
  }
  // Eight marks at a time.
  std::size_t i = 0;
  // Equal sizes mean equally long mark lists, so one index serves both. An OR carries nothing
  // between bytes, so each mark stays 0 or 1.
  for (; i + sizeof(std::uint64_t) <= marks_.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t mine, theirs;
    std::memcpy(&mine, marks_.data() + i, sizeof mine);
    std::memcpy(&theirs, other.marks_.data() + i, sizeof theirs);
    mine |= theirs;
    std::memcpy(marks_.data() + i, &mine, sizeof mine);
  }
  for (; i < marks_.size(); ++i) marks_[i] |= other.marks_[i];
}

bool DirtyTiles::Any() const { return std::find(marks_.begin(), marks_.end(), 1) != marks_.end(); }

// The result refers to a member that the next call overwrites. The working lists hold indices, not
// pointers, because rects_ may reallocate as it grows.
const std::vector<ClipRect>& DirtyTiles::Rects() {
  rects_.clear();
  // The rectangles that reach the row above, in column order: only those can grow downwards.
  open_.clear();
  for (int row = 0; row < rows_; ++row) {
    const std::uint8_t* line = marks_.data() + static_cast<std::size_t>(row) * columns_;
    const int top = row * kDirtyTileHeight, bottom = std::min(top + kDirtyTileHeight, height_);
    next_.clear();
    std::size_t above = 0;
    for (int column = 0; column < columns_;) {
      // Marks are 0 or 1; most rows are mostly clean.
      column = RunEnd(line, column, columns_, 0);
      if (column == columns_) break;
      const int end = RunEnd(line, column, columns_, 1);
      const ClipRect run{column * kDirtyTileWidth, top, std::min(end * kDirtyTileWidth, width_),
                         bottom};
      column = end;
      while (above < open_.size() && rects_[open_[above]].left < run.left) ++above;
      // Both edges must match. On a 40-pixel-wide screen, columns 0 and 1 marked in rows 0 and 1
      // give one rectangle, 0 to 32 across and 0 to 8 down; with column 2 also marked in row 1, a
      // second one starts there, 0 to 40 across.
      if (above < open_.size() && rects_[open_[above]].left == run.left &&
          rects_[open_[above]].right == run.right) {
        rects_[open_[above]].bottom = bottom;
        next_.push_back(open_[above++]);
        continue;
      }
      rects_.push_back(run);
      next_.push_back(rects_.size() - 1);
    }
    // Rectangles not extended in this row drop out here, so a clean row between two equal runs
    // keeps them apart.
    std::swap(open_, next_);
  }
  return rects_;
}

// Unlike Rects, this never joins runs of different rows, which keeps the bottoms in order.
std::vector<ClipRect> DrawnTiles(const platform::Picture& picture) {
  std::vector<ClipRect> runs;
  if (picture.Empty()) return runs;
  const int columns = TilesFor(picture.width, kDirtyTileWidth);
  const int rows = TilesFor(picture.height, kDirtyTileHeight);
  for (int row = 0; row < rows; ++row) {
    const int top = row * kDirtyTileHeight;
    const int bottom = std::min(top + kDirtyTileHeight, picture.height);
    for (int column = 0; column < columns;) {
      if (!TileDrawn(picture, column, row)) {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end < columns && TileDrawn(picture, end, row)) ++end;
      runs.push_back(
          {column * kDirtyTileWidth, top, std::min(end * kDirtyTileWidth, picture.width), bottom});
      column = end;
    }
  }
  return runs;
}

}  // namespace tessaril
