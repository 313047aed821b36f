// Window shapes: coverage mask to banded rectangles, and their region-data encoding.
#include "shape_rects.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace skingen {
namespace {

// Turns a coverage mask into rectangles, packs such rectangles into bytes and tests whether an
// area fits inside them. RectsFromMask compares the runs of each row with those of the open band
// and emits rectangles only when they change, so they come out from top to bottom and, within a
// band, from left to right.
constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kKindRectangles = 1;
constexpr std::uint32_t kRectSize = 16;

using Runs = std::vector<std::pair<int, int>>;  // [left, right) per run

// With threshold 5, the row 0 9 9 0 9 gives [1, 3) and [4, 5).
Runs RowRuns(const std::uint8_t* row, int width, std::uint8_t threshold) {
  Runs runs;
  int x = 0;
  while (x < width) {
    while (x < width && row[x] < threshold) ++x;
    if (x == width) break;
    const int left = x;
    while (x < width && row[x] >= threshold) ++x;
    runs.emplace_back(left, x);
  }
  return runs;
}

void PutInt(std::vector<std::uint8_t>* out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Shifting out the low byte first fixes the byte order whatever the host uses.
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

std::vector<ShapeRect> RectsFromMask(const std::uint8_t* mask, int stride, int width, int height,
                                     std::uint8_t threshold) {
  std::vector<ShapeRect> rects;
  Runs band;
  int bandTop = 0;
  auto closeBand = [&](int bottom) {
    for (const auto& [left, right] : band) rects.push_back({left, bandTop, right, bottom});
  };
  for (int y = 0; y < height; ++y) {
    Runs runs = RowRuns(mask + static_cast<std::size_t>(y) * stride, width, threshold);
    // The band starts out empty, so blank rows at the top match it and produce nothing.
    if (runs == band) continue;
    closeBand(y);
    band = std::move(runs);
    bandTop = y;
  }
  // The last band has no differing row after it to close it.
  closeBand(height);
  return rects;
}

std::vector<std::uint8_t> EncodeRegionData(const std::vector<ShapeRect>& rects) {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const ShapeRect& r : rects) {
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
  }
  // Without rectangles the bounds still hold their extreme start values, so they are zeroed.
  if (rects.empty()) left = top = right = bottom = 0;
  std::vector<std::uint8_t> out;
  const auto count = static_cast<std::int32_t>(rects.size());
  PutInt(&out, kHeaderSize);
  PutInt(&out, kKindRectangles);
  PutInt(&out, count);
  PutInt(&out, count * static_cast<std::int32_t>(kRectSize));
  for (int v : {left, top, right, bottom}) PutInt(&out, v);
  for (const ShapeRect& r : rects) {
    for (int v : {r.left, r.top, r.right, r.bottom}) PutInt(&out, v);
  }
  return out;
}

bool ShapeCovers(const std::vector<ShapeRect>& rects, int x, int y, int w, int h) {
  // One rectangle must span the full width in each row; two that only cover it together do not
  // count. A height of zero or less gives true.
  for (int row = y; row < y + h; ++row) {
    // Each band holds one run per row for a convex outline; look for one that spans [x, x+w).
    const bool covered = std::any_of(rects.begin(), rects.end(), [&](const ShapeRect& r) {
      return r.top <= row && row < r.bottom && r.left <= x && x + w <= r.right;
    });
    if (!covered) return false;
  }
  return true;
}

}  // namespace skingen
