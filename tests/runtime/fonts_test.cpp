// Fonts: the font tables and their limits, the face table, face resolution, glyph folders and
// the metrics of the native renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "platform/platform.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"
#include "text/text_internal.h"
#include "text_fixtures.h"

namespace {

using tessaril::NativeFontFaceName;
using tessaril::NativeFontHeight;

// Checks fonts at three levels: the tables that hand out fonts, the search for a font file by face
// name, and the measuring and drawing of native fonts. The tests on this fixture need a running
// runtime, and a fresh one each time, because several fill a table to its limit. FontAdd gives
// handles for both native and glyph folder fonts, while FontNativeAdd gives indexes into the
// native table alone, so the tests keep the two numbers apart. The resolution and metrics tests
// further down call the platform functions directly and start no runtime.
class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testapp::StartHeadless(folder_)); }
  void TearDown() override { HostShutdown(); }
  std::string folder_ = testapp::MakeTempFolder("fonts");
};

TEST_F(FontsTest, DefaultFontIsArial18BlackInSlotZero) {
  EXPECT_STREQ(NativeFontFaceName(0), "Arial");
  // Heights are kept as the negated size, here and for fonts added later: size 18 is stored as
  // -18.
  EXPECT_EQ(NativeFontHeight(0), -18);
  EXPECT_EQ(FontNativeGetColor(0), 0x000000);
  EXPECT_NE(FontNativeGetFont(0), nullptr);
  EXPECT_NE(tessaril::MeasuringFont(), nullptr);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(FontsTest, FaceTableResolvesFaceAndStyleWords) {
  struct Case {
    const char* face;
    const char* style;
    const char* name;
  };
  // Faces and styles match in either case, but only as whole words. An unknown style falls back to
  // the regular face, while an unknown face becomes plain Arial and loses its style as well, as
  // "Impact" with "Bold" shows.
  const Case cases[] = {
      {"Verdana", "Bold", "Verdana Bold"},
      {"Times", "Regular", "Times New Roman"},
      {"HELVETICA", "Italic", "Arial Italic"},
      {"Courier New", "Bold", "Arial"},  // not the word "courier"
      {"courier", "BoldItalic", "Courier New Bold Italic"},
      {"Arial", "Bold Italic", "Arial"},  // with a space: Regular
      {"georgia", "ITALIC", "Georgia Italic"},
      {"Trebuchet", "bold", "Trebuchet MS Bold"},
      {"Verdana", "", "Verdana"},
      {"Verdana", "Oblique", "Verdana"},
      {"Impact", "Bold", "Arial"},
      {"", "", "Arial"},
  };
  int index = 1;
  for (const Case& c : cases) {
    // Slot 0 holds the default font, so the cases fill the slots from 1 upwards in order, and a
    // face that fell back still takes a slot.
    ASSERT_EQ(FontNativeAdd(c.face, c.style, 18, 0xFFFFFF), index) << c.face;
    EXPECT_STREQ(NativeFontFaceName(index), c.name) << c.face << " / " << c.style;
    ++index;
  }
  // Falling back to Arial or to the regular style is not reported.
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(FontsTest, NativeFontAddStoresNegatedSizeAndColour) {
  // With a face, style, size and colour FontAdd makes a native font; with a folder name alone it
  // loads glyph images. Both kinds draw from the same handles.
  const int font = FontAdd("Verdana", "Bold", 18, 0xFFFFFF);
  EXPECT_EQ(font, 1);
  EXPECT_EQ(tessaril::FontNativeIndexOf(font), 1);  // the first native font gets index 1
  EXPECT_EQ(NativeFontHeight(1), -18);
  EXPECT_EQ(FontNativeGetColor(1), 0xFFFFFF);
  EXPECT_STREQ(NativeFontFaceName(1), "Verdana Bold");
  EXPECT_NE(FontNativeGetFont(1), nullptr);
}

TEST_F(FontsTest, TenthFontOfEitherKindIsRefused) {
  ASSERT_TRUE(textfix::WriteGlyphFolder(folder_, "Glyphs"));
  for (int i = 1; i <= 9; ++i) {
    // Odd rounds add native fonts and even rounds glyph fonts, which gives five of one and four of
    // the other. The handles still run from 1 to 9 without a gap, because the kinds share one
    // table.
    const int font = (i % 2 == 0) ? FontAdd("Glyphs") : FontAdd("Arial", "", 12, 0);
    EXPECT_EQ(font, i);
  }
  testapp::ClearRecords();
  const int images = ImageAdd("Glyphs/F033.png");  // already loaded: the existing handle
  EXPECT_EQ(FontAdd("Glyphs"), 0);
  EXPECT_EQ(FontAdd("Arial", "", 12, 0), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "FontAdd - Maximum number of fonts exceeded\n"
            "FontAdd - Maximum number of fonts exceeded\n");
  // The refused native font took no native slot: five were made, the next index is 6.
  EXPECT_EQ(FontNativeAdd("Arial", "", 12, 0), 6);
  EXPECT_GT(images, 0);
}

TEST_F(FontsTest, NativeTableFullAndBadIndexes) {
  // The colour is set to the index, so that reading it back later shows that the entry in the last
  // slot, 99, was really stored.
  for (int i = 1; i <= 99; ++i) ASSERT_EQ(FontNativeAdd("Arial", "", 10, i), i);
  testapp::ClearRecords();
  EXPECT_EQ(FontNativeAdd("Arial", "", 10, 0), 0);
  // A native FontAdd whose native font could not be made still gets a handle, as a glyph font.
  const int font = FontAdd("Arial", "", 10, 0);
  // Unlike a full font table, a full native table does not make FontAdd fail: the handle is valid,
  // but its native index is 0.
  EXPECT_EQ(font, 1);
  EXPECT_EQ(tessaril::FontNativeIndexOf(font), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "FontNativeAdd - Maximum number of fonts exceeded\n"
            "FontNativeAdd - Maximum number of fonts exceeded\n");

  EXPECT_EQ(FontNativeGetColor(99), 99);
  // Valid native indexes run from 0 to 99, so these two lie just outside either end.
  for (int bad : {100, -1}) {
    testapp::ClearRecords();
    EXPECT_EQ(FontNativeGetFont(bad), nullptr);
    EXPECT_EQ(FontNativeGetColor(bad), 0);
    EXPECT_EQ(testapp::AllDiagnostics(),
              "FontNativeGetFont - font does not exist\n"
              "FontNativeGetColor - font does not exist\n");
  }
}

TEST_F(FontsTest, GlyphFolderLoadsTheNinetyFivePrintableCharacters) {
  ASSERT_TRUE(textfix::WriteGlyphFolder(folder_, "Glyphs"));
  const int first = FontAdd("Glyphs");
  ASSERT_EQ(first, 1);
  EXPECT_EQ(tessaril::FontNativeIndexOf(first), 0);
  for (int code = 0; code < 128; ++code) {
    const int image = tessaril::FontGlyphImage(first, code);
    // Codes 32 to 126 are the 95 printable characters; for codes outside them the font answers
    // with image 0.
    if (code < 32 || code == 127) {
      EXPECT_EQ(image, 0) << code;
    } else {
      ASSERT_NE(image, 0) << code;
      EXPECT_EQ(ImageGetWidth(image), textfix::GlyphWidth(code)) << code;
    }
  }
  // Adding a file that is already loaded gives back its existing handle, so equal handles show
  // that the font uses the image of this very file.
  EXPECT_EQ(tessaril::FontGlyphImage(first, 65), ImageAdd("Glyphs/F065.png"));
  // The same folder again: a new handle whose glyphs are the same images; no new images.
  const int second = FontAdd("Glyphs");
  EXPECT_EQ(second, 2);
  for (int code = 32; code <= 126; ++code) {
    EXPECT_EQ(tessaril::FontGlyphImage(second, code), tessaril::FontGlyphImage(first, code));
  }
  // The glyphs are the first images loaded, in order of their codes, so code 126 gets handle 126 -
  // 32 + 1 = 95.
  EXPECT_EQ(tessaril::FontGlyphImage(first, 126), 95);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(FontsTest, MissingGlyphsAreReportedAndLeftAtImageZero) {
  ASSERT_TRUE(textfix::WriteGlyphFolder(folder_, "Part"));
  // One glyph is missing from the middle and one from the end. Loading must go on past the first
  // gap, which the image for code 66 shows, and report both files in order of their codes.
  std::filesystem::remove(folder_ + "Assets/Part/F065.png");
  std::filesystem::remove(folder_ + "Assets/Part/F126.png");
  const int font = FontAdd("Part");
  EXPECT_EQ(font, 1);
  EXPECT_EQ(tessaril::FontGlyphImage(font, 65), 0);
  EXPECT_EQ(tessaril::FontGlyphImage(font, 126), 0);
  EXPECT_NE(tessaril::FontGlyphImage(font, 66), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "ImageAdd - File not found: " + folder_ + "Assets/Part/F065.png\n" +
                "ImageAdd - File not found: " + folder_ + "Assets/Part/F126.png\n");
}

TEST_F(FontsTest, UnusableSizeIsReportedAndDrawsNothing) {
  int font = 0;
  testapp::ClearRecords();
  // The size is reported once, when the font is added; a handle is still given, so texts can be
  // made with it.
  font = FontAdd("Arial", "Bold", 0, 0xFFFFFF);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "FontNativeAdd - no font for face Arial Bold at size 0, its texts are not drawn\n");
  LandscapeSet();
  TextAdd(10, 10, "Nothing", font);
  // Cleared again so that the check after the frame covers drawing alone: the text must leave the
  // picture unchanged and repeat no message.
  testapp::ClearRecords();
  HostRunFrames(1);
  EXPECT_EQ(textfix::InkIn(0, 0, 480, 320, 0, 0).changed, 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

// Sizes above the largest rendered one are refused like a size of 0, so that a wrong size cannot
// cost gigabytes of glyphs; the largest itself is rendered. The lowest int is stored negated as
// 32-bit words negate it.
TEST_F(FontsTest, SizesOutsideTheRenderedRangeAreReportedLikeSizeZero) {
  constexpr int kLargest = tessaril::platform::kLargestFontPixels;
  struct Case {
    int size;
    bool made;
  };
  // Both sides of the upper limit are covered, as are 0 and 1 at the lower one. The expected
  // outcome of each case is whether a native font object exists, not whether an index was given.
  for (const Case& c :
       {Case{0, false}, Case{-5, false}, Case{std::numeric_limits<int>::min(), false},
        Case{kLargest + 1, false}, Case{30000, false}, Case{65534, false},
        Case{std::numeric_limits<int>::max(), false}, Case{kLargest, true}, Case{1, true}}) {
    testapp::ClearRecords();
    const int index = FontNativeAdd("Verdana", "Bold", c.size, 0xFFFFFF);
    // Even a refused size takes a slot and gets an index; only its font object is null.
    ASSERT_NE(index, 0);
    EXPECT_EQ(FontNativeGetFont(index) != nullptr, c.made) << c.size;
    // Negating the lowest int directly would overflow, which is undefined for signed numbers.
    // Unsigned arithmetic wraps instead: 0 - 2147483648 gives 2147483648, which converts back to
    // the lowest int, while 18 becomes -18 as usual.
    EXPECT_EQ(NativeFontHeight(index), static_cast<int>(0u - static_cast<unsigned>(c.size)));
    const std::string expected = c.made
                                     ? ""
                                     : "FontNativeAdd - no font for face Verdana Bold at size " +
                                           std::to_string(c.size) + ", its texts are not drawn\n";
    EXPECT_EQ(testapp::AllDiagnostics(), expected) << c.size;
  }
}

// Face names of the table resolve to the installed free families, whatever else is installed.
TEST(FontResolution, FaceNamesFindTheirStandInFamilies) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"Arial", "LiberationSans-Regular.ttf"},
      {"Arial Bold", "LiberationSans-Bold.ttf"},
      {"Arial Italic", "LiberationSans-Italic.ttf"},
      {"Arial Bold Italic", "LiberationSans-BoldItalic.ttf"},
      {"Times New Roman", "LiberationSerif-Regular.ttf"},
      {"Times New Roman Bold", "LiberationSerif-Bold.ttf"},
      {"Courier New", "LiberationMono-Regular.ttf"},
      {"Courier New Bold Italic", "LiberationMono-BoldItalic.ttf"},
      {"Verdana", "DejaVuSans.ttf"},
      {"Verdana Bold", "DejaVuSans-Bold.ttf"},
      {"Trebuchet MS", "DejaVuSans.ttf"},
      {"Trebuchet MS Bold", "DejaVuSans-Bold.ttf"},
      {"Georgia", "DejaVuSerif.ttf"},
      {"Georgia Bold Italic", "DejaVuSerif-BoldItalic.ttf"},
  };
  for (const Case& c : cases) {
    tessaril::platform::FontFile file;
    ASSERT_TRUE(tessaril::platform::ResolveFontFile(c.name, &file)) << c.name;
    // Only the file name is compared, since the folder the fonts are installed in differs between
    // systems.
    EXPECT_EQ(std::filesystem::path(file.path).filename().string(), c.file) << c.name;
    EXPECT_FALSE(file.standIn) << c.name;
  }
}

TEST(FontResolution, UnknownFaceFallsBackToAnInstalledOne) {
  tessaril::platform::FontFile file;
  ASSERT_TRUE(tessaril::platform::ResolveFontFile("No Such Face Anywhere Bold", &file));
  EXPECT_TRUE(file.standIn);
  EXPECT_TRUE(std::filesystem::exists(file.path));
  // An unknown name must still lead to a font that can be used, not to null, so the width of a
  // short text is checked as well.
  auto font = tessaril::platform::CreateNativeFont("No Such Face Anywhere", 18);
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->Measure("abc"), 0);
}

// Draws into a white buffer and gives back the rows and columns that received ink.
struct Box {
  // The edges start inverted and far out, so the first inked pixel replaces all four. If nothing
  // was drawn, right stays at -1 and Height is negative, so it cannot pass for a real height.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int Height() const { return bottom - top + 1; }
};

Box DrawnBox(tessaril::platform::NativeFont& font, const char* text, int x, int y) {
  // The rows follow each other without padding, three bytes to a pixel: 200 * 3 = 600 bytes a row.
  constexpr int kW = 200, kH = 100, kStride = kW * 3;
  std::vector<std::uint8_t> buffer(kStride * kH, 0xFF);
  font.Draw(text, x, y, 0x000000, buffer.data(), kStride, kW, kH);
  Box box;
  for (int row = 0; row < kH; ++row) {
    for (int col = 0; col < kW; ++col) {
      // One byte of each pixel is enough, because black ink on white darkens all three alike.
      // Partly covered pixels at the edge of a letter count as ink too.
      if (buffer[row * kStride + col * 3] == 0xFF) continue;
      box.left = std::min(box.left, col);
      box.right = std::max(box.right, col);
      box.top = std::min(box.top, row);
      box.bottom = std::max(box.bottom, row);
    }
  }
  return box;
}

TEST(NativeFontMetrics, SizeIsTheCharacterHeightAndTheCellStartsAtY) {
  auto arial18 = tessaril::platform::CreateNativeFont("Arial", 18);
  auto arial36 = tessaril::platform::CreateNativeFont("Arial", 36);
  ASSERT_NE(arial18, nullptr);
  ASSERT_NE(arial36, nullptr);
  // Capital height of Liberation Sans is 0.72 em: 13 pixels at 18, 26 at 36.
  const Box h18 = DrawnBox(*arial18, "H", 10, 20);
  const Box h36 = DrawnBox(*arial36, "H", 10, 20);
  // One pixel of tolerance leaves room for the rendering to round the edges of the letter.
  EXPECT_NEAR(h18.Height(), 13, 1);
  EXPECT_NEAR(h36.Height(), 26, 1);
  // The baseline is the ascent (17 at 18 pixels) below y; 'H' stands on it.
  EXPECT_EQ(h18.bottom, 20 + 17 - 1);
  // Descenders stay inside the cell (ascent 17 + descent 4).
  const Box g18 = DrawnBox(*arial18, "g", 10, 20);
  EXPECT_LE(g18.bottom, 20 + 21);
  // The descender must reach below the row the capital stands on, 36, or the bound of row 41 above
  // would say nothing about descenders.
  EXPECT_GT(g18.bottom, h18.bottom);
}

TEST(NativeFontMetrics, MeasureAndDrawAgreeWithoutKerning) {
  auto font = tessaril::platform::CreateNativeFont("Arial", 18);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Measure(""), 0);
  // Kerning would pull "A" and "V" together and make the pair narrower than the sum of its
  // letters. Exact sums show that each character advances by its own width.
  EXPECT_EQ(font->Measure("AV"), font->Measure("A") + font->Measure("V"));
  EXPECT_EQ(font->Measure("AVAWTo"),
            font->Measure("AV") + font->Measure("AW") + font->Measure("To"));
  // What is drawn ends within the measured width.
  const Box box = DrawnBox(*font, "AVAVAV", 0, 10);
  const int width = font->Measure("AVAVAV");
  EXPECT_LE(box.right, width);
  EXPECT_GE(box.right, width - 3);
  // Latin-1 bytes are characters, not UTF-8.
  EXPECT_GT(font->Measure("\xE9"), 0);
  // In Latin-1 this byte is an accented "e", as wide here as the plain letter. In UTF-8 it would
  // be only the start of an unfinished sequence.
  EXPECT_EQ(font->Measure("\xE9"), font->Measure("e"));
}

TEST(NativeFontMetrics, DrawingIsClippedToTheTarget) {
  auto font = tessaril::platform::CreateNativeFont("Arial Bold", 30);
  ASSERT_NE(font, nullptr);
  // A row of 20 pixels takes 60 bytes, so the stride of 64 leaves four spare bytes after each row,
  // and 64 more follow the last row. All start as 0x11, so that stray ink shows.
  constexpr int kW = 20, kH = 10, kStride = 64;
  std::vector<std::uint8_t> buffer(kStride * kH + 64, 0x11);
  // The first text starts left of and above the target, the second runs out at its right and lower
  // edges.
  font->Draw("WWWW", -15, -12, 0xFFFFFF, buffer.data(), kStride, kW, kH);
  font->Draw("WWWW", 10, 5, 0xFFFFFF, buffer.data(), kStride, kW, kH);
  for (int row = 0; row < kH; ++row) {
    for (int b = kW * 3; b < kStride; ++b) EXPECT_EQ(buffer[row * kStride + b], 0x11);
  }
  for (std::size_t b = kStride * kH; b < buffer.size(); ++b) EXPECT_EQ(buffer[b], 0x11);
}

}  // namespace
