// JPEG files as libjpeg writes them, baseline and progressive, decoded by the picture loader.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/headless_fixture.h"
#include "support/jpeg_fixture.h"
#include "tessaril.h"

namespace {

// Encodes a two-colour picture with libjpeg, once baseline and once progressive, then loads both
// files and samples one pixel on each side. JPEG loses detail, so colours are checked against wide
// limits and away from the edge between the halves.
class JpegPictures : public testapp::HeadlessFixture {};

constexpr int kJpegQuality = 90;

// A JPEG written by libjpeg: the left half red, the right half blue.
std::vector<std::uint8_t> Jpeg(int width, int height, bool progressive) {
  return testapp::JpegFile(width, height, kJpegQuality, progressive, [width](int x, int, int c) {
    // The callback is asked for one component at a time: c is 0 for red and 2 for blue, and green
    // stays 0. For a width of 32, columns 0 to 15 are red and 16 to 31 blue.
    const bool left = x < width / 2;
    if (c == 0) return static_cast<std::uint8_t>(left ? 255 : 0);
    if (c == 2) return static_cast<std::uint8_t>(left ? 0 : 255);
    return std::uint8_t{0};
  });
}

TEST_F(JpegPictures, BaselineAndProgressiveFilesDecode) {
  const int kWidth = 32, kHeight = 16;
  testapp::WriteBytes(Asset("baseline.jpg"), Jpeg(kWidth, kHeight, false));
  testapp::WriteBytes(Asset("progressive.jpeg"), Jpeg(kWidth, kHeight, true));
  Start();
  for (const char* name : {"baseline.jpg", "progressive.jpeg"}) {
    const int image = ImageAdd(name);
    ASSERT_NE(image, 0) << name;
    EXPECT_EQ(ImageGetWidth(image), kWidth) << name;
    EXPECT_EQ(ImageGetHeight(image), kHeight) << name;
    const unsigned char* bits = ImageGetBits(image);
    ASSERT_NE(bits, nullptr) << name;
    // Rows are padded to a multiple of 4 bytes. Here 32 x 3 = 96 needs no padding, but another
    // width would.
    const std::size_t row = (kWidth * 3 + 3) & ~3;
    // Takes column 4 of the middle row, and column 28 below, both well clear of the colour change
    // at column 16.
    const unsigned char* left = bits + row * (kHeight / 2) + 3 * 4;
    const unsigned char* right = bits + row * (kHeight / 2) + 3 * (kWidth - 4);
    EXPECT_GT(left[2], 200) << name << ": red on the left (blue, green, red order)";
    EXPECT_LT(left[0], 60) << name;
    EXPECT_GT(right[0], 200) << name << ": blue on the right";
    EXPECT_LT(right[2], 60) << name;
  }
  EXPECT_TRUE(testapp::Diagnostics().empty()) << testapp::AllDiagnostics();
}

}  // namespace
