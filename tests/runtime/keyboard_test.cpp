// The keyboard path: character codes and Shift mapped to field keys, Escape to the exit path.
#include <gtest/gtest.h>

#include <string>

#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// Sends character messages to a headless runtime with one edit field and checks what the field
// stores, or whether the runtime exits. The field is created in the setup callback, and records
// made during the start are cleared before each test. Whether a field has focus decides if a
// character is stored, but not if a plain Escape exits.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testapp::StartHeadless(folder_, [this] {
      LandscapeSet();
      field_ = EditAdd(10, 10, 300);
    }));
    testapp::ClearRecords();
  }
  void TearDown() override { HostShutdown(); }

  // The code the field stores for one character message.
  int Stored(int code, int shift) {
    // Clearing the text first and dropping the focus at the end keeps cases independent of each
    // other.
    EditSetText(field_, "");
    EditSetFocus(field_, 1);
    HostChar(code, shift);
    char out[100];
    EditGetText(field_, out);
    EditSetFocus(field_, 0);
    const std::string text = out;
    // A result other than one character comes back as 0 or a negative length, so it cannot pass
    // for a stored code. The unsigned cast keeps 255 from turning into -1.
    return text.size() == 1 ? static_cast<unsigned char>(text[0]) : -static_cast<int>(text.size());
  }

  std::string folder_ = testapp::MakeTempFolder("keyboard");
  int field_ = 0;
};

TEST_F(KeyboardTest, CodesAreMappedAsTheTableSays) {
  struct Case {
    int code;
    int shift;
    int stored;
  };
  // The control codes here are mostly stored 128 higher: 10 gives 138, and 1 gives 129 with or
  // without Shift. Tab stays 9 but becomes 11 with Shift, and Shift with Escape gives 31. Codes
  // above 255 keep their low byte. Backspace, Enter and plain Escape are missing because they act
  // as keys.
  const Case cases[] = {
      {'a', 0, 'a'}, {'A', 1, 'A'}, {' ', 0, ' '}, {255, 0, 255}, {233, 1, 233},
      {127, 0, 127}, {9, 0, 9},     {9, 1, 11},    {27, 1, 31},   {1, 0, 129},
      {1, 1, 129},   {26, 0, 154},  {0, 0, 128},   {10, 0, 138},  {11, 0, 139},
      {12, 1, 140},  {14, 0, 142},  {28, 0, 156},  {31, 0, 159},  {0x161, 0, 0x61},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Stored(c.code, c.shift), c.stored) << "code " << c.code << " shift " << c.shift;
  }
  EXPECT_EQ(testapp::ExitCalls(), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(KeyboardTest, BackspaceAndEnterAreKeysNotCharacters) {
  EditSetFocus(field_, 1);
  HostChar('x', 0);
  HostChar(8, 1);  // Shift does not change Backspace
  HostChar('y', 0);
  HostChar(13, 1);  // nor Enter
  char out[100];
  EditGetText(field_, out);
  EXPECT_STREQ(out, "y");
  HostChar('z', 0);  // the entry has ended
  EditGetText(field_, out);
  EXPECT_STREQ(out, "y");
}

TEST_F(KeyboardTest, EscapeWithoutShiftTakesTheExitPathEvenWithAFocusedField) {
  EditSetFocus(field_, 1);
  HostChar('k', 0);
  HostChar(27, 0);
  EXPECT_EQ(testapp::ExitCalls(), 1);
  EXPECT_EQ(HostRunning(), 0);
  char out[100];
  EditGetText(field_, out);
  EXPECT_STREQ(out, "k");
  HostChar(27, 0);  // the window is closing: nothing more happens
  EXPECT_EQ(testapp::ExitCalls(), 1);
}

TEST_F(KeyboardTest, EscapeWithoutAFieldAlsoExitsAndOtherKeysAreIgnored) {
  HostChar('a', 0);
  HostChar(13, 0);
  // Shift with Escape is a character, so without a focused field it is dropped like the others and
  // does not exit.
  HostChar(27, 1);
  EXPECT_EQ(testapp::ExitCalls(), 0);
  HostChar(27, 0);
  EXPECT_EQ(testapp::ExitCalls(), 1);
}

}  // namespace
