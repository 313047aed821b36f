// Finds the rectangles of a picture that changed since it was last shown.
#include "display/changed_areas.h"

#include <algorithm>
#include <cstring>

namespace tessaril {
namespace {

constexpr int kBytesPerPixel = 3;
// Beyond this many rectangles one rectangle around all of them is sent instead: each one costs
// the window system a request of its own.
constexpr std::size_t kMostRectangles = 24;

bool SameArea(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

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

}  // namespace

void ChangedAreas::TakeWhole(const Surface& surface, const Rect& area) {
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * kBytesPerPixel;
  shown_.resize(rowBytes * static_cast<std::size_t>(area.height));
  for (int y = 0; y < area.height; ++y) {
    const std::uint8_t* row = surface.pixels.data() +
                              static_cast<std::size_t>(area.y + y) * surface.stride +
                              static_cast<std::size_t>(area.x) * kBytesPerPixel;
    std::memcpy(shown_.data() + rowBytes * static_cast<std::size_t>(y), row, rowBytes);
  }
  area_ = area;
  known_ = true;
  rects_.assign(1, {area.x, area.y, area.x + area.width, area.y + area.height});
}

// A changed row joins the rectangle of the row above when that one changed too.
void ChangedAreas::AddRow(int y, int left, int right) {
  if (!rects_.empty() && rects_.back().bottom == y) {
    platform::ShapeRect& last = rects_.back();
    last.left = std::min(last.left, left);
    last.right = std::max(last.right, right);
    last.bottom = y + 1;
    return;
  }
  rects_.push_back({left, y, right, y + 1});
}

// Compares rows top to bottom (excluded) between columns left and right (excluded), all inside
// the kept area, keeping the new pixels.
void ChangedAreas::CompareRows(const Surface& surface, int top, int bottom, int left, int right) {
  const std::size_t areaRowBytes = static_cast<std::size_t>(area_.width) * kBytesPerPixel;
  const std::size_t offset = static_cast<std::size_t>(left - area_.x) * kBytesPerPixel;
  const std::size_t bytes = static_cast<std::size_t>(right - left) * kBytesPerPixel;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* row = surface.pixels.data() + static_cast<std::size_t>(y) * surface.stride +
                              static_cast<std::size_t>(left) * kBytesPerPixel;
    std::uint8_t* kept =
        shown_.data() + areaRowBytes * static_cast<std::size_t>(y - area_.y) + offset;
    if (std::memcmp(row, kept, bytes) == 0) continue;
    int first = 0, end = 0;
    DifferingPixels(row, kept, bytes, &first, &end);
    std::memcpy(kept, row, bytes);
    AddRow(y, left + first, left + end);
  }
}

const std::vector<platform::ShapeRect>& ChangedAreas::Find(
    const Surface& surface, const Rect& area, const std::vector<platform::ShapeRect>* within) {
  const bool fits = area.width > 0 && area.height > 0 && area.x >= 0 && area.y >= 0 &&
                    area.x + area.width <= surface.capacityWidth &&
                    area.y + area.height <= surface.capacityHeight;
  if (!fits) {  // not kept: sent whole, as far as the backend's clipping lets it
    known_ = false;
    rects_.assign(1, {area.x, area.y, area.x + area.width, area.y + area.height});
    return rects_;
  }
  if (!known_ || !SameArea(area, area_)) {
    TakeWhole(surface, area);
    return rects_;
  }
  rects_.clear();
  if (within == nullptr) {
    CompareRows(surface, area.y, area.y + area.height, area.x, area.x + area.width);
  } else {
    for (const platform::ShapeRect& r : *within) {
      const int left = std::max(r.left, area.x), right = std::min(r.right, area.x + area.width);
      const int top = std::max(r.top, area.y), bottom = std::min(r.bottom, area.y + area.height);
      if (left < right && top < bottom) CompareRows(surface, top, bottom, left, right);
    }
  }
  if (rects_.size() > kMostRectangles) {
    platform::ShapeRect around = rects_.front();
    for (const platform::ShapeRect& r : rects_) {
      around.left = std::min(around.left, r.left);
      around.top = std::min(around.top, r.top);
      around.right = std::max(around.right, r.right);
      around.bottom = std::max(around.bottom, r.bottom);
    }
    rects_.assign(1, around);
  }
  return rects_;
}

}  // namespace tessaril
