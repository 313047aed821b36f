// The bounded string helpers: cuts at 99 characters and their diagnostic lines.
#include <gtest/gtest.h>

#include <string>

#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// The helpers write their diagnostics through the runtime's sink, so each test runs with a started
// runtime.
class StringsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testapp::StartHeadless(testapp::MakeTempFolder("str"))); }
  void TearDown() override { HostShutdown(); }
  // Room for 99 characters and the terminating zero, the limit the helpers keep to without being
  // told the size.
  char buffer_[100] = {};
};

TEST_F(StringsTest, CopyCutsAtNinetyNineCharacters) {
  struct Case {
    int length;
    int expected;
    bool reported;
  };
  // 99 is the longest text that fits without a report, and 100 the first that is cut. The line
  // quotes the text as it was stored, not the source.
  for (const Case& c :
       {Case{0, 0, false}, Case{99, 99, false}, Case{100, 99, true}, Case{150, 99, true}}) {
    testapp::ClearRecords();
    const std::string source(c.length, 'x');
    StrCopy(buffer_, source.c_str());
    EXPECT_EQ(std::string(buffer_), std::string(c.expected, 'x')) << c.length;
    const std::string line =
        c.reported
            ? "StrCopy - string len greater than 100, chopped: " + std::string(99, 'x') + "\n"
            : "";
    EXPECT_EQ(testapp::AllDiagnostics(), line) << c.length;
  }
}

// The count stops at 100, so 100 and 150 characters give the same answer. The line already appears
// at exactly 100, a length that would no longer fit the buffers with its terminator.
TEST_F(StringsTest, LengthCountsUpToOneHundred) {
  struct Case {
    int length;
    int expected;
  };
  for (const Case& c : {Case{0, 0}, Case{99, 99}, Case{100, 100}, Case{150, 100}}) {
    testapp::ClearRecords();
    EXPECT_EQ(StrLength(std::string(c.length, 'y').c_str()), c.expected);
    EXPECT_EQ(testapp::AllDiagnostics(),
              c.length >= 100 ? "StrLength - string len greater than 100\n" : "");
  }
}

TEST_F(StringsTest, AppendFillsToNinetyNineThenCuts) {
  StrCopy(buffer_, std::string(96, 'a').c_str());
  StrAppend(buffer_, "bcd");
  EXPECT_EQ(std::string(buffer_), std::string(96, 'a') + "bcd");
  EXPECT_TRUE(testapp::Diagnostics().empty());

  // Starts again from 96 characters, since the buffer is full after the first append. Three more
  // fit, so the "e" is dropped.
  StrCopy(buffer_, std::string(96, 'a').c_str());
  StrAppend(buffer_, "bcde");
  EXPECT_EQ(std::string(buffer_), std::string(96, 'a') + "bcd");
  EXPECT_EQ(testapp::AllDiagnostics(),
            "StrAppend - string len greater than 100, chopped: " + std::string(96, 'a') + "bcd\n");
}

TEST_F(StringsTest, ThreeArgumentAppendJoinsOrCopies) {
  StrAppend(buffer_, "Images/Buttons/New", "1.png");
  EXPECT_STREQ(buffer_, "Images/Buttons/New1.png");
  // The three-argument form replaces what the buffer held; with an empty last part it is a plain
  // copy.
  StrAppend(buffer_, "first", "");
  EXPECT_STREQ(buffer_, "first");
  EXPECT_TRUE(testapp::Diagnostics().empty());

  // 98 characters leave room for one, so the cut falls inside the second part and "x" alone is
  // kept.
  StrAppend(buffer_, std::string(98, 'p').c_str(), "xyz");
  EXPECT_EQ(std::string(buffer_), std::string(98, 'p') + "x");
  EXPECT_EQ(testapp::AllDiagnostics(),
            "StrAppend - string len greater than 100, chopped: " + std::string(98, 'p') + "x\n");
}

// The bytes 0xC9 and 0xE9 lie outside A to Z and must pass through unchanged, whatever the locale
// makes of them. The escape \xC9 ends before the "t", which is not a hex digit.
TEST_F(StringsTest, CopyLowerChangesOnlyCapitalLetters) {
  StrCopyLower(buffer_, "Verdana BOLD 12 \xC9t\xE9");
  EXPECT_STREQ(buffer_, "verdana bold 12 \xC9t\xE9");
  StrCopyLower(buffer_, std::string(120, 'Q').c_str());
  EXPECT_EQ(std::string(buffer_), std::string(99, 'q'));
  // The quoted text is in small letters, so it comes from the converted result and not from the
  // source.
  EXPECT_EQ(testapp::AllDiagnostics(),
            "StrCopyLower - string len greater than 100, chopped: " + std::string(99, 'q') + "\n");
}

}  // namespace
