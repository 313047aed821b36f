// The PNG reader against the general decoder, for every kind of PNG: colour types, bit depths,
// palettes with and without transparency, transparent colours, interlacing; and damaged files.
#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using tessaril::platform::Picture;

// One row of the test table. Colour type and bit depth go to libpng as they are, so only pairs
// that the PNG format allows may be listed.
struct PngKind {
  const char* name;
  int colourType;
  int bitDepth;
  int transparency;  // 0 none; palette: 1 one transparent entry, 2 partial; others: 1 a colour
  bool interlaced;
};

// libpng calls this many times for one file, with a piece each time. The io pointer is the vector
// that MakePng passed to png_set_write_fn, so the pieces are appended in order.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Does nothing, but has to be there: given a null flush function, libpng falls back to its own,
// which treats the io pointer as a FILE.
void Flush(png_structp) {}

// Samples per pixel as stored in the file, which sets the row length. A palette pixel is one
// index, whatever its colour.
int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;  // palette indices
  }
}

// A file of the given kind with random samples (palette indices within a 16-entry palette).
std::vector<unsigned char> MakePng(const PngKind& kind, int width, int height, unsigned seed) {
  // A fixed seed gives the same file on each run. Another standard library may give other samples,
  // since uniform_int_distribution is not specified bit for bit, so the tests compare decoders and
  // do not expect fixed pixels.
  std::mt19937 random(seed);
  std::vector<unsigned char> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &file, AppendBytes, Flush);
  png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colourType,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const int maxSample = (1 << kind.bitDepth) - 1;
  // A low depth shrinks the palette to what an index can reach: 16 entries at 4 and 8 bits, but
  // only 4 at 2 bits.
  const int paletteSize =
      kind.colourType == PNG_COLOR_TYPE_PALETTE ? std::min(16, maxSample + 1) : 0;
  if (paletteSize > 0) {
    std::vector<png_color> palette(static_cast<std::size_t>(paletteSize));
    for (png_color& c : palette)
      c = {static_cast<png_byte>(random()), static_cast<png_byte>(random()),
           static_cast<png_byte>(random())};
    png_set_PLTE(png, info, palette.data(), paletteSize);
    if (kind.transparency > 0) {
      // All entries start opaque. Entry 1 becomes fully transparent, and kind 2 also makes entry 2
      // partly so, which needs a palette of at least three colours.
      std::vector<png_byte> trans(static_cast<std::size_t>(paletteSize), 255);
      trans[1] = 0;
      if (kind.transparency == 2) trans[2] = 100;
      png_set_tRNS(png, info, trans.data(), paletteSize, nullptr);
    }
  } else if (kind.transparency > 0) {
    // Grey and RGB fields are both filled, and libpng writes those that fit the colour type. The
    // values scale with the depth: at 8 bits red, green and blue are 85, 127 and 255.
    png_color_16 colour{};
    colour.gray = static_cast<png_uint_16>(1 % (maxSample + 1));
    colour.red = static_cast<png_uint_16>(maxSample / 3);
    colour.green = static_cast<png_uint_16>(maxSample / 2);
    colour.blue = static_cast<png_uint_16>(maxSample);
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  // This writes the header chunks, so the palette and transparency have to be set before it.
  png_write_info(png, info);
  const int channels = Channels(kind.colourType);
  // An index past the palette would make the file invalid, so palette samples stop at the last
  // entry and not at the largest value of the bit depth.
  const int limit = paletteSize > 0 ? paletteSize - 1 : maxSample;
  // Rows are rounded up to whole bytes: 33 grey pixels at 1 bit take (33 + 7) / 8 = 5 bytes.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * channels * kind.bitDepth + 7) / 8;
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height),
                                          std::vector<png_byte>(rowBytes));
  for (auto& row : rows) {
    // Samples packed big-endian at the bit depth, as the file format wants them.
    for (int i = 0; i < width * channels; ++i) {
      const unsigned v = std::uniform_int_distribution<unsigned>(0, limit)(random);
      if (kind.bitDepth == 16) {
        row[2 * i] = static_cast<png_byte>(v >> 8);
        row[2 * i + 1] = static_cast<png_byte>(v);
      } else {
        const int bit = i * kind.bitDepth;
        // The leftmost sample goes into the highest bits. At 4 bits, sample 0 is shifted by 4 and
        // sample 1 by 0; at 2 bits, sample 5 starts at bit 10, so it goes into byte 1, shifted by
        // 4. The OR relies on the rows starting as zeros.
        row[bit / 8] |= static_cast<png_byte>(v << (8 - kind.bitDepth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // png_write_image makes the Adam7 passes itself, so interlaced and plain kinds hand over the
  // same full rows.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

// Compares each part on its own, so a failure names what differs. Keys are compared only when both
// pictures have one; a key on one side alone is already reported by the hasKey check.
void ExpectSame(const Picture& ours, const Picture& general) {
  EXPECT_EQ(ours.width, general.width);
  EXPECT_EQ(ours.height, general.height);
  EXPECT_EQ(ours.stride, general.stride);
  EXPECT_EQ(ours.hasKey, general.hasKey);
  if (ours.hasKey && general.hasKey) {
    EXPECT_EQ(ours.key, general.key);
  }
  EXPECT_EQ(ours.HasAlpha(), general.HasAlpha());
  EXPECT_TRUE(ours.pixels == general.pixels);
  EXPECT_TRUE(ours.alpha == general.alpha);
}

TEST(PngReader, AgreesWithTheGeneralDecoderOnEveryKind) {
  // Grey and 16-bit files with a transparent colour are missing from this list on purpose: the two
  // decoders differ there, and the next test checks them against fixed values.
  const PngKind kinds[] = {
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, 0, false},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, 0, false},
      {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, false},
      {"rgba8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, true},
      {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, 0, false},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8, 0, false},
      {"grey1", PNG_COLOR_TYPE_GRAY, 1, 0, false},
      {"grey4", PNG_COLOR_TYPE_GRAY, 4, 0, false},
      {"grey alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0, false},
      {"palette8", PNG_COLOR_TYPE_PALETTE, 8, 0, false},
      {"palette4", PNG_COLOR_TYPE_PALETTE, 4, 0, false},
      {"palette one transparent", PNG_COLOR_TYPE_PALETTE, 8, 1, false},
      {"palette partial alpha", PNG_COLOR_TYPE_PALETTE, 8, 2, false},
      {"rgb8 transparent colour", PNG_COLOR_TYPE_RGB, 8, 1, false},
      {"rgb8 transparent colour interlaced", PNG_COLOR_TYPE_RGB, 8, 1, true},
      {"palette2 one transparent", PNG_COLOR_TYPE_PALETTE, 2, 1, false},
  };
  // The seed moves on with each file, so the 16 kinds in 3 sizes get 48 different sets of samples.
  unsigned seed = 1;
  for (const PngKind& kind : kinds) {
    // A single pixel leaves most Adam7 passes empty, 7 and 33 pixels end inside a byte at low
    // depths, and 33x17 spans several 8x8 interlace blocks.
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{33, 17}}) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(w) + "x" + std::to_string(h));
      const std::vector<unsigned char> file = MakePng(kind, w, h, seed++);
      Picture ours, general;
      ASSERT_TRUE(tessaril::platform::DecodePngDirect(file.data(), file.size(), &ours));
      ASSERT_TRUE(tessaril::platform::DecodeWithGeneralDecoder(file.data(), file.size(), &general));
      ExpectSame(ours, general);
    }
  }
}

// The transparent colour of a grey or 16-bit file is the file's own colour brought to 8 bits.
// (The general decoder gives a grey file's key as black and blackens its pixels, and takes
// 16-bit keys apart differently: those are its quirks, not the file's meaning.)
TEST(PngReader, TransparentColoursAreTheFilesOwnAtEightBits) {
  // MakePng's transparent grey is 1, which stays 0x01 at 8 bits and becomes 1 * 255 / 3 = 0x55 at
  // 2 bits. The 16-bit colour is 0x5555, 0x7fff, 0xffff, of which the high bytes are kept.
  const std::pair<PngKind, std::uint32_t> cases[] = {
      {{"grey8", PNG_COLOR_TYPE_GRAY, 8, 1, false}, 0x010101},
      {{"grey2", PNG_COLOR_TYPE_GRAY, 2, 1, false}, 0x555555},
      {{"rgb16", PNG_COLOR_TYPE_RGB, 16, 1, false}, 0x557fff},
  };
  for (const auto& [kind, key] : cases) {
    SCOPED_TRACE(kind.name);
    const std::vector<unsigned char> file = MakePng(kind, 9, 4, 3);
    Picture ours;
    ASSERT_TRUE(tessaril::platform::DecodePngDirect(file.data(), file.size(), &ours));
    EXPECT_TRUE(ours.hasKey);
    EXPECT_EQ(ours.key, key);
    // A single transparent colour is reported as a key and does not count as an alpha channel.
    EXPECT_FALSE(ours.HasAlpha());
    EXPECT_EQ(ours.width, 9);
  }
}

TEST(PngReader, DamagedFilesAreRefusedAndLeaveNothing) {
  const std::vector<unsigned char> good =
      MakePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, false}, 40, 30, 7);
  std::vector<unsigned char> flipped = good;
  flipped[good.size() / 2] ^= 0x5a;  // inside the image data: its chunk's CRC no longer matches
  std::vector<unsigned char> huge = good;
  // Byte 16 is the top byte of the big-endian width, after the 8-byte signature and the chunk's
  // length and type. The width turns from 40 into 0x7f000028, and the header's CRC no longer
  // matches either.
  huge[16] = 0x7f;  // a width of about two billion
  // The truncated header stops after 20 bytes, just behind the width, so the height is missing.
  const std::vector<std::pair<const char*, std::vector<unsigned char>>> cases = {
      {"empty", {}},
      {"signature only", {good.begin(), good.begin() + 8}},
      {"truncated header", {good.begin(), good.begin() + 20}},
      {"truncated data", {good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3)}},
      {"flipped data byte", flipped},
      {"absurd width", huge},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    Picture out;
    EXPECT_FALSE(tessaril::platform::DecodePngDirect(bytes.data(), bytes.size(), &out));
    // Even when the damage shows up only in the image data, after the header was read, the caller
    // must not be left with a half-filled picture.
    EXPECT_TRUE(out.Empty());
    EXPECT_TRUE(out.alpha.empty());
  }
}

}  // namespace
