// JPEG files as libjpeg writes them, baseline and progressive, decoded by the picture loader.
#include <gtest/gtest.h>

#include <cstdio>  // libjpeg's header needs size_t and FILE declared before it
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "support/headless_fixture.h"
#include "tessaril.h"

namespace {

class JpegPictures : public testapp::HeadlessFixture {};

constexpr int kJpegQuality = 90;

// A JPEG written by libjpeg: the left half red, the right half blue.
std::vector<std::uint8_t> Jpeg(int width, int height, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  jpeg_mem_dest(&info, &buffer, &length);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[x * 3] = x < width / 2 ? 255 : 0;
    row[x * 3 + 2] = x < width / 2 ? 0 : 255;
  }
  for (int y = 0; y < height; ++y) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + length);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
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
    const std::size_t row = (kWidth * 3 + 3) & ~3;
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
