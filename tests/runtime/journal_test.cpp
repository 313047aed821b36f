// Input journals: the line format with its exact error texts, and whole files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/test_app.h"
#include "tools/journal.h"

namespace {

using tessaril::JournalEvent;
using tessaril::JournalKind;

// Feeds text to the journal parser, first as single lines and then as whole files, and checks the
// resulting events or the exact error text. ParseJournalLine also receives the frame of the line
// before, because frames may repeat but not go back. Its return value says whether the line is
// valid, while a separate flag says whether it holds an event, since blank and comment lines are
// valid without one. ReadJournal adds the file path to errors, and the line number where a line is
// at fault.
struct GoodLine {
  const char* line;
  JournalEvent event;
};

TEST(JournalLine, GoodLinesGiveTheirEvents) {
  // Fields that a line does not mention keep fixed values: clicks is 1 even for a char event, and
  // code and shift are 0 for pointer events. The last case shows that a # ends the word before it
  // without a space between them.
  const GoodLine cases[] = {
      {"12 tap 486 88", {12, JournalKind::kTap, 486, 88, 1, 0, 0}},
      {"40 press 300 200", {40, JournalKind::kPress, 300, 200, 1, 0, 0}},
      {"50 press 300 200 2", {50, JournalKind::kPress, 300, 200, 2, 0, 0}},
      {"41 move -10000 10000", {41, JournalKind::kMove, -10000, 10000, 1, 0, 0}},
      {"  42\trelease 310 200   # trailing comment",
       {42, JournalKind::kRelease, 310, 200, 1, 0, 0}},
      {"60 char 65 1", {60, JournalKind::kChar, 0, 0, 1, 65, 1}},
      {"60 char 255", {60, JournalKind::kChar, 0, 0, 1, 255, 0}},
      {"0 char 0 0#comment right after", {0, JournalKind::kChar, 0, 0, 1, 0, 0}},
  };
  for (const GoodLine& c : cases) {
    JournalEvent e;
    bool hasEvent = false;
    std::string error;
    ASSERT_TRUE(tessaril::ParseJournalLine(c.line, 0, &e, &hasEvent, &error)) << c.line << error;
    ASSERT_TRUE(hasEvent) << c.line;
    EXPECT_EQ(e.frame, c.event.frame) << c.line;
    EXPECT_EQ(e.kind, c.event.kind) << c.line;
    EXPECT_EQ(e.x, c.event.x) << c.line;
    EXPECT_EQ(e.y, c.event.y) << c.line;
    EXPECT_EQ(e.clicks, c.event.clicks) << c.line;
    EXPECT_EQ(e.code, c.event.code) << c.line;
    EXPECT_EQ(e.shift, c.event.shift) << c.line;
    // Written back and read again, the event is the same.
    JournalEvent again;
    // Formatting may change spacing and drop comments, so the two formatted texts are compared
    // with each other and not with the original line.
    ASSERT_TRUE(
        tessaril::ParseJournalLine(tessaril::FormatJournalEvent(e), 0, &again, &hasEvent, &error));
    EXPECT_EQ(tessaril::FormatJournalEvent(again), tessaril::FormatJournalEvent(e));
  }
}

TEST(JournalLine, BlankAndCommentLinesHaveNoEvent) {
  for (const char* line : {"", "   \t ", "# a comment", "   # indented comment 12 tap 1 1"}) {
    JournalEvent e;
    // Starts as true so that the parser has to clear it; a flag left untouched would fail the
    // test.
    bool hasEvent = true;
    std::string error;
    EXPECT_TRUE(tessaril::ParseJournalLine(line, 5, &e, &hasEvent, &error)) << line;
    EXPECT_FALSE(hasEvent) << line;
  }
}

struct BadLine {
  const char* line;
  int previousFrame;
  const char* error;
};

TEST(JournalLine, BadLinesSayWhatIsWrong) {
  // The order of the checks shows in the texts. Frame -1 after frame 0 is reported as out of
  // range, not as going back. A number too large to be read is called "not a whole number" instead
  // of wrapping round. A third number is a click count for press but an unexpected word for tap.
  const BadLine cases[] = {
      {"12 tip 1 2", 0, "unknown word 'tip' (expected tap, press, move, release or char)"},
      {"12", 0, "missing event word after the frame"},
      {"x tap 1 2", 0, "frame 'x' is not a whole number"},
      {"-1 tap 1 2", 0, "frame -1 is outside 0..100000000"},
      {"4 tap 1 2", 5, "frame 4 goes back (the line before has frame 5)"},
      {"5 tap 1", 0, "missing y coordinate"},
      {"5 press", 0, "missing x coordinate"},
      {"5 move 1x 2", 0, "x coordinate '1x' is not a whole number"},
      {"5 release 1 10001", 0, "y coordinate 10001 is outside -10000..10000"},
      {"5 tap -10001 0", 0, "x coordinate -10001 is outside -10000..10000"},
      {"5 press 1 2 3", 0, "clicks count 3 is outside 1..2"},
      {"5 tap 1 2 2", 0, "unexpected '2' after the tap event"},
      {"5 char", 0, "missing character code"},
      {"5 char 256", 0, "character code 256 is outside 0..255"},
      {"5 char -1", 0, "character code -1 is outside 0..255"},
      {"5 char 65 2", 0, "shift 2 is outside 0..1"},
      {"5 char 65 1 1", 0, "unexpected '1' after the char event"},
      {"99999999999999999999 tap 1 2", 0, "frame '99999999999999999999' is not a whole number"},
  };
  for (const BadLine& c : cases) {
    JournalEvent e;
    bool hasEvent = false;
    std::string error;
    EXPECT_FALSE(tessaril::ParseJournalLine(c.line, c.previousFrame, &e, &hasEvent, &error))
        << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
}

class JournalFile : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testapp::MakeTempFolder("journal"); }
  std::string Write(const std::string& text) {
    const std::string path = folder_ + "j.txt";
    // Binary mode keeps the line ends exactly as the test wrote them. The temporary stream closes
    // at the end of this statement, so the file is complete before its path is returned. Each call
    // replaces the file of the call before.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string folder_;
};

TEST_F(JournalFile, ReadsEventsInOrderAndNamesTheBadLine) {
  std::vector<JournalEvent> events;
  std::string error;
  // Mixes CRLF and LF line ends, with a comment and an empty line between the events. Two events
  // share frame 3, which is allowed.
  const std::string good = Write("# header\r\n0 tap 1 2\r\n\n3 char 13\n3 press 4 5\n");
  ASSERT_TRUE(tessaril::ReadJournal(good, &events, &error)) << error;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].kind, JournalKind::kChar);
  EXPECT_EQ(events[2].frame, 3);

  const std::string bad = Write("0 tap 1 2\n# comment\n7 press 1 2\n6 release 1 2\n");
  EXPECT_FALSE(tessaril::ReadJournal(bad, &events, &error));
  EXPECT_EQ(error, "journal " + bad + ", line 4: frame 6 goes back (the line before has frame 7)");
  // The vector still held three events from the good file, and valid lines came before the bad
  // one. A failed read leaves neither behind.
  EXPECT_TRUE(events.empty());

  EXPECT_FALSE(tessaril::ReadJournal(folder_ + "missing.txt", &events, &error));
  EXPECT_EQ(error, "journal " + folder_ + "missing.txt: cannot be read");
}

}  // namespace
