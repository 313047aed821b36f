// Pixel work on 24-bit BGR surfaces: scaled, clipped, keyed and blended copies, and rotation.
#include "display/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tessaril {
namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kOpaque = 255;

int RowBytes(int width) { return (width * kBytesPerPixel + 3) & ~3; }

bool MatchesKey(const std::uint8_t* p, std::uint32_t key) {
  return p[0] == (key & 0xFF) && p[1] == ((key >> 8) & 0xFF) && p[2] == ((key >> 16) & 0xFF);
}

// target = (source * a + target * (255 - a)) / 256 for each channel, the division a shift by
// 8 bits. The three channels travel in 21-bit lanes of one 64-bit word: no lane can exceed
// 255 * 255, so two multiplications give exactly the per-channel results.
constexpr int kLane = 21;
constexpr std::uint64_t kChannelMask = 0xFF;

inline std::uint64_t Lanes(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint64_t>(p[1]) << kLane) |
         (static_cast<std::uint64_t>(p[2]) << (2 * kLane));
}

void Blend(std::uint8_t* t, const std::uint8_t* s, int a) {
  const std::uint64_t mixed =
      Lanes(s) * static_cast<std::uint64_t>(a) + Lanes(t) * static_cast<std::uint64_t>(kOpaque - a);
  t[0] = static_cast<std::uint8_t>((mixed >> 8) & kChannelMask);
  t[1] = static_cast<std::uint8_t>((mixed >> (kLane + 8)) & kChannelMask);
  t[2] = static_cast<std::uint8_t>((mixed >> (2 * kLane + 8)) & kChannelMask);
}

struct Span {
  int x0, x1, y0, y1;  // destination rectangle, end excluded
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The end of a run of `length` pixels from `start`, cut at `limit`; added wide, since a place
// near the ends of int must not overflow.
int EndWithin(int start, int length, int limit) {
  const long long end = std::min<long long>(static_cast<long long>(start) + length, limit);
  return static_cast<int>(std::max<long long>(end, std::numeric_limits<int>::min()));
}

Span ClipSpan(const Surface& target, int x, int y, int w, int h, const ClipRect& clip) {
  const int right = std::min(clip.right, target.capacityWidth);
  const int bottom = std::min(clip.bottom, target.capacityHeight);
  return {std::max({x, clip.left, 0}), EndWithin(x, w, right), std::max({y, clip.top, 0}),
          EndWithin(y, h, bottom)};
}

// Nearest-neighbour source column for each destination column of the span.
void SourceColumns(int x, int w, int pw, const Span& span, std::vector<int>* columns) {
  columns->resize(static_cast<std::size_t>(span.x1 - span.x0));
  for (int dx = span.x0; dx < span.x1; ++dx) {
    (*columns)[dx - span.x0] = static_cast<int>((static_cast<long long>(dx) - x) * pw / w);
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

// Whether any of the eight bytes of `word` is zero.
constexpr bool HasZeroByte(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  return ((word - kOnes) & ~word & kHighBits) != 0;
}

// The end of the run of partly transparent pixels (neither 0 nor 255) from alpha[i], looking
// 8 bytes at a time.
int PartialRunEnd(const std::uint8_t* alpha, int i, int n) {
  while (i + 8 <= n) {
    std::uint64_t eight;
    std::memcpy(&eight, alpha + i, sizeof eight);
    if (HasZeroByte(eight) || HasZeroByte(~eight)) break;
    i += 8;
  }
  while (i < n && alpha[i] != 0 && alpha[i] != kOpaque) ++i;
  return i;
}

// Blends a run of partly transparent pixels with the same per-channel rule as Blend. Each
// pixel's alpha is first spread over its three channels, so that the blend is one loop over
// bytes that the compiler turns into vector code (16-bit lanes: no channel's sum exceeds
// 255 * 255). Soft-edged sprites such as drifting clouds are mostly such runs.
void BlendRun(std::uint8_t* out, const std::uint8_t* src, const std::uint8_t* alpha, int n) {
  constexpr int kChunk = 64;
  constexpr std::uint32_t kFourCopies = 0x01010101u;
  // One spare byte: each pixel writes four copies of its alpha, the next pixel overwrites the last.
  std::uint8_t spread[kChunk * kBytesPerPixel + 1];
  for (int done = 0; done < n; done += kChunk) {
    const int pixels = std::min(kChunk, n - done);
    for (int i = 0; i < pixels; ++i) {
      const std::uint32_t copies = alpha[done + i] * kFourCopies;
      std::memcpy(spread + i * kBytesPerPixel, &copies, sizeof copies);
    }
    std::uint8_t* o = out + done * kBytesPerPixel;
    const std::uint8_t* s = src + done * kBytesPerPixel;
    for (int j = 0; j < pixels * kBytesPerPixel; ++j) {
      const std::uint16_t a = spread[j];
      const auto mixed = static_cast<std::uint16_t>(
          static_cast<std::uint16_t>(s[j] * a) + static_cast<std::uint16_t>(o[j] * (kOpaque - a)));
      o[j] = static_cast<std::uint8_t>(mixed >> 8);
    }
  }
}

// Sprites are mostly runs of fully opaque and fully transparent pixels: copy and skip whole
// runs, and blend only the pixels in between.
void BlendRowUnscaled(std::uint8_t* out, const std::uint8_t* src, const std::uint8_t* alphaRow,
                      int n) {
  // Shorter runs of partly transparent pixels (anti-aliased edges) blend one pixel at a time.
  constexpr int kShortestVectorRun = 8;
  int i = 0;
  while (i < n) {
    const int a = alphaRow[i];
    if (a == 0) {
      i = RunEnd(alphaRow, i, n, 0);
    } else if (a == kOpaque) {
      const int end = RunEnd(alphaRow, i, n, kOpaque);
      std::memcpy(out + i * kBytesPerPixel, src + i * kBytesPerPixel,
                  static_cast<std::size_t>(end - i) * kBytesPerPixel);
      i = end;
    } else {
      const int end = PartialRunEnd(alphaRow, i, n);
      if (end - i >= kShortestVectorRun) {
        BlendRun(out + i * kBytesPerPixel, src + i * kBytesPerPixel, alphaRow + i, end - i);
      } else {
        for (; i < end; ++i) Blend(out + i * kBytesPerPixel, src + i * kBytesPerPixel, alphaRow[i]);
      }
      i = end;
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
  static std::vector<int> columns;  // scratch, kept between calls: drawing runs on one thread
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

void ScalePicture(const platform::Picture& source, int w, int h, platform::Picture* out) {
  out->Allocate(w, h);
  out->hasKey = source.hasKey;
  out->key = source.key;
  if (source.Empty()) return;
  if (source.HasAlpha()) out->alpha.resize(static_cast<std::size_t>(w) * h);
  std::vector<int> columns(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    columns[x] = static_cast<int>(static_cast<long long>(x) * source.width / w);
  }
  for (int y = 0; y < h; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * source.height / h);
    const std::uint8_t* src = source.pixels.data() + static_cast<std::size_t>(sy) * source.stride;
    std::uint8_t* dst = out->pixels.data() + static_cast<std::size_t>(y) * out->stride;
    for (int x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + columns[x] * 3, 3);
    if (!source.HasAlpha()) continue;
    const std::uint8_t* a = source.alpha.data() + static_cast<std::size_t>(sy) * source.width;
    std::uint8_t* b = out->alpha.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) b[x] = a[columns[x]];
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

// Source coordinates step along a row in 16.16 fixed point; sampling weights are the top 8
// bits of the fraction.
constexpr int kCoordShift = 16;
constexpr std::int64_t kCoordOne = std::int64_t{1} << kCoordShift;
constexpr int kWeightShift = 8;
constexpr int kWeightOne = 1 << kWeightShift;
constexpr int kRound = 1 << (2 * kWeightShift - 1);

// Bilinear sample at fixed-point source pixel coordinates (px, py) measured from pixel centres,
// neighbours beyond the edge taken from the edge.
inline void Sample(const platform::Picture& s, std::int64_t px, std::int64_t py, std::uint8_t* out,
                   std::uint8_t* alphaOut) {
  const int x0 = static_cast<int>(px >> kCoordShift);  // floor, also below zero
  const int y0 = static_cast<int>(py >> kCoordShift);
  const int fx = static_cast<int>((px >> (kCoordShift - kWeightShift)) & (kWeightOne - 1));
  const int fy = static_cast<int>((py >> (kCoordShift - kWeightShift)) & (kWeightOne - 1));
  const int xa = std::clamp(x0, 0, s.width - 1);
  const int xb = std::clamp(x0 + 1, 0, s.width - 1);
  const int ya = std::clamp(y0, 0, s.height - 1);
  const int yb = std::clamp(y0 + 1, 0, s.height - 1);
  const int w00 = (kWeightOne - fx) * (kWeightOne - fy), w10 = fx * (kWeightOne - fy),
            w01 = (kWeightOne - fx) * fy, w11 = fx * fy;
  const std::uint8_t* rowA = s.pixels.data() + static_cast<std::size_t>(ya) * s.stride;
  const std::uint8_t* rowB = s.pixels.data() + static_cast<std::size_t>(yb) * s.stride;
  const std::uint8_t *p00 = rowA + xa * 3, *p10 = rowA + xb * 3, *p01 = rowB + xa * 3,
                     *p11 = rowB + xb * 3;
  for (int c = 0; c < 3; ++c) {
    out[c] = static_cast<std::uint8_t>(
        (p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11 + kRound) >> (2 * kWeightShift));
  }
  if (alphaOut != nullptr) {
    const std::uint8_t* a = s.alpha.data();
    const std::size_t ra = static_cast<std::size_t>(ya) * s.width;
    const std::size_t rb = static_cast<std::size_t>(yb) * s.width;
    *alphaOut = static_cast<std::uint8_t>(
        (a[ra + xa] * w00 + a[ra + xb] * w10 + a[rb + xa] * w01 + a[rb + xb] * w11 + kRound) >>
        (2 * kWeightShift));
  }
}

std::int64_t ToFixed(double v) { return static_cast<std::int64_t>(std::llround(v * kCoordOne)); }

void TurnBilinear(const platform::Picture& s, int degrees, platform::Picture* out) {
  constexpr double kPi = 3.14159265358979323846;
  // Sizes of a turned picture are rounded up, but not for rounding noise of the sine and cosine.
  constexpr double kSizeEpsilon = 1e-6;
  const double theta = degrees * kPi / 180.0;
  const double c = std::cos(theta);
  const double si = std::sin(theta);
  const double fw = std::fabs(s.width * c) + std::fabs(s.height * si);
  const double fh = std::fabs(s.width * si) + std::fabs(s.height * c);
  const int w = std::max(1, static_cast<int>(std::ceil(fw - kSizeEpsilon)));
  const int h = std::max(1, static_cast<int>(std::ceil(fh - kSizeEpsilon)));
  PrepareTurned(s, w, h, out);
  const double halfSrcW = s.width / 2.0, halfSrcH = s.height / 2.0;
  const std::int64_t stepX = ToFixed(c), stepY = ToFixed(-si);
  const std::int64_t limitX = std::int64_t{s.width} << kCoordShift;
  const std::int64_t limitY = std::int64_t{s.height} << kCoordShift;
  const std::int64_t half = kCoordOne / 2;
  for (int oy = 0; oy < h; ++oy) {
    std::uint8_t* row = out->pixels.data() + static_cast<std::size_t>(oy) * out->stride;
    std::uint8_t* alphaRow =
        s.HasAlpha() ? out->alpha.data() + static_cast<std::size_t>(oy) * w : nullptr;
    const double v = oy + 0.5 - h / 2.0;
    const double u0 = 0.5 - w / 2.0;
    // Inverse of a clockwise turn on a y-down screen, stepped along the row.
    std::int64_t sx = ToFixed(u0 * c + v * si + halfSrcW);
    std::int64_t sy = ToFixed(-u0 * si + v * c + halfSrcH);
    for (int ox = 0; ox < w; ++ox, sx += stepX, sy += stepY) {
      std::uint8_t* p = row + ox * 3;
      if (sx < 0 || sy < 0 || sx >= limitX || sy >= limitY) {
        FillOutside(s, p);
        continue;
      }
      Sample(s, sx - half, sy - half, p, alphaRow != nullptr ? alphaRow + ox : nullptr);
    }
  }
}

}  // namespace

int TurnOf(int degrees) {
  constexpr int kFullTurn = 360;
  return ((degrees % kFullTurn) + kFullTurn) % kFullTurn;
}

void RotatePicture(const platform::Picture& source, int degrees, platform::Picture* out) {
  constexpr int kQuarterTurn = 90;
  out->Clear();
  if (source.Empty()) return;
  const int turn = TurnOf(degrees);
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
  ForEachClippedRow(from, fx, fy, w, h, to, tx, ty,
                    [](const std::uint8_t* source, std::uint8_t* target, std::size_t bytes, int,
                       int) { std::memcpy(target, source, bytes); });
}

void CopyPicture(const platform::Picture& picture, Surface& to, int x, int y) {
  DrawPicture(picture, nullptr, to, x, y, picture.width, picture.height,
              {0, 0, to.capacityWidth, to.capacityHeight});
}

}  // namespace tessaril
