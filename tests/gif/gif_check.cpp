// Frame-by-frame comparison of a decoded GIF with its source pictures.
#include "gif_check.h"

#include <cstdlib>
#include <cstring>

namespace giftest {
namespace {

constexpr int kRgb = 3;
constexpr long kFrameMs = 33;

// The time at which a frame starts, rounded to the nearest hundredth of a second. Frames 1, 2 and
// 3 start at 3, 7 and 10, so single frames last 3, 4 and 3 hundredths. Rounding the running time,
// not each delay, keeps the error from adding up.
int Centiseconds(long frame) { return static_cast<int>((frame * kFrameMs + 5) / 10); }

// The offset is worked out from a's width and used in both pictures, so they must have the same
// size.
bool SamePixel(const Picture& a, const Picture& b, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * kRgb;
  return std::memcmp(a.rgb.data() + at, b.rgb.data() + at, kRgb) == 0;
}

std::string Where(int frame) { return "picture " + std::to_string(frame) + ": "; }

// The tight box of pixels that differ between two pictures; false when none do.
bool ChangedBox(const Picture& a, const Picture& b, int* l, int* t, int* r, int* bottom) {
  *l = a.width, *t = a.height, *r = -1, *bottom = -1;
  // The box starts inside out, so the first differing pixel sets all four sides. Rows are visited
  // downwards, so the latest differing row is the bottom one and needs no comparison.
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (SamePixel(a, b, x, y)) continue;
      if (x < *l) *l = x;
      if (x > *r) *r = x;
      if (y < *t) *t = y;
      *bottom = y;
    }
  }
  return *bottom >= 0;
}

void CheckBox(const Frame& f, const Picture& before, const Picture& now, int at, CheckResult* out) {
  int l = 0, t = 0, r = 0, b = 0;
  if (!ChangedBox(before, now, &l, &t, &r, &b)) {
    out->faults.push_back(Where(at) + "a stored frame where nothing changed");
    return;
  }
  // The sides are inclusive, hence the + 1: changes in columns 4 to 6 need a left of 4 and a width
  // of 3.
  if (f.left != l || f.top != t || f.width != r - l + 1 || f.height != b - t + 1) {
    out->faults.push_back(Where(at) + "stored box " + std::to_string(f.width) + "x" +
                          std::to_string(f.height) + "+" + std::to_string(f.left) + "+" +
                          std::to_string(f.top) + ", changed box " + std::to_string(r - l + 1) +
                          "x" + std::to_string(b - t + 1) + "+" + std::to_string(l) + "+" +
                          std::to_string(t));
  }
}

// Unchanged pixels: the same shown colour as the frame before, and transparent or outside the
// stored box.
void CheckUnchanged(const Frame& f, const Frame& shownBefore, const Picture& before,
                    const Picture& now, int at, CheckResult* out) {
  int wrong = 0;
  for (int y = 0; y < now.height; ++y) {
    for (int x = 0; x < now.width; ++x) {
      if (!SamePixel(before, now, x, y)) continue;
      const std::size_t p = (static_cast<std::size_t>(y) * now.width + x) * kRgb;
      // The comparison is with the decoded frame before, not with the source picture: a colour
      // that the palette only approximated must stay at that same approximation.
      bool ok = std::memcmp(f.shown.data() + p, shownBefore.shown.data() + p, kRgb) == 0;
      const bool inside = x >= f.left && x < f.left + f.width && y >= f.top && y < f.top + f.height;
      // The indices cover the stored box alone, so the canvas position is shifted by its corner
      // before the lookup. Outside the box there is no index to check.
      if (inside) ok = ok && f.indices[(y - f.top) * f.width + x - f.left] == f.transparent;
      if (!ok) ++wrong;
    }
  }
  if (wrong > 0) {
    out->faults.push_back(Where(at) + std::to_string(wrong) + " unchanged pixels changed");
  }
}

// Adds the picture's channel differences to a sum that runs over the whole GIF, and reports at
// most one fault a picture, with its worst channel. f.shown must be at least as large as p.rgb.
void Compare(const Frame& f, const Picture& p, int at, int maxError, long long* sum,
             CheckResult* out) {
  int worst = 0;
  for (std::size_t i = 0; i < p.rgb.size(); ++i) {
    const int d = std::abs(static_cast<int>(f.shown[i]) - static_cast<int>(p.rgb[i]));
    *sum += d;
    if (d > worst) worst = d;
  }
  if (worst > out->maxError) out->maxError = worst;
  if (worst > maxError) {
    out->faults.push_back(Where(at) + "a colour " + std::to_string(worst) + " away");
  }
}

}  // namespace

// Walks the 33 ms clock forward until the rounded time since the frame's start reaches its delay.
// Delays of 3 and 7 give starts 0, 1 and 3: frame 1 starts at 3 hundredths, and frame 3, at 10, is
// the first that is 7 later.
std::vector<int> FrameStarts(const Gif& gif) {
  std::vector<int> starts = {0};
  for (const Frame& f : gif.frames) {
    const int from = starts.back();
    int to = from + 1;
    while (Centiseconds(to) - Centiseconds(from) < f.delay) ++to;
    // A delay that falls between two ticks is refused: 5 from the start steps over 3 and lands on
    // 7. A delay of 0 fails too, as a stored frame lasts at least one tick.
    if (Centiseconds(to) - Centiseconds(from) != f.delay) return {};
    starts.push_back(to);
  }
  return starts;
}

CheckResult CheckGif(const Gif& gif, const std::vector<Picture>& pictures, int maxError,
                     double maxMean) {
  CheckResult out;
  if (pictures.empty() || gif.width != pictures[0].width || gif.height != pictures[0].height) {
    out.faults.push_back("the GIF's size is not the pictures'");
    return out;
  }
  if (!gif.loops) out.faults.push_back("the GIF does not loop");
  const std::vector<int> starts = FrameStarts(gif);
  // Past this check the starts rise strictly from 0 to the number of pictures, with one entry more
  // than there are stored frames. The loop below relies on that for its indices, including first -
  // 1 and j + 1.
  if (starts.empty() || starts.back() != static_cast<int>(pictures.size())) {
    out.faults.push_back("the delays do not add up to " + std::to_string(pictures.size()) +
                         " frames of 33 ms");
    return out;
  }
  long long sum = 0;
  for (std::size_t j = 0; j < gif.frames.size(); ++j) {
    const Frame& f = gif.frames[j];
    const int first = starts[j];
    if (j > 0) {
      CheckBox(f, pictures[first - 1], pictures[first], first, &out);
      CheckUnchanged(f, gif.frames[j - 1], pictures[first - 1], pictures[first], first, &out);
    }
    for (int k = first; k < starts[j + 1]; ++k) {
      // Only pictures after a stored frame's first can have been merged into it, so each must
      // equal the one before.
      if (k > first && pictures[k].rgb != pictures[k - 1].rgb) {
        out.faults.push_back(Where(k) + "changed but was merged into the frame before");
      }
      // A stored frame is compared with every picture it stands for, so one shown longer weighs
      // more in the mean.
      Compare(f, pictures[k], k, maxError, &sum, &out);
    }
  }
  const double values = static_cast<double>(pictures.size()) * pictures[0].rgb.size();
  out.meanError = static_cast<double>(sum) / values;
  if (out.meanError > maxMean) {
    out.faults.push_back("mean colour difference " + std::to_string(out.meanError));
  }
  return out;
}

}  // namespace giftest
