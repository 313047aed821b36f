// The GIF writer on pictures made in the test, read back with giflib: delays, merged frames,
// changed rectangles, exact colours of unchanged pixels, the LZW codes, a whole file after
// every frame, and write failures.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "gif_check.h"
#include "platform/codec/gif_lzw.h"
#include "platform/gif_writer.h"

namespace {

using giftest::Gif;
using giftest::Picture;
using tessaril::platform::GifCentiseconds;
using tessaril::platform::GifWriter;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

std::string TempPath(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / "tessaril-gif-test";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// A smooth picture of far more than 256 colours, so that the quantiser has work to do, with a
// square of `square` colour at (sx, sy).
Picture Scene(int sx, int sy, std::uint8_t square) {
  Picture p{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool in = x >= sx && x < sx + 8 && y >= sy && y < sy + 8;
      p.rgb.push_back(in ? square : static_cast<std::uint8_t>(x * 4));
      p.rgb.push_back(in ? 40 : static_cast<std::uint8_t>(y * 5));
      p.rgb.push_back(in ? 200 : static_cast<std::uint8_t>((x + y) * 2));
    }
  }
  return p;
}

// Writes the pictures (RGB) through the writer, which takes BGR.
void Write(const std::string& path, const std::vector<Picture>& pictures) {
  GifWriter writer;
  ASSERT_TRUE(writer.Open(path, pictures[0].width, pictures[0].height));
  for (const Picture& p : pictures) {
    std::vector<std::uint8_t> bgr(p.rgb);
    for (std::size_t i = 0; i < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);
    ASSERT_TRUE(writer.AddFrame(bgr.data(), p.width * 3));
  }
  ASSERT_TRUE(writer.Close());
}

Gif Decode(const std::string& path) {
  Gif gif;
  std::string error;
  EXPECT_TRUE(giftest::DecodeGif(path, &gif, &error)) << error;
  return gif;
}

// Quality bounds for these pictures: the quantiser's error, generous against dithering.
constexpr int kMaxError = 32;
constexpr double kMaxMean = 4.0;

TEST(GifDelays, HundredthsCarryTheErrorOfThirtyThreeMilliseconds) {
  for (long frames : {1L, 2L, 3L, 10L, 100L, 1001L}) {
    long total = 0;
    for (long k = 0; k < frames; ++k) {
      const int delay = GifCentiseconds(k + 1) - GifCentiseconds(k);
      EXPECT_TRUE(delay == 3 || delay == 4) << "frame " << k << ": " << delay;
      total += delay;
    }
    EXPECT_LE(std::abs(total * 10 - frames * 33), 5) << frames << " frames";
  }
}

// Sequences of pictures, a letter a picture: equal letters are equal pictures.
TEST(GifWriter, MergesIdenticalFramesAndKeepsTheClock) {
  struct Case {
    const char* pictures;
    std::vector<int> delays;
  };
  const Case cases[] = {
      {"A", {3}},      {"AB", {3, 4}},
      {"AAB", {7, 3}}, {"ABBBA", {3, 10, 4}},
      {"AAAA", {13}},  {"ABCABC", {3, 4, 3, 3, 4, 3}},
  };
  for (const Case& c : cases) {
    std::vector<Picture> pictures;
    for (const char* p = c.pictures; *p != '\0'; ++p) pictures.push_back(Scene(*p * 3 % 50, 10, 0));
    const std::string path = TempPath("merge.gif");
    Write(path, pictures);
    const Gif gif = Decode(path);
    std::vector<int> delays;
    for (const giftest::Frame& f : gif.frames) delays.push_back(f.delay);
    EXPECT_EQ(delays, c.delays) << c.pictures;
    const giftest::CheckResult r = giftest::CheckGif(gif, pictures, kMaxError, kMaxMean);
    EXPECT_TRUE(r.faults.empty()) << c.pictures << ": " << r.faults.front();
  }
}

// A square moving over a gradient: only its rectangle is stored, with the pixels it leaves
// alone transparent, and the gradient around it keeps exactly its first colours.
TEST(GifWriter, StoresOnlyTheChangedRectangleWithoutFlicker) {
  std::vector<Picture> pictures;
  for (int step = 0; step < 12; ++step) pictures.push_back(Scene(4 + step * 3, 6 + step, 255));
  pictures.push_back(pictures.back());
  pictures.push_back(Scene(0, 0, 90));
  const std::string path = TempPath("moving.gif");
  Write(path, pictures);
  const Gif gif = Decode(path);
  const giftest::CheckResult r = giftest::CheckGif(gif, pictures, kMaxError, kMaxMean);
  for (const std::string& fault : r.faults) ADD_FAILURE() << fault;
  std::printf("largest colour difference %d, mean %.3f\n", r.maxError, r.meanError);
  ASSERT_EQ(gif.frames.size(), 13u);
  EXPECT_EQ(gif.frames[0].transparent, -1) << "the first frame covers everything";
  EXPECT_EQ(gif.frames[0].width * gif.frames[0].height, kWidth * kHeight);
  for (std::size_t j = 1; j + 1 < gif.frames.size(); ++j) {
    EXPECT_LT(gif.frames[j].width * gif.frames[j].height, kWidth * kHeight / 4) << j;
  }
}

// Random indices of every code size, wrapped in a one-frame GIF, come back exactly: long runs
// and noise fill the 4096-code table many times over.
TEST(GifLzw, RoundTripsThroughGiflib) {
  std::mt19937 random(7);
  for (int bits = 2; bits <= 8; ++bits) {
    for (bool noisy : {false, true}) {
      const int w = 300, h = 200;
      std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
      for (std::size_t i = 0; i < indices.size(); ++i) {
        // Noise: a new index every pixel; runs: a new index every 37 pixels.
        const std::size_t run = noisy ? 1 : 37;
        indices[i] =
            i % run == 0 ? static_cast<std::uint8_t>(random() % (1u << bits)) : indices[i - 1];
      }
      std::vector<std::uint8_t> file = {'G',
                                        'I',
                                        'F',
                                        '8',
                                        '9',
                                        'a',
                                        w & 0xFF,
                                        w >> 8,
                                        h,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0x2C,
                                        0,
                                        0,
                                        0,
                                        0,
                                        w & 0xFF,
                                        w >> 8,
                                        h,
                                        0,
                                        static_cast<std::uint8_t>(0x80 | (bits - 1))};
      for (int c = 0; c < (1 << bits); ++c) file.insert(file.end(), {std::uint8_t(c), 0, 0});
      const auto data = tessaril::platform::GifLzwEncode(indices.data(), indices.size(), bits);
      file.insert(file.end(), data.begin(), data.end());
      file.push_back(0x3B);
      const std::string path = TempPath("lzw.gif");
      std::FILE* out = std::fopen(path.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(file.data(), 1, file.size(), out);
      std::fclose(out);
      const Gif gif = Decode(path);
      ASSERT_EQ(gif.frames.size(), 1u) << bits;
      EXPECT_EQ(gif.frames[0].indices, indices) << "bits " << bits << (noisy ? " noisy" : " runs");
    }
  }
}

// After every frame the file on disk is a whole GIF of the frames so far.
TEST(GifWriter, IsAWholeFileAfterEveryFrame) {
  const std::string path = TempPath("growing.gif");
  GifWriter writer;
  ASSERT_TRUE(writer.Open(path, kWidth, kHeight));
  const char* pictures = "AABCC";
  const std::size_t stored[] = {1, 1, 2, 3, 3};
  for (int i = 0; pictures[i] != '\0'; ++i) {
    Picture p = Scene(pictures[i] * 7 % 40, 3, 0);
    for (std::size_t k = 0; k < p.rgb.size(); k += 3) std::swap(p.rgb[k], p.rgb[k + 2]);
    ASSERT_TRUE(writer.AddFrame(p.rgb.data(), kWidth * 3));
    const Gif gif = Decode(path);
    EXPECT_EQ(gif.frames.size(), stored[i]) << "after frame " << i;
    int total = 0;
    for (const giftest::Frame& f : gif.frames) total += f.delay;
    EXPECT_EQ(total, GifCentiseconds(i + 1)) << "after frame " << i;
  }
  EXPECT_TRUE(writer.Close());
}

TEST(GifWriter, RefusesWhatItCannotWrite) {
  GifWriter writer;
  EXPECT_FALSE(writer.Open("/nonexistent-folder/x.gif", kWidth, kHeight));
  EXPECT_FALSE(writer.Open(TempPath("empty.gif"), 0, kHeight));
  const Picture p = Scene(0, 0, 0);
  EXPECT_FALSE(writer.AddFrame(p.rgb.data(), kWidth * 3)) << "no file is open";
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(writer.Open("/dev/full", kWidth, kHeight) == false ||
                !writer.AddFrame(p.rgb.data(), kWidth * 3));
    EXPECT_FALSE(writer.Close());
  }
}

}  // namespace
