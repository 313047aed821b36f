// The dirty-tile grid's rectangles cover exactly the marked tiles, each pixel once.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/dirty_tiles.h"

namespace {

using tessaril::ClipRect;
using tessaril::DirtyTiles;

// How many rectangles cover each pixel of a width x height screen.
std::vector<int> Coverage(const std::vector<ClipRect>& rects, int width, int height) {
  std::vector<int> count(static_cast<std::size_t>(width) * height, 0);
  for (const ClipRect& r : rects) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) ++count[static_cast<std::size_t>(y) * width + x];
    }
  }
  return count;
}

TEST(DirtyTilesTest, RectanglesCoverExactlyTheMarkedPixelsOnce) {
  // A screen whose size is not a multiple of the tile size, in both directions.
  constexpr int kWidth = 5 * tessaril::kDirtyTileWidth + 3;
  constexpr int kHeight = 9 * tessaril::kDirtyTileHeight + 1;
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    DirtyTiles tiles;
    tiles.Reset(kWidth, kHeight);
    DirtyTiles more;
    more.Reset(kWidth, kHeight);
    std::vector<ClipRect> marked;
    for (int i = static_cast<int>(random() % 6); i > 0; --i) {
      const int left = static_cast<int>(random() % (kWidth + 10)) - 5;
      const int top = static_cast<int>(random() % (kHeight + 10)) - 5;
      const ClipRect r{left, top, left + static_cast<int>(random() % 40),
                       top + static_cast<int>(random() % 20)};
      (i % 2 == 0 ? tiles : more).Mark(r);
      marked.push_back(r);
    }
    tiles.Add(more);
    // What should be covered: every tile that a marked rectangle touches, inside the screen.
    std::vector<int> want(static_cast<std::size_t>(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int tx = x / tessaril::kDirtyTileWidth, ty = y / tessaril::kDirtyTileHeight;
        for (const ClipRect& r : marked) {
          const int left = std::max(r.left, 0), top = std::max(r.top, 0);
          const int right = std::min(r.right, kWidth), bottom = std::min(r.bottom, kHeight);
          if (left >= right || top >= bottom) continue;
          if (tx >= left / tessaril::kDirtyTileWidth &&
              tx <= (right - 1) / tessaril::kDirtyTileWidth &&
              ty >= top / tessaril::kDirtyTileHeight &&
              ty <= (bottom - 1) / tessaril::kDirtyTileHeight) {
            want[static_cast<std::size_t>(y) * kWidth + x] = 1;
          }
        }
      }
    }
    ASSERT_EQ(Coverage(tiles.Rects(), kWidth, kHeight), want) << "round " << round;
    EXPECT_EQ(tiles.Any(), !tiles.Rects().empty());
  }
}

}  // namespace
