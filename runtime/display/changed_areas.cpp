// Copying the changed rows of the screen into the window picture, noting where the window
// changed.
#include "display/changed_areas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tessaril {
namespace {

constexpr int kBytesPerPixel = 3;
// Beyond this many rectangles one rectangle around all of them is sent instead.
constexpr std::size_t kMostRectangles = 24;

using Word = std::uint64_t;

Word WordAt(const std::uint8_t* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The first and one past the last pixel at which two rows of n bytes differ (they do differ).
// Whole words are compared first: most changes are a few pixels in a long row.
void DifferingPixels(const std::uint8_t* a, const std::uint8_t* b, std::size_t n, int* first,
                     int* end) {
  std::size_t lo = 0;
  while (lo + sizeof(Word) <= n && WordAt(a + lo) == WordAt(b + lo)) lo += sizeof(Word);
  while (a[lo] == b[lo]) ++lo;
  std::size_t hi = n;
  while (hi >= lo + sizeof(Word) &&
         WordAt(a + hi - sizeof(Word)) == WordAt(b + hi - sizeof(Word))) {
    hi -= sizeof(Word);
  }
  while (a[hi - 1] == b[hi - 1]) --hi;
  *first = static_cast<int>(lo / kBytesPerPixel);
  *end = static_cast<int>((hi - 1) / kBytesPerPixel) + 1;
}

void AddRow(int y, int left, int right, std::vector<platform::ShapeRect>* changed) {
  if (!changed->empty() && changed->back().bottom == y) {
    platform::ShapeRect& last = changed->back();
    last.left = std::min(last.left, left);
    last.right = std::max(last.right, right);
    last.bottom = y + 1;
    return;
  }
  changed->push_back({left, y, right, y + 1});
}

}  // namespace

void CopyChangedRows(const Surface& from, int fx, int fy, int w, int h, Surface& to, int tx, int ty,
                     std::vector<platform::ShapeRect>* changed) {
  ForEachClippedRow(
      from, fx, fy, w, h, to, tx, ty,
      [&](const std::uint8_t* source, std::uint8_t* target, std::size_t bytes, int dy, int x0) {
        if (std::memcmp(source, target, bytes) == 0) return;
        int first = 0, end = 0;
        DifferingPixels(source, target, bytes, &first, &end);
        std::memcpy(target + first * kBytesPerPixel, source + first * kBytesPerPixel,
                    static_cast<std::size_t>(end - first) * kBytesPerPixel);
        AddRow(dy, tx + x0 + first, tx + x0 + end, changed);
      });
}

void LimitRectangles(std::vector<platform::ShapeRect>* rects) {
  if (rects->size() <= kMostRectangles) return;
  platform::ShapeRect around = rects->front();
  for (const platform::ShapeRect& r : *rects) {
    around.left = std::min(around.left, r.left);
    around.top = std::min(around.top, r.top);
    around.right = std::max(around.right, r.right);
    around.bottom = std::max(around.bottom, r.bottom);
  }
  rects->assign(1, around);
}

}  // namespace tessaril
