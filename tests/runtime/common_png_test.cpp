// The one-pass reader of the common kind of PNG against stb's general path: the same picture
// whenever it decodes a file, for every row filter; other kinds and any damage left to stb.
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codec/common_png.h"
#include "platform/codec/stb_pictures.h"

namespace {

using tessaril::platform::DecodeCommonPng;
using tessaril::platform::DecodePngWithStb;
using tessaril::platform::Picture;
using Bytes = std::vector<unsigned char>;

constexpr int kFilters = 5;              // none, sub, up, average, Paeth
constexpr std::size_t kIhdrDataAt = 16;  // signature, the chunk's length and type

// Pixels that exercise every filter: a smooth ramp with noise and some saturated values, from
// a fixed-seed generator.
Bytes Pixels(int width, int height, int channels, unsigned seed) {
  Bytes pixels(static_cast<std::size_t>(width) * height * channels);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    const unsigned noise = (seed >> 16) & 0x3F;
    pixels[i] = static_cast<unsigned char>((i * 7 + noise) % 7 == 0 ? 255 : i * 3 + noise);
  }
  return pixels;
}

// A PNG written by stb with every row filtered by `filter`.
Bytes Png(int width, int height, int channels, int filter) {
  const Bytes pixels = Pixels(width, height, channels, static_cast<unsigned>(width * 31 + height));
  stbi_write_force_png_filter = filter;
  int length = 0;
  unsigned char* png =
      stbi_write_png_to_mem(pixels.data(), width * channels, width, height, channels, &length);
  stbi_write_force_png_filter = -1;
  Bytes bytes(png, png + length);
  STBIW_FREE(png);
  return bytes;
}

void AppendChunk(Bytes* png, const char* type, const Bytes& body) {
  const auto length = static_cast<std::uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8)
    png->push_back(static_cast<unsigned char>(length >> shift));
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), body.begin(), body.end());
  png->insert(png->end(), 4, 0);  // the checksum, which neither reader looks at
}

// An 8-bit RGB PNG whose pixel data inflates to `rows` exactly as given (filter bytes included).
Bytes PngOfRows(int width, int height, const Bytes& rows) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(&png, "IHDR",
              {0, 0, 0, static_cast<unsigned char>(width), 0, 0, 0,
               static_cast<unsigned char>(height), 8, 2, 0, 0, 0});
  int length = 0;
  unsigned char* packed = stbi_zlib_compress(const_cast<unsigned char*>(rows.data()),
                                             static_cast<int>(rows.size()), &length, 8);
  AppendChunk(&png, "IDAT", Bytes(packed, packed + length));
  STBIW_FREE(packed);
  AppendChunk(&png, "IEND", {});
  return png;
}

void ExpectSamePicture(const Picture& a, const Picture& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.stride, b.stride);
  EXPECT_EQ(a.hasKey, b.hasKey);
  EXPECT_EQ(a.key, b.key);
  EXPECT_TRUE(a.pixels == b.pixels);
  EXPECT_TRUE(a.alpha == b.alpha);
}

// Whatever the one-pass reader decodes, stb decodes to the same picture; returns whether the
// one-pass reader took the file.
bool ExpectAgreesWithStb(const Bytes& bytes) {
  Picture ours;
  if (!DecodeCommonPng(bytes.data(), bytes.size(), &ours)) {
    EXPECT_TRUE(ours.pixels.empty());
    return false;
  }
  Picture theirs;
  EXPECT_TRUE(DecodePngWithStb(bytes.data(), bytes.size(), &theirs));
  ExpectSamePicture(ours, theirs);
  return true;
}

TEST(CommonPng, EveryFilterAndSizeGivesStbsPicture) {
  const int sizes[][2] = {{1, 1}, {2, 3}, {7, 5}, {33, 4}, {64, 9}};
  for (const int channels : {3, 4}) {
    for (int filter = 0; filter < kFilters; ++filter) {
      for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(channels) + " channels, filter " + std::to_string(filter) +
                     ", " + std::to_string(size[0]) + " x " + std::to_string(size[1]));
        EXPECT_TRUE(ExpectAgreesWithStb(Png(size[0], size[1], channels, filter)));
      }
    }
  }
}

// Files of other kinds, made from a common one by changing its header or adding a chunk that
// changes the picture; and a filter number no PNG has.
TEST(CommonPng, OtherKindsAreLeftToStb) {
  const Bytes rgb = Png(6, 4, 3, 4);
  struct Case {
    const char* name;
    std::size_t at;  // offset into the IHDR data
    unsigned char value;
  };
  const Case headers[] = {
      {"16 bits a sample", 8, 16}, {"a palette", 9, 3},   {"grey", 9, 0},
      {"grey and alpha", 9, 4},    {"interlaced", 12, 1}, {"another compression", 10, 1},
      {"no width", 3, 0},          {"too wide", 1, 0x01}};
  for (const Case& c : headers) {
    SCOPED_TRACE(c.name);
    Bytes changed = rgb;
    changed[kIhdrDataAt + c.at] = c.value;
    EXPECT_FALSE(ExpectAgreesWithStb(changed));
  }
  // A transparency chunk (one colour made transparent) right after the header.
  Bytes keyed = rgb;
  const unsigned char trns[] = {0, 0, 0, 6, 't', 'R', 'N', 'S', 0, 1, 0, 2, 0, 3, 0, 0, 0, 0};
  keyed.insert(keyed.begin() + 33, std::begin(trns), std::end(trns));
  EXPECT_FALSE(ExpectAgreesWithStb(keyed));
  // Pixel data whose rows use a filter number past the last, or that is a row short.
  const int width = 3, height = 2;
  Bytes rows(static_cast<std::size_t>(height) * (1 + width * 3), 7);
  rows[0] = 0;
  rows[1 + width * 3] = 5;
  EXPECT_FALSE(ExpectAgreesWithStb(PngOfRows(width, height, rows)));
  rows[1 + width * 3] = 1;
  EXPECT_TRUE(ExpectAgreesWithStb(PngOfRows(width, height, rows)));
  EXPECT_FALSE(ExpectAgreesWithStb(PngOfRows(width, height, Bytes(rows.begin(), rows.end() - 1))));
  rows.push_back(0);  // a byte more than the rows need is let be, as stb does
  EXPECT_TRUE(ExpectAgreesWithStb(PngOfRows(width, height, rows)));
}

// Every cut of a file and a changed byte at each of many places: no crash, and never a picture
// stb would not give.
TEST(CommonPng, DamagedFilesNeverDecodeDifferently) {
  for (const int channels : {3, 4}) {
    const Bytes png = Png(9, 7, channels, 4);
    for (std::size_t cut = 0; cut < png.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      EXPECT_FALSE(ExpectAgreesWithStb(Bytes(png.begin(), png.begin() + cut)));
    }
    for (std::size_t at = 0; at < png.size(); ++at) {
      SCOPED_TRACE("byte " + std::to_string(at) + " changed");
      Bytes changed = png;
      changed[at] ^= 0x5A;
      ExpectAgreesWithStb(changed);
    }
    Bytes trailing = png;
    trailing.insert(trailing.end(), 16, 0);
    EXPECT_TRUE(ExpectAgreesWithStb(trailing));
  }
}

// The game's own pictures, as the asset generator writes them, are all of the common kind.
TEST(CommonPng, TheGamesPicturesAreReadInOnePass) {
  const std::filesystem::path images = std::filesystem::path(TESSARIL_ASSETS_DIR) / "Images";
  if (!std::filesystem::exists(images)) GTEST_SKIP() << "no generated assets at " << images;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(images)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(ExpectAgreesWithStb(bytes));
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
