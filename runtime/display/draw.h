// Pixel work on 24-bit BGR surfaces: scaled, clipped, keyed and blended copies, and rotation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace tessaril {

// A 24-bit BGR drawing target; `width` x `height` is the part in use.
struct Surface {
  int width = 0;
  int height = 0;
  int capacityWidth = 0;
  int capacityHeight = 0;
  int stride = 0;
  std::vector<std::uint8_t> pixels;

  void Create(int w, int h);  // allocates w x h, black, in use whole
  void Clear();               // blacks out the part in use
  std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * stride; }
};

struct ClipRect {
  int left, top, right, bottom;  // right and bottom excluded
};

// Draws `picture` scaled to w x h (nearest neighbour) with its top-left corner at (x, y),
// clipped to `clip` and the target. A negative w or h stands for the picture's own size; an
// empty picture or a w or h of 0 draws nothing. `alpha`, when given, replaces the picture's
// own alpha plane (width * height bytes).
void DrawPicture(const platform::Picture& picture, const std::uint8_t* alpha, Surface& target,
                 int x, int y, int w, int h, const ClipRect& clip);

// Scales `source` to w x h (both above 0) by nearest-neighbour sampling, with the same sampling
// positions as DrawPicture uses; alpha plane and transparent colour come along.
void ScalePicture(const platform::Picture& source, int w, int h, platform::Picture* out);

// An angle in degrees as the turn it makes, from 0 to 359 (negative angles turn the other way).
int TurnOf(int degrees);

// Turns `source` about its centre by `degrees` clockwise into a picture just large enough to
// hold it, with bilinear interpolation; whole quarter turns are exact.
void RotatePicture(const platform::Picture& source, int degrees, platform::Picture* out);

// The end of the run of bytes equal to `value` from bytes[i] (n at most), looking at 8 bytes at
// a time: alpha rows and tile marks are mostly long runs.
// Inline: it sits in the blending's innermost loop.
inline int RunEnd(const std::uint8_t* bytes, int i, int n, std::uint8_t value) {
  const std::uint64_t pattern = value * 0x0101010101010101ull;
  while (i + 8 <= n) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes + i, sizeof eight);
    if (eight != pattern) break;
    i += 8;
  }
  while (i < n && bytes[i] == value) ++i;
  return i;
}

// Calls row(source, target, bytes, dy, x0) for each row of a w x h rectangle of `from` at
// (fx, fy) laid onto `to` at (tx, ty), clipped to both surfaces: the row's first kept pixel in
// each surface, the kept length in bytes, the row in `to` and the first kept column of the
// rectangle.
template <typename Row>
void ForEachClippedRow(const Surface& from, int fx, int fy, int w, int h, Surface& to, int tx,
                       int ty, Row row) {
  constexpr int kBytesPerPixel = 3;
  const int x0 = std::max({0, -tx, -fx});
  const int x1 = std::min({w, to.capacityWidth - tx, from.capacityWidth - fx});
  if (x0 >= x1) return;
  const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * kBytesPerPixel;
  for (int r = 0; r < h; ++r) {
    const int sy = fy + r;
    const int dy = ty + r;
    if (sy < 0 || sy >= from.capacityHeight || dy < 0 || dy >= to.capacityHeight) continue;
    row(from.pixels.data() + static_cast<std::size_t>(sy) * from.stride +
            static_cast<std::size_t>(fx + x0) * kBytesPerPixel,
        to.pixels.data() + static_cast<std::size_t>(dy) * to.stride +
            static_cast<std::size_t>(tx + x0) * kBytesPerPixel,
        bytes, dy, x0);
  }
}

// Copies a w x h rectangle between surfaces, clipped to both.
void CopyRect(const Surface& from, int fx, int fy, int w, int h, Surface& to, int tx, int ty);
// Draws a whole picture at its own size, opaque (for the skin).
void CopyPicture(const platform::Picture& picture, Surface& to, int x, int y);

}  // namespace tessaril
