// Colour quantisation: Wu's variance-minimising cuts of the colour cube, refined by k-means, and
// every colour mapped to its exactly nearest palette entry.
//
// The cuts follow Xiaolin Wu, "Efficient Statistical Computations for Optimal Color
// Quantization", in James Arvo (ed.), Graphics Gems II, Academic Press, 1991, pp. 126-133: a
// histogram of 32 levels a channel holds each cell's weight, weighted channel sums and weighted
// sum of squares; summed into cumulative moments, they give any box's totals from eight look-ups,
// so that each cut is chosen by trying every plane along each axis. The box of largest variance
// is cut next, where the two halves' summed squared deviations are least, until there are as
// many boxes as colours. Unlike the paper's floating point, every figure here is an integer
// (squares over weights are floored exactly), so that the result is the same on every platform.
//
// Wu's boxes cannot part colours that share a cell of the histogram; the refinement works on the
// distinct colours themselves: entries left over when the boxes run out go to the colours
// farthest from the palette, and then each round of Lloyd's k-means maps every colour to its
// nearest entry and moves each entry to the weighted mean of its colours.
#include "platform/codec/colour_quantiser.h"

#include <algorithm>
#include <array>

namespace tessaril::platform {
namespace {

// Rounds of k-means after Wu's cuts; each maps every distinct colour once more. On the README's
// round of the game the mean colour difference is 1.10 after none, 1.03 after one, 1.00 after
// two and 0.995 after eight, while each round adds about 1 ms to a whole first frame.
constexpr int kMeansRounds = 2;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr int kMaxDistance = 3 * 255 * 255;

int Red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
int Green(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

struct Distinct {
  std::uint32_t rgb;
  std::uint32_t weight;
};

// The distinct colours of the weighted pixels with their summed weights, in order of first
// appearance, by open addressing on the colour.
class ColourSet {
 public:
  ColourSet() { Resize(1024); }

  std::uint32_t Add(std::uint32_t rgb, std::uint32_t weight) {
    std::size_t at = Hash(rgb);
    while (keys_[at] != kNone) {
      if (keys_[at] == rgb) {
        colours_[slots_[at]].weight += weight;
        return slots_[at];
      }
      at = (at + 1) & mask_;
    }
    const auto slot = static_cast<std::uint32_t>(colours_.size());
    keys_[at] = rgb;
    slots_[at] = slot;
    colours_.push_back({rgb, weight});
    if (colours_.size() * 2 > keys_.size()) Resize(keys_.size() * 2);
    return slot;
  }

  std::vector<Distinct>& Colours() { return colours_; }

 private:
  // Fibonacci hashing: the top bits of the colour times 2^32 / golden ratio.
  std::size_t Hash(std::uint32_t rgb) const { return (rgb * 0x9E3779B1u) >> shift_; }

  void Resize(std::size_t size) {
    keys_.assign(size, kNone);
    slots_.assign(size, 0);
    mask_ = size - 1;
    shift_ = 32;
    for (std::size_t s = size; s > 1; s >>= 1) --shift_;
    for (std::size_t slot = 0; slot < colours_.size(); ++slot) {
      std::size_t at = Hash(colours_[slot].rgb);
      while (keys_[at] != kNone) at = (at + 1) & mask_;
      keys_[at] = colours_[slot].rgb;
      slots_[at] = static_cast<std::uint32_t>(slot);
    }
  }

  std::vector<std::uint32_t> keys_;  // kNone where empty (colours have no top byte)
  std::vector<std::uint32_t> slots_;
  std::vector<Distinct> colours_;
  std::size_t mask_ = 0;
  int shift_ = 32;
};

// ---- Wu's cuts --------------------------------------------------------------------------------

constexpr int kLevelBits = 5;
constexpr int kSide = (1 << kLevelBits) + 1;  // 32 levels and the zero plane below them

struct Moment {
  std::int64_t w = 0, r = 0, g = 0, b = 0, m2 = 0;
  Moment& operator+=(const Moment& o) {
    w += o.w, r += o.r, g += o.g, b += o.b, m2 += o.m2;
    return *this;
  }
  Moment& operator-=(const Moment& o) {
    w -= o.w, r -= o.r, g -= o.g, b -= o.b, m2 -= o.m2;
    return *this;
  }
};

// floor(s * s / w) for 0 <= s <= 255 * w and 0 < w < 2^32, without overflow: with s = q w + e,
// s^2 / w = q^2 w + 2 q e + e^2 / w, and only the last part is fractional.
std::uint64_t SquareOverWeight(std::int64_t sum, std::int64_t weight) {
  const auto s = static_cast<std::uint64_t>(sum), w = static_cast<std::uint64_t>(weight);
  const std::uint64_t q = s / w, e = s % w;
  return q * q * w + 2 * q * e + e * e / w;
}

// A box's weighted sum of squared means, |sum|^2 / weight; the larger it is for two halves, the
// less their summed squared deviations.
std::uint64_t Spread(const Moment& m) {
  return SquareOverWeight(m.r, m.w) + SquareOverWeight(m.g, m.w) + SquareOverWeight(m.b, m.w);
}

// Cells (lo, hi] along each axis: lo is exclusive, as in the paper.
struct Box {
  std::array<int, 3> lo{}, hi{};
  int Volume() const { return (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]); }
};

class WuCuts {
 public:
  explicit WuCuts(const std::vector<Distinct>& colours)
      : moments_(static_cast<std::size_t>(kSide) * kSide * kSide) {
    constexpr int kShift = 8 - kLevelBits;
    for (const Distinct& c : colours) {
      const int r = Red(c.rgb), g = Green(c.rgb), b = Blue(c.rgb);
      Moment& m = At((r >> kShift) + 1, (g >> kShift) + 1, (b >> kShift) + 1);
      const std::int64_t w = c.weight;
      m.w += w;
      m.r += w * r;
      m.g += w * g;
      m.b += w * b;
      m.m2 += w * (r * r + g * g + b * b);
    }
    // Cumulative moments: each cell becomes the sum of the cells at or below it on every axis.
    for (int r = 1; r < kSide; ++r) {
      std::array<Moment, kSide> area{};
      for (int g = 1; g < kSide; ++g) {
        Moment line;
        for (int b = 1; b < kSide; ++b) {
          line += At(r, g, b);
          area[b] += line;
          Moment total = At(r - 1, g, b);
          total += area[b];
          At(r, g, b) = total;
        }
      }
    }
  }

  // Up to `count` boxes of the colour cube, fewer when no box can be cut further.
  std::vector<Box> Cut(int count) const {
    std::vector<Box> boxes(1);
    boxes[0].hi = {kSide - 1, kSide - 1, kSide - 1};
    std::vector<std::uint64_t> variance(1, Variance(boxes[0]));
    while (static_cast<int>(boxes.size()) < count) {
      // The box of largest variance (the first of equals); none left when all are 0.
      std::size_t next = 0;
      for (std::size_t k = 1; k < boxes.size(); ++k) {
        if (variance[k] > variance[next]) next = k;
      }
      if (variance[next] == 0) break;
      Box other;
      if (!Split(&boxes[next], &other)) {
        variance[next] = 0;
        continue;
      }
      boxes.push_back(other);
      variance[next] = Variance(boxes[next]);
      variance.push_back(Variance(other));
    }
    return boxes;
  }

  // Which box each colour's cell lies in.
  std::vector<int> BoxOf(const std::vector<Box>& boxes,
                         const std::vector<Distinct>& colours) const {
    constexpr int kShift = 8 - kLevelBits;
    std::vector<int> tag(moments_.size(), 0);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      const Box& x = boxes[k];
      for (int r = x.lo[0] + 1; r <= x.hi[0]; ++r) {
        for (int g = x.lo[1] + 1; g <= x.hi[1]; ++g) {
          for (int b = x.lo[2] + 1; b <= x.hi[2]; ++b) {
            tag[(static_cast<std::size_t>(r) * kSide + g) * kSide + b] = static_cast<int>(k);
          }
        }
      }
    }
    std::vector<int> box(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const std::uint32_t c = colours[i].rgb;
      box[i] = tag[(static_cast<std::size_t>((Red(c) >> kShift) + 1) * kSide +
                    (Green(c) >> kShift) + 1) *
                       kSide +
                   (Blue(c) >> kShift) + 1];
    }
    return box;
  }

  Moment Totals(const Box& x) const {
    Moment m = At(x.hi[0], x.hi[1], x.hi[2]);
    m -= At(x.hi[0], x.hi[1], x.lo[2]);
    m -= At(x.hi[0], x.lo[1], x.hi[2]);
    m += At(x.hi[0], x.lo[1], x.lo[2]);
    m -= At(x.lo[0], x.hi[1], x.hi[2]);
    m += At(x.lo[0], x.hi[1], x.lo[2]);
    m += At(x.lo[0], x.lo[1], x.hi[2]);
    m -= At(x.lo[0], x.lo[1], x.lo[2]);
    return m;
  }

 private:
  Moment& At(int r, int g, int b) {
    return moments_[(static_cast<std::size_t>(r) * kSide + g) * kSide + b];
  }
  const Moment& At(int r, int g, int b) const {
    return moments_[(static_cast<std::size_t>(r) * kSide + g) * kSide + b];
  }

  // The box's summed squared deviation from its mean (0 for a single cell, which cannot be cut).
  std::uint64_t Variance(const Box& x) const {
    if (x.Volume() <= 1) return 0;
    const Moment m = Totals(x);
    if (m.w == 0) return 0;
    return static_cast<std::uint64_t>(m.m2) - Spread(m);
  }

  // Cuts `box` where its halves' squared deviations are least, keeping the lower half in it and
  // putting the upper in `upper`. False when no plane parts two weighted cells.
  bool Split(Box* box, Box* upper) const {
    const Moment whole = Totals(*box);
    int bestAxis = -1, bestPlane = 0;
    std::uint64_t best = 0;
    for (int axis = 0; axis < 3; ++axis) {
      for (int plane = box->lo[axis] + 1; plane < box->hi[axis]; ++plane) {
        Box lower = *box;
        lower.hi[axis] = plane;
        const Moment low = Totals(lower);
        if (low.w == 0) continue;
        Moment high = whole;
        high -= low;
        if (high.w == 0) break;
        const std::uint64_t spread = Spread(low) + Spread(high);
        if (bestAxis < 0 || spread > best) best = spread, bestAxis = axis, bestPlane = plane;
      }
    }
    if (bestAxis < 0) return false;
    *upper = *box;
    box->hi[bestAxis] = bestPlane;
    upper->lo[bestAxis] = bestPlane;
    return true;
  }

  std::vector<Moment> moments_;
};

// ---- Nearest entries --------------------------------------------------------------------------

struct Entry {
  int r = 0, g = 0, b = 0;
};

int Distance(const Entry& e, int r, int g, int b) {
  const int dr = e.r - r, dg = e.g - g, db = e.b - b;
  return dr * dr + dg * dg + db * db;
}

// The exactly nearest palette entry of a colour (of equally near ones the first), searched
// outward from the colour's channel sum in the entries sorted by theirs: an entry whose sum
// differs by d lies at least d^2 / 3 away, so the search stops where that passes the best so far.
class Nearest {
 public:
  explicit Nearest(const std::vector<Entry>& palette) : palette_(palette) {
    sorted_.reserve(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const Entry& e = palette[i];
      sorted_.push_back({e.r + e.g + e.b, static_cast<int>(i), e});
    }
    std::sort(sorted_.begin(), sorted_.end(), [](const Item& a, const Item& b) {
      return a.sum != b.sum ? a.sum < b.sum : a.index < b.index;
    });
  }

  // The entry's index, and its squared distance in *distance. `hint` (an entry, or -1) is
  // likely near: it only narrows the search.
  int Find(std::uint32_t rgb, int hint, int* distance) const {
    const int r = Red(rgb), g = Green(rgb), b = Blue(rgb), sum = r + g + b;
    const auto start = std::lower_bound(sorted_.begin(), sorted_.end(), sum,
                                        [](const Item& item, int s) { return item.sum < s; });
    int best = kMaxDistance + 1, bestIndex = -1;
    if (hint >= 0) {
      best = Distance(palette_[static_cast<std::size_t>(hint)], r, g, b);
      bestIndex = hint;
    }
    const auto consider = [&](const Item& item) {
      const int d = Distance(item.entry, r, g, b);
      if (d < best || (d == best && item.index < bestIndex)) best = d, bestIndex = item.index;
    };
    for (auto it = start; it != sorted_.end(); ++it) {
      const int apart = it->sum - sum;
      if (apart * apart > 3 * best) break;
      consider(*it);
    }
    for (auto it = start; it != sorted_.begin();) {
      --it;
      const int apart = sum - it->sum;
      if (apart * apart > 3 * best) break;
      consider(*it);
    }
    *distance = best;
    return bestIndex;
  }

 private:
  struct Item {
    int sum;
    int index;
    Entry entry;
  };
  const std::vector<Entry>& palette_;
  std::vector<Item> sorted_;
};

// ---- The palette for more colours than entries ------------------------------------------------

class Refinement {
 public:
  // `near` holds an entry near each colour, where the search for its nearest starts.
  Refinement(const std::vector<Distinct>& colours, std::vector<Entry> palette,
             std::vector<int> near)
      : colours_(colours),
        palette_(std::move(palette)),
        nearest_(std::move(near)),
        distance_(colours.size()) {}

  // Maps every colour to its nearest entry, starting from the one it had (or was given).
  void Assign() {
    const Nearest finder(palette_);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      nearest_[i] = finder.Find(colours_[i].rgb, nearest_[i], &distance_[i]);
    }
  }

  // Adds entries, up to `count` in all, each at the colour of largest weighted squared distance
  // from its entry (the first of equals), while any colour is not exactly in the palette.
  void Fill(int count) {
    while (static_cast<int>(palette_.size()) < count) {
      std::uint64_t worst = 0;
      std::size_t at = 0;
      for (std::size_t i = 0; i < colours_.size(); ++i) {
        const std::uint64_t error = static_cast<std::uint64_t>(colours_[i].weight) * distance_[i];
        if (error > worst) worst = error, at = i;
      }
      if (worst == 0) return;
      const std::uint32_t rgb = colours_[at].rgb;
      const Entry added{Red(rgb), Green(rgb), Blue(rgb)};
      const int index = static_cast<int>(palette_.size());
      palette_.push_back(added);
      for (std::size_t i = 0; i < colours_.size(); ++i) {
        const std::uint32_t c = colours_[i].rgb;
        const int d = Distance(added, Red(c), Green(c), Blue(c));
        if (d < distance_[i]) distance_[i] = d, nearest_[i] = index;
      }
    }
  }

  // Moves every entry to the weighted mean of its colours, rounded. False when none moved.
  bool Update() {
    std::vector<Moment> sums(palette_.size());
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      Moment& m = sums[static_cast<std::size_t>(nearest_[i])];
      const std::int64_t w = colours_[i].weight;
      const std::uint32_t c = colours_[i].rgb;
      m.w += w;
      m.r += w * Red(c);
      m.g += w * Green(c);
      m.b += w * Blue(c);
    }
    bool moved = false;
    for (std::size_t k = 0; k < palette_.size(); ++k) {
      const Moment& m = sums[k];
      if (m.w == 0) continue;
      const Entry mean{static_cast<int>((m.r + m.w / 2) / m.w),
                       static_cast<int>((m.g + m.w / 2) / m.w),
                       static_cast<int>((m.b + m.w / 2) / m.w)};
      if (mean.r != palette_[k].r || mean.g != palette_[k].g || mean.b != palette_[k].b) {
        palette_[k] = mean;
        moved = true;
      }
    }
    return moved;
  }

  // The entries some colour maps to, in their order, and each colour's index among them.
  void Finish(std::vector<std::uint8_t>* palette, std::vector<std::uint8_t>* index) const {
    std::vector<int> kept(palette_.size(), -1);
    for (const int n : nearest_) kept[static_cast<std::size_t>(n)] = 0;
    palette->clear();
    int next = 0;
    for (std::size_t k = 0; k < palette_.size(); ++k) {
      if (kept[k] < 0) continue;
      kept[k] = next++;
      palette->insert(palette->end(), {static_cast<std::uint8_t>(palette_[k].r),
                                       static_cast<std::uint8_t>(palette_[k].g),
                                       static_cast<std::uint8_t>(palette_[k].b)});
    }
    index->resize(colours_.size());
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      (*index)[i] = static_cast<std::uint8_t>(kept[static_cast<std::size_t>(nearest_[i])]);
    }
  }

 private:
  const std::vector<Distinct>& colours_;
  std::vector<Entry> palette_;
  std::vector<int> nearest_;   // each colour's entry
  std::vector<int> distance_;  // and its squared distance
};

// Palette and each distinct colour's index, for more colours than `count`.
void Reduce(const std::vector<Distinct>& colours, int count, std::vector<std::uint8_t>* palette,
            std::vector<std::uint8_t>* index) {
  std::vector<Entry> entries;
  std::vector<int> near;  // each colour's box
  {
    const WuCuts wu(colours);
    const std::vector<Box> boxes = wu.Cut(count);
    for (const Box& box : boxes) {
      const Moment m = wu.Totals(box);
      entries.push_back({static_cast<int>((m.r + m.w / 2) / m.w),
                         static_cast<int>((m.g + m.w / 2) / m.w),
                         static_cast<int>((m.b + m.w / 2) / m.w)});
    }
    near = wu.BoxOf(boxes, colours);
  }
  Refinement refinement(colours, std::move(entries), std::move(near));
  refinement.Assign();
  refinement.Fill(count);
  for (int round = 0; round < kMeansRounds && refinement.Update(); ++round) refinement.Assign();
  refinement.Finish(palette, index);
}

}  // namespace

bool QuantiseColours(std::span<const std::uint32_t> pixels, std::span<const std::uint8_t> weights,
                     int maxColours, QuantisedColours* out) {
  if (maxColours < 1 || maxColours > 256) return false;
  if (!weights.empty() && weights.size() != pixels.size()) return false;
  std::uint64_t total = 0;
  if (weights.empty()) {
    total = pixels.size();
  } else {
    for (const std::uint8_t w : weights) total += w;
  }
  if (total >= (std::uint64_t{1} << 32)) return false;

  // Each weighted pixel's distinct colour; runs of one colour are counted without a look-up.
  ColourSet set;
  std::vector<std::uint32_t> slot(pixels.size(), kNone);
  std::uint32_t lastRgb = kNone, lastSlot = kNone;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t weight = weights.empty() ? 1 : weights[i];
    if (weight == 0) continue;
    const std::uint32_t rgb = pixels[i] & 0xFFFFFFu;
    if (rgb == lastRgb) {
      set.Colours()[lastSlot].weight += weight;
    } else {
      lastSlot = set.Add(rgb, weight);
      lastRgb = rgb;
    }
    slot[i] = lastSlot;
  }
  std::vector<Distinct>& colours = set.Colours();

  std::vector<std::uint8_t> index;  // each distinct colour's entry
  out->palette.clear();
  if (colours.empty()) {
    out->palette = {0, 0, 0};
  } else if (colours.size() <= static_cast<std::size_t>(maxColours)) {
    std::vector<std::uint32_t> order(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return colours[a].rgb < colours[b].rgb; });
    index.resize(colours.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::uint32_t rgb = colours[order[k]].rgb;
      index[order[k]] = static_cast<std::uint8_t>(k);
      out->palette.insert(out->palette.end(), {static_cast<std::uint8_t>(Red(rgb)),
                                               static_cast<std::uint8_t>(Green(rgb)),
                                               static_cast<std::uint8_t>(Blue(rgb))});
    }
  } else {
    Reduce(colours, maxColours, &out->palette, &index);
  }
  out->indices.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    out->indices[i] = slot[i] == kNone ? 0 : index[slot[i]];
  }
  return true;
}

}  // namespace tessaril::platform
