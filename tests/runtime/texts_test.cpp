// Text objects: glyph rows (allocation, refusal, layout by glyph widths, kerning) and native texts.
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "display/views.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"
#include "text/text_internal.h"
#include "text_fixtures.h"

namespace {

using tessaril::ViewCount;
using textfix::GlyphWidth;

// Exercises texts through the public calls and then reads the view table, the diagnostics and the
// drawn screen to see what they did. The fixture starts a headless host with one glyph font and
// one native font, and the tests pick a path by the font they give TextAdd. A glyph text turns its
// string into a run of consecutive views, so tests take ViewCount() before TextAdd and use it as
// the handle of the first character. A native text keeps its place and string in a record that a
// single view points to. Diagnostics accumulate, so they are cleared before a step whose exact
// messages are compared.
constexpr int kBuiltinWidth = 10;  // image 0, the built-in red square

class TextsTest : public ::testing::Test {
 protected:
  // The glyph folder must be on disk before the host starts, because the start-up function loads
  // it with FontAdd. Clearing the records at the end lets a test compare its diagnostics from an
  // empty log.
  void SetUp() override {
    ASSERT_TRUE(textfix::WriteGlyphFolder(folder_, "Glyphs"));
    ASSERT_TRUE(testapp::StartHeadless(folder_, [this] {
      LandscapeSet();
      glyphs_ = FontAdd("Glyphs");
      native_ = FontAdd("Verdana", "Regular", 14, 0x123456);
    }));
    testapp::ClearRecords();
  }
  void TearDown() override { HostShutdown(); }

  // The cast keeps character codes above 0x7F positive where char is signed; 0xE9 is looked up as
  // 233, not as -23.
  int Glyph(char c) const {
    return tessaril::FontGlyphImage(glyphs_, static_cast<unsigned char>(c));
  }

  // Checks that the text's views, from `firstView` on, show `shown` laid out from x with the
  // glyph widths plus `spacing`, followed by spaces up to `allocated` positions.
  void ExpectRow(int firstView, int x, int y, const std::string& shown, int allocated,
                 int spacing = 0) {
    // The pen is the x expected for the next view. Spacing is added after shown characters but not
    // after the padding spaces, so with "AB" and spacing 3 the first padding view stands at x +
    // width(A) + 3 + width(B) + 3.
    int pen = x;
    for (int i = 0; i < allocated; ++i) {
      const char c = i < static_cast<int>(shown.size()) ? shown[i] : ' ';
      const tessaril::View& v = tessaril::ViewAt(firstView + i);
      EXPECT_EQ(v.image, Glyph(c)) << "position " << i;
      EXPECT_EQ(v.x, pen) << "position " << i;
      EXPECT_EQ(v.y, y) << "position " << i;
      pen += GlyphWidth(static_cast<unsigned char>(c)) +
             (i < static_cast<int>(shown.size()) ? spacing : 0);
    }
  }

  std::string folder_ = testapp::MakeTempFolder("texts");
  int glyphs_ = 0;
  int native_ = 0;
};

TEST_F(TextsTest, GlyphTextHasOneViewPerCharacterLaidOutByGlyphWidths) {
  // View handles are given out in order, so the count before the call is the handle the text's
  // first view will get. Nine characters then occupy first to first + 8.
  const int first = ViewCount();
  const int text = TextAdd(20, 30, "         ", glyphs_);
  EXPECT_EQ(text, 1);
  EXPECT_EQ(ViewCount(), first + 9);
  // The new string is shorter than the nine allocated positions; the six left over must turn into
  // spaces and not keep old glyphs.
  EXPECT_EQ(TextSetText(text, "Wi!"), 1);
  ExpectRow(first, 20, 30, "Wi!", 9);
  char out[100];
  TextGetText(text, out);
  EXPECT_STREQ(out, "Wi!");
  EXPECT_EQ(TextGetx(text), 20);
  EXPECT_EQ(TextGety(text), 30);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(TextsTest, LongerStringThanAllocatedIsRefusedAndTheOldOneStays) {
  const int first = ViewCount();
  const int text = TextAdd(0, 0, "         ", glyphs_);
  TextSetText(text, "abc");
  // Ten characters against nine positions: the call returns 0, names the refused string in its
  // message and leaves the views showing "abc".
  EXPECT_EQ(TextSetText(text, "0123456789"), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "TextSetText - text is longer than TextAdd allocated: 0123456789\n");
  ExpectRow(first, 0, 0, "abc", 9);
  // Exactly the allocation is fine.
  EXPECT_EQ(TextSetText(text, "123456789"), 1);
  ExpectRow(first, 0, 0, "123456789", 9);

  // An empty string still yields a usable handle, but with no positions, so "" is the one string
  // it can take later.
  const int empty = TextAdd(0, 0, "", glyphs_);
  EXPECT_EQ(ViewCount(), first + 9);  // no views
  testapp::ClearRecords();
  EXPECT_EQ(TextSetText(empty, "a"), 0);
  EXPECT_EQ(TextSetText(empty, ""), 1);
  EXPECT_EQ(testapp::AllDiagnostics(), "TextSetText - text is longer than TextAdd allocated: a\n");
}

TEST_F(TextsTest, SetxyLaysOutTheCurrentStringAtTheNewPlace) {
  const int first = ViewCount();
  const int text = TextAdd(5, 5, "ABCDEF", glyphs_);
  // After this the shown string differs from the one given to TextAdd, so the move below proves
  // that the layout follows "xy" and not "ABCDEF".
  TextSetText(text, "xy");
  EXPECT_EQ(TextSetxy(text, 100, 200), 1);
  ExpectRow(first, 100, 200, "xy", 6);
  EXPECT_EQ(TextGetx(text), 100);
  EXPECT_EQ(TextGety(text), 200);
}

TEST_F(TextsTest, KernAddsSpacingAfterEachCharacterAndLeavesTheRestInPlace) {
  const int first = ViewCount();
  const int text = TextAdd(10, 0, "ABCDE", glyphs_);
  // Remembers where the five views stood under the plain layout, to compare with the positions the
  // shorter kerned string does not reach.
  std::vector<int> before;
  for (int i = 0; i < 5; ++i) before.push_back(tessaril::ViewAt(first + i).x);
  // Two characters with spacing -2: 'C' lands at 10 + width(A) - 2. Views 2 to 4 become spaces but
  // keep their earlier x, unlike TextSetText, which lays out the padding again.
  EXPECT_EQ(TextSetTextKern(text, "AC", -2), 1);
  EXPECT_EQ(tessaril::ViewAt(first).x, 10);
  EXPECT_EQ(tessaril::ViewAt(first + 1).x, 10 + GlyphWidth('A') - 2);
  EXPECT_EQ(tessaril::ViewAt(first + 1).image, Glyph('C'));
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(tessaril::ViewAt(first + i).image, Glyph(' '));
    EXPECT_EQ(tessaril::ViewAt(first + i).x, before[i]);
  }
  EXPECT_EQ(TextSetTextKern(text, "ABCDE", 3), 1);
  ExpectRow(first, 10, 0, "ABCDE", 5, 3);

  testapp::ClearRecords();
  // Three refusals with their own wording: a string too long for its five positions is reported as
  // a text that does not exist, 2000 as a table overrun, and 5 as a handle that no TextAdd
  // returned here.
  EXPECT_EQ(TextSetTextKern(text, "ABCDEF", 0), 0);
  EXPECT_EQ(TextSetTextKern(2000, "x", 0), 0);
  EXPECT_EQ(TextSetTextKern(5, "y", 0), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "TextSetTextKern - text does not exist: ABCDEF\n"
            "TextSetTextKern - Maximum number of texts exceeded\n"
            "TextSetTextKern - text does not exist: y\n");
}

// Pens pushed past the largest int by a far place or a huge spacing wrap around as 32-bit words,
// for glyph texts and native ones alike, and the frame still draws.
TEST_F(TextsTest, PensPastTheEndsOfIntWrapAround) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const int first = ViewCount();
  const int text = TextAdd(kMax - 3, 0, "AB", glyphs_);
  // The expected value is added as unsigned, because overflowing a signed int is undefined. With a
  // glyph width of 10, for example, 2147483644 + 10 would come back as -2147483642.
  EXPECT_EQ(tessaril::ViewAt(first + 1).x,
            static_cast<int>(static_cast<unsigned>(kMax - 3) + GlyphWidth('A')));
  EXPECT_EQ(TextSetTextKern(text, "AB", kMax), 1);
  EXPECT_EQ(TextSetTextKern(text, "AB", std::numeric_limits<int>::min()), 1);
  for (int x : {kMax, kMax - 7, std::numeric_limits<int>::min()}) {
    TextAdd(x, x, "Wide words", native_);
    EditAdd(x, x, 100);  // its records sit a pixel below the field
  }
  // Drawing is where the extreme places of the texts and edit fields are used, so the frame has to
  // run before the host is asked whether it is still running.
  HostRunFrames(1);
  EXPECT_EQ(HostRunning(), 1);
}

TEST_F(TextsTest, CharactersWithoutGlyphsShowImageZero) {
  const int first = ViewCount();
  // The string holds five characters: a hex escape ends at the first character that is not a hex
  // digit, so the 'z' after \xE9 stays a letter of its own.
  TextAdd(0, 0, "a\x01\x7F\xE9z", glyphs_);
  EXPECT_EQ(tessaril::ViewAt(first + 1).image, 0);
  EXPECT_EQ(tessaril::ViewAt(first + 2).image, 0);
  EXPECT_EQ(tessaril::ViewAt(first + 3).image, 0);
  // The three characters without glyphs still advance the pen, each by the 10 pixels of image 0,
  // which puts 'z' 30 pixels after the end of 'a'.
  EXPECT_EQ(tessaril::ViewAt(first + 4).x, GlyphWidth('a') + 3 * kBuiltinWidth);

  // Font 0, a font handle no FontAdd gave, and one outside the table: all glyphs image 0.
  for (int font : {0, 7, 12, -3}) {
    // Read again in each round, since every text adds two more views.
    const int start = ViewCount();
    TextAdd(0, 0, "ab", font);
    EXPECT_EQ(tessaril::ViewAt(start).image, 0) << font;
    EXPECT_EQ(tessaril::ViewAt(start + 1).x, kBuiltinWidth) << font;
  }
}

TEST_F(TextsTest, VisibilityAndColourOfGlyphTexts) {
  const int first = ViewCount();
  const int text = TextAdd(0, 0, "abc", glyphs_);
  EXPECT_EQ(TextSetVisible(text, 0), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tessaril::ViewAt(first + i).visible, 0);
  EXPECT_EQ(TextSetVisible(text, 1), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tessaril::ViewAt(first + i).visible, 1);
  // Returns 0 here, as it does for a native text that accepts the colour, so the diagnostic is
  // what tells a refusal from a success.
  EXPECT_EQ(TextSetColor(text, 0xFF0000), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "TextSetColor - only supported for native fonts, not bitmapped font folders\n");
}

TEST_F(TextsTest, GlyphTextIsDrawnWithItsGlyphs) {
  TextAdd(50, 60, "AB", glyphs_);
  HostRunFrames(1);
  // Expected colours are the character code times 0x010203. 'A' is 65, which gives 0x4182C3, and
  // 'B' is 66, which gives 0x4284C6; no byte carries into the next because 3 * 66 is below 256.
  EXPECT_EQ(textfix::ScreenPixel(50, 60).Packed(), 'A' * 0x010203);
  EXPECT_EQ(textfix::ScreenPixel(50 + GlyphWidth('A'), 67).Packed(), 'B' * 0x010203);
}

TEST_F(TextsTest, NativeTextAcceptsLongerStringsAndMovesItsRecordOnly) {
  const int text = TextAdd(10, 20, "         ", native_);
  // The view just added is the last one in the table, one below the count.
  const int view = ViewCount() - 1;
  EXPECT_EQ(tessaril::ViewAt(view).textRecord, 1);
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  // On native texts the setters return 0 even when they work, so success is shown by reading the
  // value back. The thirty characters also exceed the nine given to TextAdd, a limit that binds
  // glyph texts only.
  EXPECT_EQ(TextSetText(text, thirty.c_str()), 0);
  char out[100];
  TextGetText(text, out);
  EXPECT_EQ(std::string(out), thirty);
  EXPECT_EQ(TextSetxy(text, 77, 88), 0);
  EXPECT_EQ(TextGetx(text), 77);
  EXPECT_EQ(TextGety(text), 88);
  // The place lives in the record, so the view stays at (0, 0); visibility, in contrast, is set on
  // the view itself.
  EXPECT_EQ(ViewGetx(view), 0);
  EXPECT_EQ(ViewGety(view), 0);
  EXPECT_EQ(TextSetVisible(text, 0), 0);
  EXPECT_EQ(tessaril::ViewAt(view).visible, 0);
  EXPECT_EQ(TextSetColor(text, 0xABCDEF), 0);
  // Kern on a native text: an empty string is accepted, any other refused.
  EXPECT_EQ(TextSetTextKern(text, "", 1), 1);
  EXPECT_EQ(TextSetTextKern(text, "a", 1), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "TextSetTextKern - text does not exist: a\n");
}

TEST_F(TextsTest, NativeTextStartsInItsFontsColourAndTakesANewOne) {
  const int text = TextAdd(10, 10, "HHHH", native_);
  HostRunFrames(1);
  EXPECT_GT(textfix::InkIn(0, 0, 200, 40, 0, 0x123456).exact, 10);
  TextSetColor(text, 0xFFFF00);
  HostRunFrames(1);
  // No pixel of the old colour may remain, which also shows that the new frame does not simply
  // paint over the previous text.
  EXPECT_EQ(textfix::InkIn(0, 0, 200, 40, 0, 0x123456).exact, 0);
  EXPECT_GT(textfix::InkIn(0, 0, 200, 40, 0, 0xFFFF00).exact, 10);
}

TEST_F(TextsTest, BadHandlesAreRefusedAndHandleZeroIsTheEmptySlot) {
  // Handle 1 is refused because this test has not added a text yet.
  for (int bad : {1, 1999, 2000}) {
    testapp::ClearRecords();
    // A marker that reveals any write to the buffer by a refused TextGetText.
    char out[100] = "keep";
    EXPECT_EQ(TextSetText(bad, "x"), 0);
    EXPECT_EQ(TextGetText(bad, out), 0);
    EXPECT_EQ(TextSetxy(bad, 1, 1), 0);
    EXPECT_EQ(TextGetx(bad), 0);
    EXPECT_EQ(TextGety(bad), 0);
    EXPECT_EQ(TextSetVisible(bad, 1), 0);
    EXPECT_EQ(TextSetColor(bad, 1), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(testapp::AllDiagnostics(),
              "TextSetText - text does not exist\n"
              "TextGetText - text does not exist\n"
              "TextSetxy - text does not exist\n"
              "TextGetx - text does not exist\n"
              "TextGety - text does not exist\n"
              "TextSetVisible - text does not exist\n"
              "TextSetColor - text does not exist\n")
        << bad;
  }
  testapp::ClearRecords();
  char out[100] = "keep";
  // Slot 0 acts like a text with no positions: it accepts "", refuses "a" as too long, and hands
  // back an empty string that overwrites the marker.
  EXPECT_EQ(TextSetText(0, ""), 1);
  EXPECT_EQ(TextSetText(0, "a"), 0);
  TextGetText(0, out);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(TextSetVisible(0, 0), 1);
  EXPECT_EQ(testapp::AllDiagnostics(), "TextSetText - text is longer than TextAdd allocated: a\n");
}

TEST_F(TextsTest, FullTablesAreReportedInTheirOwnWords) {
  // Native record table full: the text still comes, as a glyph text without positions.
  while (TextWinAdd(0, 0, "", 0) != 0) {
  }
  testapp::ClearRecords();
  // The failed record does not fail the text. TextAdd returns a handle with nothing allocated, so
  // even one character is too long for it.
  const int orphan = TextAdd(0, 0, "abc", native_);
  EXPECT_NE(orphan, 0);
  EXPECT_EQ(TextSetText(orphan, "x"), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "TextWinAdd - Maximum number of texts exceeded\n"
            "TextSetText - text is longer than TextAdd allocated: x\n");

  // Empty glyph texts take no views, so this loop ends when the text table is full, whatever the
  // state of the view table.
  while (TextAdd(0, 0, "", glyphs_) != 0) {
  }
  testapp::ClearRecords();
  EXPECT_EQ(TextAdd(0, 0, "", glyphs_), 0);
  // The record table is full as well, yet no TextWinAdd message appears: the text table is checked
  // before a record is asked for.
  EXPECT_EQ(TextAdd(0, 0, "", native_), 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "TextAdd - Maximum number of texts exceeded\n"
            "TextAdd - Maximum number of Text exceeded\n");
}

TEST_F(TextsTest, FullViewTableLeavesMissingPositionsOut) {
  const int first = ViewCount();
  while (ViewCount() < tessaril::kMaxViews - 2) ViewAdd(0, 0, 0);
  testapp::ClearRecords();
  // Two view slots are free for four characters, so two positions get views and the other two each
  // leave one ViewAdd message.
  const int text = TextAdd(0, 0, "abcd", glyphs_);
  EXPECT_NE(text, 0);
  EXPECT_EQ(testapp::AllDiagnostics(),
            "ViewAdd - Maximum number of views exceeded\n"
            "ViewAdd - Maximum number of views exceeded\n");
  testapp::ClearRecords();
  // Later calls pass over the positions without views: they succeed and report nothing.
  EXPECT_EQ(TextSetText(text, "zz"), 1);
  EXPECT_EQ(TextSetxy(text, 3, 3), 1);
  EXPECT_EQ(TextSetVisible(text, 0), 1);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
  EXPECT_GT(first, 0);
}

TEST_F(TextsTest, HundredCharacterStringAllocatesHundredPositions) {
  const std::string hundred(100, 'k');
  const int first = ViewCount();
  const int text = TextAdd(0, 0, hundred.c_str(), glyphs_);
  EXPECT_EQ(ViewCount(), first + 100);
  EXPECT_EQ(tessaril::ViewAt(first + 98).image, Glyph('k'));
  // All hundred positions get a view, but the stored string is cut to 99 characters, so the last
  // view shows a space.
  EXPECT_EQ(tessaril::ViewAt(first + 99).image, Glyph(' '));
  // Holds exactly the 99 characters that are kept and the terminating zero.
  char out[100];
  TextGetText(text, out);
  EXPECT_EQ(std::string(out), std::string(99, 'k'));
}

}  // namespace
