// The GIF writer's colour quantiser on made-up pictures: few colours kept exactly, many colours
// within bounded error and each pixel on its exactly nearest entry, weights that leave pixels out
// or pull the palette, and the same bytes for the same pixels (pinned by a checksum, so that a
// platform whose arithmetic differs shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

#include "platform/codec/colour_quantiser.h"

namespace {

using tessaril::platform::QuantiseColours;
using tessaril::platform::QuantisedColours;

int Channel(std::uint32_t rgb, int c) { return static_cast<int>(rgb >> (16 - 8 * c) & 0xFF); }

std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

std::uint32_t Entry(const QuantisedColours& q, int index) {
  return Rgb(q.palette[index * 3], q.palette[index * 3 + 1], q.palette[index * 3 + 2]);
}

int Colours(const QuantisedColours& q) { return static_cast<int>(q.palette.size() / 3); }

int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int c = 0; c < 3; ++c)
    d += (Channel(a, c) - Channel(b, c)) * (Channel(a, c) - Channel(b, c));
  return d;
}

// Every weighted pixel's index is its nearest entry, the first of equally near ones.
void ExpectNearest(const std::vector<std::uint32_t>& pixels,
                   const std::vector<std::uint8_t>& weights, const QuantisedColours& q) {
  ASSERT_EQ(q.indices.size(), pixels.size());
  int wrong = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (!weights.empty() && weights[i] == 0) continue;
    int best = 0;
    for (int k = 1; k < Colours(q); ++k) {
      if (Distance(pixels[i], Entry(q, k)) < Distance(pixels[i], Entry(q, best))) best = k;
    }
    if (q.indices[i] != best) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "pixels not on their nearest entry";
}

struct Error {
  double mean = 0;  // per channel, of 255
  int largest = 0;
};

Error Measure(const std::vector<std::uint32_t>& pixels, const QuantisedColours& q) {
  Error e;
  long long sum = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(Channel(pixels[i], c) - Channel(Entry(q, q.indices[i]), c));
      sum += d;
      e.largest = std::max(e.largest, d);
    }
  }
  e.mean = static_cast<double>(sum) / (3.0 * static_cast<double>(pixels.size()));
  return e;
}

// A smooth picture of far more colours than a palette holds: every red and green level in steps
// of 4, blue across both.
std::vector<std::uint32_t> Gradient() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) pixels.push_back(Rgb(x * 4, y * 4, (x + y) * 2));
  }
  return pixels;
}

std::vector<std::uint32_t> Noise(int count, unsigned seed) {
  std::mt19937 random(seed);  // its numbers are fixed by the standard on every platform
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < count; ++i) pixels.push_back(random() & 0xFFFFFF);
  return pixels;
}

TEST(ColourQuantiser, KeepsFewColoursExactlyInAscendingOrder) {
  for (const int distinct : {1, 2, 17, 255, 256}) {
    const std::vector<std::uint32_t> colours = Noise(distinct, 100 + distinct);
    ASSERT_EQ(std::set<std::uint32_t>(colours.begin(), colours.end()).size(),
              static_cast<std::size_t>(distinct));
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 3000; ++i) pixels.push_back(colours[(i * 7 + i / 13) % distinct]);
    QuantisedColours q;
    ASSERT_TRUE(QuantiseColours(pixels, {}, std::max(distinct, 2), &q));
    ASSERT_EQ(Colours(q), distinct);
    std::vector<std::uint32_t> sorted(colours);
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < distinct; ++k) EXPECT_EQ(Entry(q, k), sorted[k]) << distinct;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(Entry(q, q.indices[i]), pixels[i]) << distinct << " colours, pixel " << i;
    }
  }
}

// A gradient of 4096 colours in 255 entries, as the GIF writer asks when it keeps one for
// "unchanged", and in fewer. The colours fill a plane evenly: n entries at best each cover a
// square of side 252 / sqrt(n) on its red and green axes, whose colours lie a quarter of that
// side from its centre on average (4, 8 and 16 here); the largest differences allow for squares
// somewhat larger than that.
TEST(ColourQuantiser, ManyColoursComeWithinBoundedError) {
  const std::vector<std::uint32_t> pixels = Gradient();
  struct Case {
    int colours;
    double mean;
    int largest;
  };
  for (const Case c : {Case{255, 4.0, 16}, Case{64, 8.0, 32}, Case{16, 16.0, 64}}) {
    QuantisedColours q;
    ASSERT_TRUE(QuantiseColours(pixels, {}, c.colours, &q));
    EXPECT_LE(Colours(q), c.colours);
    EXPECT_GE(Colours(q), c.colours * 9 / 10) << "entries left unused";
    ExpectNearest(pixels, {}, q);
    const Error e = Measure(pixels, q);
    std::printf("%d colours: mean %.3f, largest %d\n", c.colours, e.mean, e.largest);
    EXPECT_LE(e.mean, c.mean) << c.colours;
    EXPECT_LE(e.largest, c.largest) << c.colours;
  }
}

// Colours that share the histogram's cells (Wu's cuts alone could not part them) still get an
// entry each when there are enough entries for most of them.
TEST(ColourQuantiser, PartsCloseColoursWhenEntriesAreLeft) {
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < 300; ++i) pixels.push_back(Rgb(100 + i % 8, 50 + i / 8 % 6, 200 + i / 48));
  QuantisedColours q;
  ASSERT_TRUE(QuantiseColours(pixels, {}, 256, &q));
  EXPECT_EQ(Colours(q), 256);
  ExpectNearest(pixels, {}, q);
  const Error e = Measure(pixels, q);
  EXPECT_LE(e.largest, 1);
  EXPECT_LT(e.mean, 0.1);
}

TEST(ColourQuantiser, NoiseComesWithinBoundedError) {
  const std::vector<std::uint32_t> pixels = Noise(20000, 7);
  QuantisedColours q;
  ASSERT_TRUE(QuantiseColours(pixels, {}, 256, &q));
  EXPECT_EQ(Colours(q), 256);
  ExpectNearest(pixels, {}, q);
  const Error e = Measure(pixels, q);
  std::printf("noise: mean %.3f, largest %d\n", e.mean, e.largest);
  // 256 entries spread evenly over the cube would be about 40 apart on each axis: a mean of 10.
  EXPECT_LE(e.mean, 12.0);
  EXPECT_LE(e.largest, 60);
}

// Pixels of weight 0 (unchanged, in the GIF writer) take no entry and no part in the means: the
// palette and the weighted pixels' indices are those of the weighted pixels alone.
TEST(ColourQuantiser, WeightZeroLeavesPixelsOut) {
  const std::vector<std::uint32_t> gradient = Gradient();
  std::vector<std::uint32_t> pixels, kept;
  std::vector<std::uint8_t> weights;
  for (std::size_t i = 0; i < gradient.size(); ++i) {
    // Every third pixel is left out, and is pure red, a colour the others are far from.
    const bool out = i % 3 == 0;
    pixels.push_back(out ? Rgb(255, 0, 0) : gradient[i]);
    weights.push_back(out ? 0 : 1);
    if (!out) kept.push_back(pixels.back());
  }
  for (const int colours : {255, 30}) {
    QuantisedColours all, alone;
    ASSERT_TRUE(QuantiseColours(pixels, weights, colours, &all));
    ASSERT_TRUE(QuantiseColours(kept, {}, colours, &alone));
    EXPECT_EQ(all.palette, alone.palette) << colours;
    std::size_t k = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (weights[i] == 0) {
        EXPECT_EQ(all.indices[i], 0) << "a pixel left out";
      } else {
        ASSERT_EQ(all.indices[i], alone.indices[k++]) << "pixel " << i;
      }
    }
    for (int e = 0; e < Colours(all); ++e) {
      EXPECT_GT(Distance(Entry(all, e), Rgb(255, 0, 0)), 64 * 64) << "an entry for red";
    }
  }
  // Nothing weighted at all: one black entry.
  QuantisedColours none;
  ASSERT_TRUE(QuantiseColours(pixels, std::vector<std::uint8_t>(pixels.size(), 0), 255, &none));
  EXPECT_EQ(none.palette, (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_EQ(none.indices, std::vector<std::uint8_t>(pixels.size(), 0));
}

// A weight counts its pixel that many times.
TEST(ColourQuantiser, WeightsPullTheMean) {
  const std::vector<std::uint32_t> pixels = {Rgb(0, 0, 0), Rgb(100, 40, 200)};
  QuantisedColours q;
  ASSERT_TRUE(QuantiseColours(pixels, std::vector<std::uint8_t>{3, 1}, 1, &q));
  EXPECT_EQ(q.palette, (std::vector<std::uint8_t>{25, 10, 50}));
  ASSERT_TRUE(QuantiseColours(pixels, std::vector<std::uint8_t>{1, 1}, 1, &q));
  EXPECT_EQ(q.palette, (std::vector<std::uint8_t>{50, 20, 100}));
}

TEST(ColourQuantiser, RefusesWhatItCannotDo) {
  const std::vector<std::uint32_t> pixels = Gradient();
  QuantisedColours q;
  EXPECT_FALSE(QuantiseColours(pixels, {}, 0, &q));
  EXPECT_FALSE(QuantiseColours(pixels, {}, 257, &q));
  EXPECT_FALSE(QuantiseColours(pixels, std::vector<std::uint8_t>(3, 1), 256, &q))
      << "weights not one a pixel";
  ASSERT_TRUE(QuantiseColours({}, {}, 256, &q));
  EXPECT_EQ(Colours(q), 1);
  EXPECT_TRUE(q.indices.empty());
}

std::uint64_t Fnv1a(const QuantisedColours& q) {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto* bytes : {&q.palette, &q.indices}) {
    for (const std::uint8_t b : *bytes) h = (h ^ b) * 1099511628211ull;
  }
  return h;
}

// The same pixels give the same bytes, run after run; the checksums pin them across platforms
// (x86-64, WebAssembly, Windows): they change only when the method does.
TEST(ColourQuantiser, GivesTheSameBytesForTheSamePixels) {
  std::vector<std::uint32_t> pixels = Noise(30000, 11);
  const std::vector<std::uint32_t> gradient = Gradient();
  pixels.insert(pixels.end(), gradient.begin(), gradient.end());
  std::vector<std::uint8_t> weights;
  std::mt19937 random(3);
  for (std::size_t i = 0; i < pixels.size(); ++i) weights.push_back(random() % 4);
  QuantisedColours first, second;
  ASSERT_TRUE(QuantiseColours(pixels, weights, 255, &first));
  ASSERT_TRUE(QuantiseColours(pixels, weights, 255, &second));
  EXPECT_EQ(first.palette, second.palette);
  EXPECT_EQ(first.indices, second.indices);
  ExpectNearest(pixels, weights, first);
  QuantisedColours plain;
  ASSERT_TRUE(QuantiseColours(gradient, {}, 256, &plain));
  std::printf("checksums: %016llx %016llx\n", static_cast<unsigned long long>(Fnv1a(first)),
              static_cast<unsigned long long>(Fnv1a(plain)));
  EXPECT_EQ(Fnv1a(first), 0xb9bfedac564ff438ull);
  EXPECT_EQ(Fnv1a(plain), 0xf1099dba57eff593ull);
}

}  // namespace
