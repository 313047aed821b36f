// Pixel work on 24-bit BGR surfaces: scaled, clipped, keyed and blended copies, and rotation.
#include "display/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessaril {
namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kOpaque = 255;
constexpr double kPi = 3.14159265358979323846;
constexpr int kFullTurn = 360;
constexpr int kQuarterTurn = 90;
// Sizes of a turned picture are rounded up, but not for rounding noise of the sine and cosine.
constexpr double kSizeEpsilon = 1e-6;

int RowBytes(int width) { return (width * kBytesPerPixel + 3) & ~3; }

bool MatchesKey(const std::uint8_t* p, std::uint32_t key) {
  return p[0] == (key & 0xFF) && p[1] == ((key >> 8) & 0xFF) && p[2] == ((key >> 16) & 0xFF);
}

// target = (source * a + target * (255 - a)) / 256, the division a shift by 8 bits.
void Blend(std::uint8_t* t, const std::uint8_t* s, int a) {
  const int inv = kOpaque - a;
  t[0] = static_cast<std::uint8_t>((s[0] * a + t[0] * inv) >> 8);
  t[1] = static_cast<std::uint8_t>((s[1] * a + t[1] * inv) >> 8);
  t[2] = static_cast<std::uint8_t>((s[2] * a + t[2] * inv) >> 8);
}

struct Span {
  int x0, x1, y0, y1;  // destination rectangle, end excluded
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Span ClipSpan(const Surface& target, int x, int y, int w, int h, const ClipRect& clip) {
  const int right = std::min(clip.right, target.capacityWidth);
  const int bottom = std::min(clip.bottom, target.capacityHeight);
  return {std::max({x, clip.left, 0}), std::min(x + w, right), std::max({y, clip.top, 0}),
          std::min(y + h, bottom)};
}

// Nearest-neighbour source column for each destination column of the span.
void SourceColumns(int x, int w, int pw, const Span& span, std::vector<int>* columns) {
  columns->resize(static_cast<std::size_t>(span.x1 - span.x0));
  for (int dx = span.x0; dx < span.x1; ++dx) {
    (*columns)[dx - span.x0] = static_cast<int>(static_cast<long long>(dx - x) * pw / w);
  }
}

// Unscaled rows are the common case (sprites at their own size): walk source and alpha with
// plain pointer steps and keep the column table for scaled rows only.
void CopyRowOpaque(std::uint8_t* out, const std::uint8_t* src, const int* columns, int n,
                   bool unscaled, int firstColumn) {
  if (unscaled) {
    std::memcpy(out, src + firstColumn * kBytesPerPixel, static_cast<std::size_t>(n) * 3);
    return;
  }
  for (int i = 0; i < n; ++i, out += kBytesPerPixel) {
    const std::uint8_t* p = src + columns[i] * kBytesPerPixel;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
  }
}

inline void Put(std::uint8_t* out, const std::uint8_t* p, int a) {
  if (a == kOpaque) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
  } else if (a != 0) {
    Blend(out, p, a);
  }
}

// Sprites are mostly runs of fully opaque and fully transparent pixels: copy and skip whole
// runs, and blend only the pixels in between.
void BlendRowUnscaled(std::uint8_t* out, const std::uint8_t* src, const std::uint8_t* alphaRow,
                      int n) {
  int i = 0;
  while (i < n) {
    const int a = alphaRow[i];
    if (a == 0) {
      ++i;
    } else if (a == kOpaque) {
      int end = i + 1;
      while (end < n && alphaRow[end] == kOpaque) ++end;
      std::memcpy(out + i * kBytesPerPixel, src + i * kBytesPerPixel,
                  static_cast<std::size_t>(end - i) * kBytesPerPixel);
      i = end;
    } else {
      Blend(out + i * kBytesPerPixel, src + i * kBytesPerPixel, a);
      ++i;
    }
  }
}

void CopyRowBlended(std::uint8_t* out, const std::uint8_t* src, const std::uint8_t* alphaRow,
                    const int* columns, int n, const platform::Picture& picture) {
  if (!picture.hasKey) {
    for (int i = 0; i < n; ++i, out += kBytesPerPixel) {
      const int sx = columns[i];
      Put(out, src + sx * kBytesPerPixel, alphaRow[sx]);
    }
    return;
  }
  for (int i = 0; i < n; ++i, out += kBytesPerPixel) {
    const int sx = columns[i];
    const std::uint8_t* p = src + sx * kBytesPerPixel;
    if (MatchesKey(p, picture.key)) continue;
    Put(out, p, alphaRow != nullptr ? alphaRow[sx] : kOpaque);
  }
}

}  // namespace

void Surface::Create(int w, int h) {
  width = capacityWidth = w;
  height = capacityHeight = h;
  stride = RowBytes(w);
  pixels.assign(static_cast<std::size_t>(stride) * h, 0);
}

void Surface::Clear() {
  for (int y = 0; y < height && y < capacityHeight; ++y) {
    std::memset(Row(y), 0, static_cast<std::size_t>(std::min(width, capacityWidth)) * 3);
  }
}

void DrawPicture(const platform::Picture& picture, const std::uint8_t* alpha, Surface& target,
                 int x, int y, int w, int h, const ClipRect& clip) {
  if (picture.Empty() || w == 0 || h == 0) return;
  if (w < 0) w = picture.width;
  if (h < 0) h = picture.height;
  const Span span = ClipSpan(target, x, y, w, h, clip);
  if (span.Empty()) return;
  if (alpha == nullptr && picture.HasAlpha()) alpha = picture.alpha.data();
  const bool opaque = alpha == nullptr && !picture.hasKey;
  const bool unscaled = w == picture.width;
  const int firstColumn = span.x0 - x;
  thread_local std::vector<int> columns;
  if (!unscaled || picture.hasKey) SourceColumns(x, w, picture.width, span, &columns);
  const int n = span.x1 - span.x0;
  for (int dy = span.y0; dy < span.y1; ++dy) {
    const int sy = static_cast<int>(static_cast<long long>(dy - y) * picture.height / h);
    const std::uint8_t* src = picture.pixels.data() + static_cast<std::size_t>(sy) * picture.stride;
    std::uint8_t* out = target.Row(dy) + span.x0 * kBytesPerPixel;
    const std::uint8_t* alphaRow =
        alpha != nullptr ? alpha + static_cast<std::size_t>(sy) * picture.width : nullptr;
    if (opaque) {
      CopyRowOpaque(out, src, columns.data(), n, unscaled, firstColumn);
    } else if (unscaled && !picture.hasKey) {
      BlendRowUnscaled(out, src + firstColumn * kBytesPerPixel, alphaRow + firstColumn, n);
    } else {
      CopyRowBlended(out, src, alphaRow, columns.data(), n, picture);
    }
  }
}

namespace {

void PrepareTurned(const platform::Picture& source, int w, int h, platform::Picture* out) {
  out->Allocate(w, h);
  out->hasKey = source.hasKey;
  out->key = source.key;
  if (source.HasAlpha()) out->alpha.assign(static_cast<std::size_t>(w) * h, 0);
}

// Exact turn by a whole number of quarter turns clockwise (1, 2 or 3).
void TurnQuarters(const platform::Picture& s, int quarters, platform::Picture* out) {
  const int w = s.width;
  const int h = s.height;
  const bool swap = quarters % 2 == 1;
  PrepareTurned(s, swap ? h : w, swap ? w : h, out);
  for (int oy = 0; oy < out->height; ++oy) {
    for (int ox = 0; ox < out->width; ++ox) {
      int sx = 0, sy = 0;
      if (quarters == 1) {
        sx = oy;
        sy = h - 1 - ox;
      } else if (quarters == 2) {
        sx = w - 1 - ox;
        sy = h - 1 - oy;
      } else {
        sx = w - 1 - oy;
        sy = ox;
      }
      std::memcpy(out->pixels.data() + static_cast<std::size_t>(oy) * out->stride + ox * 3,
                  s.pixels.data() + static_cast<std::size_t>(sy) * s.stride + sx * 3, 3);
      if (s.HasAlpha()) {
        out->alpha[static_cast<std::size_t>(oy) * out->width + ox] =
            s.alpha[static_cast<std::size_t>(sy) * w + sx];
      }
    }
  }
}

void FillOutside(const platform::Picture& s, std::uint8_t* p) {
  if (!s.hasKey) return;  // black, as allocated
  p[0] = s.key & 0xFF;
  p[1] = (s.key >> 8) & 0xFF;
  p[2] = (s.key >> 16) & 0xFF;
}

constexpr int kFixedShift = 8;
constexpr int kFixedOne = 1 << kFixedShift;

// Bilinear sample of colour and alpha at source pixel coordinates (px, py), with weights in
// 1/256 steps and neighbours beyond the edge taken from the edge.
void Sample(const platform::Picture& s, double px, double py, std::uint8_t* out,
            std::uint8_t* alphaOut) {
  const int x0 = static_cast<int>(std::floor(px));
  const int y0 = static_cast<int>(std::floor(py));
  const int fx = static_cast<int>((px - x0) * kFixedOne);
  const int fy = static_cast<int>((py - y0) * kFixedOne);
  const int xa = std::clamp(x0, 0, s.width - 1);
  const int xb = std::clamp(x0 + 1, 0, s.width - 1);
  const int ya = std::clamp(y0, 0, s.height - 1);
  const int yb = std::clamp(y0 + 1, 0, s.height - 1);
  const int w00 = (kFixedOne - fx) * (kFixedOne - fy), w10 = fx * (kFixedOne - fy),
            w01 = (kFixedOne - fx) * fy, w11 = fx * fy;
  constexpr int kRound = 1 << (2 * kFixedShift - 1);
  const std::uint8_t* rowA = s.pixels.data() + static_cast<std::size_t>(ya) * s.stride;
  const std::uint8_t* rowB = s.pixels.data() + static_cast<std::size_t>(yb) * s.stride;
  const std::uint8_t *p00 = rowA + xa * 3, *p10 = rowA + xb * 3, *p01 = rowB + xa * 3,
                     *p11 = rowB + xb * 3;
  for (int c = 0; c < 3; ++c) {
    out[c] = static_cast<std::uint8_t>(
        (p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11 + kRound) >> (2 * kFixedShift));
  }
  if (alphaOut != nullptr) {
    const std::uint8_t* a = s.alpha.data();
    const std::size_t ra = static_cast<std::size_t>(ya) * s.width;
    const std::size_t rb = static_cast<std::size_t>(yb) * s.width;
    *alphaOut = static_cast<std::uint8_t>(
        (a[ra + xa] * w00 + a[ra + xb] * w10 + a[rb + xa] * w01 + a[rb + xb] * w11 + kRound) >>
        (2 * kFixedShift));
  }
}

void TurnBilinear(const platform::Picture& s, int degrees, platform::Picture* out) {
  const double theta = degrees * kPi / 180.0;
  const double c = std::cos(theta);
  const double si = std::sin(theta);
  const double fw = std::fabs(s.width * c) + std::fabs(s.height * si);
  const double fh = std::fabs(s.width * si) + std::fabs(s.height * c);
  const int w = std::max(1, static_cast<int>(std::ceil(fw - kSizeEpsilon)));
  const int h = std::max(1, static_cast<int>(std::ceil(fh - kSizeEpsilon)));
  PrepareTurned(s, w, h, out);
  const double halfSrcW = s.width / 2.0, halfSrcH = s.height / 2.0;
  for (int oy = 0; oy < h; ++oy) {
    std::uint8_t* row = out->pixels.data() + static_cast<std::size_t>(oy) * out->stride;
    const double v = oy + 0.5 - h / 2.0;
    const double u0 = 0.5 - w / 2.0;
    // Inverse of a clockwise turn on a y-down screen, stepped along the row.
    double sx = u0 * c + v * si + halfSrcW;
    double sy = -u0 * si + v * c + halfSrcH;
    for (int ox = 0; ox < w; ++ox, sx += c, sy -= si) {
      std::uint8_t* p = row + ox * 3;
      if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) {
        FillOutside(s, p);
        continue;
      }
      std::uint8_t* a = s.HasAlpha() ? &out->alpha[static_cast<std::size_t>(oy) * w + ox] : nullptr;
      Sample(s, sx - 0.5, sy - 0.5, p, a);
    }
  }
}

}  // namespace

void RotatePicture(const platform::Picture& source, int degrees, platform::Picture* out) {
  out->Clear();
  if (source.Empty()) return;
  const int turn = ((degrees % kFullTurn) + kFullTurn) % kFullTurn;
  if (turn == 0) {
    *out = source;
    return;
  }
  if (turn % kQuarterTurn == 0) {
    TurnQuarters(source, turn / kQuarterTurn, out);
    return;
  }
  TurnBilinear(source, turn, out);
}

void CopyRect(const Surface& from, int fx, int fy, int w, int h, Surface& to, int tx, int ty) {
  for (int row = 0; row < h; ++row) {
    const int sy = fy + row;
    const int dy = ty + row;
    if (sy < 0 || sy >= from.capacityHeight || dy < 0 || dy >= to.capacityHeight) continue;
    const int x0 = std::max({0, -tx, -fx});
    const int x1 = std::min({w, to.capacityWidth - tx, from.capacityWidth - fx});
    if (x0 >= x1) continue;
    std::memcpy(to.pixels.data() + static_cast<std::size_t>(dy) * to.stride + (tx + x0) * 3,
                from.pixels.data() + static_cast<std::size_t>(sy) * from.stride + (fx + x0) * 3,
                static_cast<std::size_t>(x1 - x0) * 3);
  }
}

void CopyPicture(const platform::Picture& picture, Surface& to, int x, int y) {
  DrawPicture(picture, nullptr, to, x, y, picture.width, picture.height,
              {0, 0, to.capacityWidth, to.capacityHeight});
}

}  // namespace tessaril
