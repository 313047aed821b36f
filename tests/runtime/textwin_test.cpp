// Native text records and their drawing: placement, colour, visibility, order among views.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "display/views.h"
#include "platform/platform.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"
#include "text_fixtures.h"

namespace {

using textfix::Ink;
using textfix::InkIn;

// Checks native text records from two sides: the handle-based calls with their diagnostics, and
// the pixels a frame leaves on the screen. Each test starts the host itself and builds its scene
// in the start-up function, then runs a frame before it looks at the screen. A record holds
// string, place and colour, while a view of its own decides whether and in which order it is
// drawn. InkIn compares a screen rectangle with a background and an ink colour, which lets the
// drawing tests use bounds instead of a reference picture.
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;

// Unlike a fixture that starts the host in SetUp, this one leaves the start to the tests, since
// they need different scenes and some must write PNG files first.
class TextWinTest : public ::testing::Test {
 protected:
  void TearDown() override { HostShutdown(); }
  std::string folder_ = testapp::MakeTempFolder("textwin");
};

TEST_F(TextWinTest, RecordsAnswerTheirOperationsAndRefuseBadHandles) {
  int record = 0;
  // The start-up function runs inside StartHeadless, so the handle captured by reference is set
  // once the call returns.
  ASSERT_TRUE(testapp::StartHeadless(folder_, [&] { record = TextWinAdd(5, 6, "hello", 0); }));
  EXPECT_EQ(record, 1);
  char buffer[100] = "x";
  TextWinGetText(record, buffer);
  EXPECT_STREQ(buffer, "hello");
  // Returns 0 although it works, the same value as for a bad handle, so the move is confirmed by
  // reading the place back.
  EXPECT_EQ(TextWinSetxy(record, 40, 50), 0);
  EXPECT_EQ(TextWinGetx(record), 40);
  EXPECT_EQ(TextWinGety(record), 50);
  // The record moves; its text view stays at (0, 0).
  EXPECT_EQ(ViewGetx(1), 0);
  EXPECT_EQ(ViewGety(1), 0);
  EXPECT_EQ(tessaril::ViewAt(1).textRecord, record);

  // Handle 0 is refused here, unlike slot 0 of the text table. 2 is the next handle not yet given
  // out, and 1999 is the last the table can hold.
  for (int bad : {0, 2, -1, 1999}) {
    testapp::ClearRecords();
    char out[100] = "keep";
    TextWinSetText(bad, "x");
    TextWinGetText(bad, out);
    TextWinSetxy(bad, 1, 1);
    EXPECT_EQ(TextWinGetx(bad), 0);
    EXPECT_EQ(TextWinGety(bad), 0);
    TextWinSetVisible(bad, 0);
    TextWinSetColor(bad, 1);
    TextWinDraw(bad);  // silent
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(testapp::AllDiagnostics(),
              "TextWinSetText - text obj does not exist\n"
              "TextWinGetText - text obj does not exist\n"
              "TextWinSetxy - text obj does not exist\n"
              "TextWinGetx - text obj does not exist\n"
              "TextWinGety - text obj does not exist\n"
              "TextWinSetVisible - text obj does not exist\n"
              "TextWinSetColor - text obj does not exist\n")
        << "handle " << bad;
  }
}

TEST_F(TextWinTest, TableFullAndUnknownFontAreReported) {
  ASSERT_TRUE(testapp::StartHeadless(folder_));
  testapp::ClearRecords();
  // An unknown font does not stop the record from being made. Its colour is looked up at once and
  // the font itself when drawing, so the two messages come at different times.
  const int record = TextWinAdd(0, 0, "x", 7);
  EXPECT_EQ(record, 1);
  EXPECT_EQ(testapp::AllDiagnostics(), "FontNativeGetColor - font does not exist\n");
  testapp::ClearRecords();
  HostRunFrames(1);
  EXPECT_EQ(testapp::AllDiagnostics(), "FontNativeGetFont - font does not exist\n");

  // Record 1 is already taken, so the loop fills 2 to 1999 and checks that handles come in order;
  // the next call finds the table full.
  for (int i = 2; i < 2000; ++i) ASSERT_EQ(TextWinAdd(0, 0, "", 0), i);
  testapp::ClearRecords();
  EXPECT_EQ(TextWinAdd(0, 0, "", 0), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "TextWinAdd - Maximum number of texts exceeded\n");
}

TEST_F(TextWinTest, RecordWithoutViewExistsButIsNeverDrawn) {
  int record = 0;
  ASSERT_TRUE(testapp::StartHeadless(folder_, [&] {
    LandscapeSet();
    // Fills the view table with built-in 10x10 pictures placed wholly off the screen, so they
    // cannot add pixels to the rectangle checked later.
    while (ViewAdd(0, -50, -50) != 0) {
    }
    // Drops the message of the ViewAdd that ended the loop, leaving the one from TextWinAdd to
    // compare.
    testapp::ClearRecords();
    record = TextWinAdd(10, 10, "Hidden", 0);
  }));
  EXPECT_EQ(testapp::AllDiagnostics(), "ViewAddTextWin - Maximum number of views exceeded\n");
  ASSERT_NE(record, 0);
  // White would show on the black screen if the record were drawn, so an unchanged rectangle
  // really means no drawing.
  TextWinSetColor(record, kWhite);
  HostRunFrames(1);
  EXPECT_EQ(InkIn(0, 0, 200, 40, kBlack, kWhite).changed, 0);
  EXPECT_EQ(TextWinGetx(record), 10);
}

TEST_F(TextWinTest, DrawsGlyphsOfItsColourAtItsPlaceAndNothingWhenHidden) {
  int record = 0;
  ASSERT_TRUE(testapp::StartHeadless(folder_, [&] {
    LandscapeSet();
    const int font = FontAdd("Verdana", "Bold", 18, kWhite);
    // This is a text handle, not a record handle, so the calls below go through the Text
    // functions.
    record = TextAdd(100, 50, "Hello", font);
  }));
  HostRunFrames(1);
  const Ink ink = InkIn(0, 0, 480, 320, kBlack, kWhite);
  EXPECT_GT(ink.exact, 40);           // solid white stems
  EXPECT_GT(ink.changed, ink.exact);  // and anti-aliased edges
  // The first letter may start a few pixels right of x, because a glyph has some empty space at
  // its left side.
  EXPECT_GE(ink.left, 100);
  EXPECT_LE(ink.left, 103);
  EXPECT_GE(ink.top, 50);  // cell's top-left corner at (x, y)
  EXPECT_LE(ink.top, 56);
  EXPECT_LE(ink.bottom, 50 + 22);  // the baseline lies inside the cell
  EXPECT_GT(ink.right, 135);       // five bold letters, about 50 pixels

  TextSetColor(record, 0xFF0000);
  HostRunFrames(1);
  EXPECT_GT(InkIn(0, 0, 480, 320, kBlack, 0xFF0000).exact, 40);
  EXPECT_EQ(InkIn(0, 0, 480, 320, kBlack, kWhite).exact, 0);

  TextSetxy(record, 300, 200);
  HostRunFrames(1);
  const Ink moved = InkIn(0, 0, 480, 320, kBlack, 0xFF0000);
  // The leftmost ink in the whole screen is at 300 or beyond, which also proves that nothing was
  // left at the old place.
  EXPECT_GE(moved.left, 300);
  EXPECT_GE(moved.top, 200);

  TextSetVisible(record, 0);
  HostRunFrames(1);
  // The ink colour does not matter here, as the check reads the count of pixels that differ from
  // the background.
  EXPECT_EQ(InkIn(0, 0, 480, 320, kBlack, 0).changed, 0);
  TextSetVisible(record, 1);
  HostRunFrames(1);
  EXPECT_GT(InkIn(0, 0, 480, 320, kBlack, 0).changed, 0);
}

TEST_F(TextWinTest, TextIsDrawnOverEarlierViewsAndUnderLaterOnes) {
  // The pictures must exist before the host starts, because the start-up function loads them by
  // name.
  textfix::WriteSolidPng(folder_, "grey.png", 480, 320, 0x808080);
  textfix::WriteSolidPng(folder_, "cover.png", 40, 40, 0x00FF00);
  ASSERT_TRUE(testapp::StartHeadless(folder_, [&] {
    // The order of the three adds below is the order of drawing: grey at the bottom, then the
    // text, then the cover.
    LandscapeSet();
    ViewAddFile("grey.png", 0, 0);
    TextAdd(10, 10, "MMMMMMMM", FontAdd("Arial", "Bold", 30, kWhite));
    ViewAddFile("cover.png", 0, 0);
  }));
  HostRunFrames(1);
  // Starts at x = 40 to leave out the cover, which hides the first part of the text.
  EXPECT_GT(InkIn(40, 0, 480, 60, 0x808080, kWhite).exact, 50);
  // The text begins at (10, 10), inside the cover; a cover that is green throughout shows that the
  // later view wins.
  EXPECT_EQ(InkIn(0, 0, 40, 40, 0x00FF00, 0).changed, 0);
}

// The review picture: the game's five fonts on a background where white and black both show,
// and two edit fields (an empty one with its label and caret, one with typed text).
TEST_F(TextWinTest, WritesTheReviewScreenshot) {
  textfix::WriteSolidPng(folder_, "back.png", 240, 320, 0x5B8FC9);
  textfix::WriteSolidPng(folder_, "back2.png", 240, 320, 0xE3A857);
  textfix::WriteSolidPng(folder_, "panel.png", 240, 80, 0xF4F4F4);
  ASSERT_TRUE(testapp::StartHeadless(folder_, [&] {
    LandscapeSet();
    ViewAddFile("back.png", 0, 0);
    ViewAddFile("back2.png", 240, 0);
    // Spans x 100 to 339 and y 226 to 305, so both 200-pixel-wide edit fields lie on it.
    ViewAddFile("panel.png", 100, 226);
    const int bold18 = FontAdd("Verdana", "Bold", 18, kWhite);
    const int bold30 = FontAdd("Verdana", "Bold", 30, kBlack);
    const int times12 = FontAdd("Times", "Regular", 12, kBlack);
    const int verdana14 = FontAdd("Verdana", "Regular", 14, kBlack);
    const int verdana18 = FontAdd("Verdana", "Regular", 18, kWhite);
    TextAdd(8, 6, "Verdana Bold 18 white: Score 12500", bold18);
    TextAdd(8, 34, "Verdana Bold 30 Level 3", bold30);
    TextAdd(8, 80, "Times 12: The quick brown fox jumps over the lazy dog. AV Wa", times12);
    // The escapes are single bytes above 0x7F, not UTF-8 sequences, and the spaces after them keep
    // the next characters out of the hex numbers.
    TextAdd(8, 102, "Verdana 14: Sound on | Lives 3 | \xC4\xD6\xDC \xE9\xE8 \xA9 2026", verdana14);
    TextAdd(8, 128, "Verdana 18 white: gjpqy | ({[ ]}) 0123456789", verdana18);
    TextAdd(8, 160, "Verdana Bold 30 jgy", bold30);
    const int empty = EditAdd(110, 230, 200);
    EditSetLabel(empty, "Enter your name");
    const int typed = EditAdd(110, 266, 200);
    EditSetLabel(typed, "Enter your name");
    EditSetText(typed, "A name longer than the field is wide");
    // Focus goes to the empty field, so the picture shows a label and a caret together.
    EditSetFocus(empty, 1);
  }));
  HostRunFrames(1);
  // Written to the build folder and not to the test's temporary one.
  const std::string path = std::string(TESSARIL_BINARY_DIR) + "/text-review.png";
  ASSERT_EQ(HostWriteScreenPng(path.c_str()), 1);
  // White and black ink both landed on the blue half.
  EXPECT_GT(InkIn(0, 0, 240, 30, 0x5B8FC9, kWhite).exact, 30);
  // The rows from 34 to 75 hold the black 30-point line, and the rectangle stops at x = 240, where
  // the other background begins.
  EXPECT_GT(InkIn(0, 34, 240, 76, 0x5B8FC9, kBlack).exact, 30);
}

}  // namespace
