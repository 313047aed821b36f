// Edit fields: focus by touch, caret, typing, Backspace and the label, the 95-character limit,
// the visible tail, Enter and the callback, presses that end the entry, visibility, limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/views.h"
#include "shell/device.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"
#include "text/keyboard.h"
#include "text/text_internal.h"
#include "text_fixtures.h"

namespace {

// Drives edit fields with simulated touches, characters and direct Edit calls, then checks the
// stored text, what the screen shows, the label, the callback and the diagnostics. The fixture
// starts a fresh runtime with one field for each test and shuts it down afterwards. The tests
// compare two readings of a field: Text gives the stored string without the caret, while Shown
// gives the visible record, caret included and cut to the field's width. The callback leaves its
// results in g_seen and g_calls, which live outside the fixture and so must be reset before each
// start.
constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kFieldX = 110;
constexpr int kFieldY = 104;
constexpr int kFieldWidth = 200;

std::string g_seen;
int g_calls = 0;

int RecordCallback() {
  // The marker makes a failed read visible: EditGetText leaves the buffer alone for a handle that
  // does not exist, so g_seen would then hold "untouched". Handle 1 is the field the fixture
  // makes.
  char text[100] = "untouched";
  EditGetText(1, text);
  g_seen = text;
  ++g_calls;
  return 0;
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    g_calls = 0;
    ASSERT_TRUE(testapp::StartHeadless(folder_, [this] {
      LandscapeSet();
      field_ = EditAdd(kFieldX, kFieldY, kFieldWidth);
      EditSetLabel(field_, "Enter your name");
      EditSetCallback(RecordCallback);
    }));
    // Drops whatever the start itself reported, so that tests can compare the diagnostics with an
    // exact string.
    testapp::ClearRecords();
  }
  void TearDown() override { HostShutdown(); }

  // A press and release at a point of the application screen.
  static void Tap(int x, int y) {
    // Host mouse events count from the window's corner, which includes the skin, so the screen's
    // own offset is added to the application point.
    const tessaril::Rect& screen = tessaril::CurrentGeometry().screen;
    HostMouse(1, screen.x + x, screen.y + y);
    HostMouse(3, screen.x + x, screen.y + y);
  }
  static void Type(const std::string& text) {
    // The unsigned type keeps a byte such as 0xE9 at 233; as a signed char it would reach HostChar
    // as a negative number.
    for (unsigned char c : text) HostChar(c, 0);
  }
  // What the field's text record shows, and whether a record's view is shown.
  static std::string Shown(int record) {
    char out[100];
    TextWinGetText(record, out);
    return out;
  }
  static bool RecordVisible(int record) {
    // Finds the view by the record it shows, starting from view 1. A record that no view shows
    // counts as not visible.
    for (int v = 1; v < tessaril::ViewCount(); ++v) {
      if (tessaril::ViewAt(v).textRecord == record) return tessaril::ViewAt(v).visible != 0;
    }
    return false;
  }
  std::string Text() const {
    char out[100];
    EditGetText(field_, out);
    return out;
  }

  std::string folder_ = testapp::MakeTempFolder("edit");
  int field_ = 0;
  // The first field's records: the label is made first, the typed text over it.
  static constexpr int kLabel = 1;
  // With two records for each field, field n has its label in record 2n - 1 and its text in record
  // 2n.
  static constexpr int kRecord = 2;
};

TEST_F(EditTest, FieldIsATouchAreaWithTwoRecordsBelowItsTop) {
  EXPECT_EQ(field_, 1);
  EXPECT_EQ(EditGetx(field_), kFieldX);
  EXPECT_EQ(EditGety(field_), kFieldY);
  EXPECT_EQ(TextWinGetx(kLabel), kFieldX);
  EXPECT_EQ(TextWinGety(kLabel), kFieldY + 1);
  EXPECT_EQ(TextWinGetx(kRecord), kFieldX);
  EXPECT_EQ(TextWinGety(kRecord), kFieldY + 1);
  EXPECT_EQ(Shown(kLabel), "Enter your name");
  EXPECT_TRUE(RecordVisible(kLabel));
  // The touch area covers 200 by 31 from (110, 104): its corners focus, the outside does not.
  struct Case {
    int x, y;
    bool focuses;
  };
  // The last column inside is 110 + 200 - 1 = 309 and the last row 104 + 31 - 1 = 134. Each case
  // that must not focus lies one pixel beyond a different edge.
  const Case cases[] = {{110, 104, true},  {309, 134, true},  {109, 104, false},
                        {310, 120, false}, {200, 135, false}, {200, 103, false}};
  for (const Case& c : cases) {
    Tap(c.x, c.y);
    // Nothing is typed, so a focused field shows the bare caret and an unfocused one nothing; that
    // alone tells whether the tap landed.
    EXPECT_EQ(Shown(kRecord), c.focuses ? "|" : "") << c.x << "," << c.y;
    Tap(0, 0);  // ends the entry
  }
}

TEST_F(EditTest, LabelColourIsGreyAndItIsDrawnUnderTheText) {
  ASSERT_TRUE(textfix::WriteSolidPng(folder_, "white.png", 480, 320, 0xFFFFFF));
  // A second start replaces the fixture's runtime, because the white image has to be added before
  // the field to lie beneath it. The picture must already be in the folder when the start callback
  // asks for it.
  ASSERT_TRUE(testapp::StartHeadless(folder_, [this] {
    LandscapeSet();
    ViewAddFile("white.png", 0, 0);
    field_ = EditAdd(kFieldX, kFieldY, kFieldWidth);
    EditSetLabel(field_, "Enter your name");
  }));
  HostRunFrames(1);
  const textfix::Ink label =
      textfix::InkIn(kFieldX, kFieldY, kFieldX + kFieldWidth, kFieldY + 31, 0xFFFFFF, 0xB4B4B4);
  EXPECT_GT(label.exact, 20);
  EXPECT_GE(label.left, kFieldX);
  EXPECT_GE(label.top, kFieldY + 1);
  EditSetText(field_, "Bob");
  HostRunFrames(1);
  const textfix::Ink text =
      textfix::InkIn(kFieldX, kFieldY, kFieldX + kFieldWidth, kFieldY + 31, 0xFFFFFF, 0x000000);
  EXPECT_GT(text.exact, 10);
  // Searches on to the screen's lower right corner, so label grey left anywhere beyond the field's
  // box would be found too.
  EXPECT_EQ(textfix::InkIn(kFieldX, kFieldY, 480, 320, 0xFFFFFF, 0xB4B4B4).exact, 0);
}

TEST_F(EditTest, TypingBackspaceAndTheLabel) {
  Tap(150, 110);
  EXPECT_EQ(Shown(kRecord), "|");
  EXPECT_TRUE(RecordVisible(kLabel));  // the caret stands over the label's first letter
  Type("a");
  EXPECT_EQ(Shown(kRecord), "a|");
  EXPECT_FALSE(RecordVisible(kLabel));
  HostChar(kBackspace, 0);
  EXPECT_EQ(Shown(kRecord), "|");
  EXPECT_TRUE(RecordVisible(kLabel));
  // Only the caret is left now. Backspace must neither remove it nor report anything.
  HostChar(kBackspace, 0);
  EXPECT_EQ(Shown(kRecord), "|");
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(EditTest, EnterCallsTheCallbackWithTheTextAndEndsTheEntry) {
  Tap(150, 110);
  Type("abc");
  HostChar(kEnter, 0);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_seen, "abc");
  EXPECT_EQ(Shown(kRecord), "abc");
  EXPECT_EQ(Text(), "abc");
  // Enter took the focus away, so both this letter and the next Enter are dropped: the text stays
  // "abc" and the callback count stays 1.
  Type("z");  // no field has the focus
  HostChar(kEnter, 0);
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(g_calls, 1);
  // A new touch continues the text after a fresh caret.
  Tap(150, 110);
  Type("d");
  EXPECT_EQ(Shown(kRecord), "abcd|");
}

TEST_F(EditTest, PressElsewhereEndsTheEntryWithoutTheCallback) {
  Tap(150, 110);
  Type("xy");
  // Still on the 480 by 320 screen, but outside the field's columns 110 to 309 and rows 104 to
  // 134.
  Tap(400, 300);
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(Shown(kRecord), "xy");
  Type("q");
  EXPECT_EQ(Text(), "xy");
  // A press on the focused field itself ends the entry and starts a new one with one caret.
  Tap(150, 110);
  // The first tap gives "xy|". The second removes that caret before adding a new one; without the
  // removal the record would read "xy||".
  Tap(150, 110);
  EXPECT_EQ(Shown(kRecord), "xy|");
  // A press outside the screen (on the skin) ends it too.
  HostMouse(1, 2, 2);
  HostMouse(3, 2, 2);
  EXPECT_EQ(Shown(kRecord), "xy");
}

// EditHasFocus says whether characters reach a field (the browser brings up a phone's keyboard
// by it): after each step of the table, in order.
TEST_F(EditTest, HasFocusExactlyWhileCharactersReachAField) {
  struct Step {
    const char* what;
    std::function<void()> act;
    bool focused;
  };
  // The steps share one field and run on from each other, so their order matters: "typing" relies
  // on the touch before it, and "a press on the skin" on the focus the app has just set. The empty
  // first step shows that making a field does not focus it.
  const Step steps[] = {
      {"at start", [] {}, false},
      {"a touch on the field", [] { Tap(150, 110); }, true},
      {"typing", [] { Type("ab"); }, true},
      {"Enter", [] { HostChar(kEnter, 0); }, false},
      {"a touch on the field again", [] { Tap(150, 110); }, true},
      {"a touch elsewhere on the screen", [] { Tap(400, 300); }, false},
      {"focus set by the app", [this] { EditSetFocus(field_, 1); }, true},
      {"a press on the skin", [] { HostMouse(1, 2, 2); }, false},
      {"focus set and taken by the app",
       [this] {
         EditSetFocus(field_, 1);
         EditSetFocus(field_, 0);
       },
       false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(tessaril::EditHasFocus(), step.focused) << step.what;
  }
}

TEST_F(EditTest, TypingStopsAtNinetyFiveCharactersAndBackspaceStillWorks) {
  EditSetFocus(field_, 1);
  // Of the 100 characters sent, the last five are dropped without a diagnostic.
  Type(std::string(100, 'i'));
  EXPECT_EQ(Text(), std::string(95, 'i'));
  HostChar(kBackspace, 0);
  EXPECT_EQ(Text(), std::string(94, 'i'));
  // After the Backspace one place is free: "j" becomes the 95th character and "k" is refused.
  Type("jk");
  EXPECT_EQ(Text(), std::string(94, 'i') + "j");
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(EditTest, LongTextShowsTheLongestTailNarrowerThanTheField) {
  tessaril::platform::NativeFont* measure = tessaril::MeasuringFont();
  ASSERT_NE(measure, nullptr);
  EditSetFocus(field_, 1);
  const std::string typed = "The quick brown fox jumps over the lazy dog";
  Type(typed);
  const std::string full = typed + "|";
  const std::string tail = Shown(kRecord);
  // Makes sure the text really was cut. It also keeps the subtraction of one more character below
  // from wrapping around, since sizes are unsigned.
  ASSERT_LT(tail.size(), full.size());
  EXPECT_EQ(full.substr(full.size() - tail.size()), tail);  // ends with the caret
  EXPECT_LT(measure->Measure(tail.c_str()), kFieldWidth);
  // One more character at the front would reach the field's width, so the tail shown is the
  // longest that fits, not just one that fits.
  EXPECT_GE(measure->Measure(full.substr(full.size() - tail.size() - 1).c_str()), kFieldWidth);

  // Enter removes the caret, which took up width of its own, so the tail is chosen again and must
  // be the longest for the bare text.
  HostChar(kEnter, 0);
  const std::string after = Shown(kRecord);
  EXPECT_EQ(typed.substr(typed.size() - after.size()), after);
  EXPECT_LT(measure->Measure(after.c_str()), kFieldWidth);
  EXPECT_GE(measure->Measure(typed.substr(typed.size() - after.size() - 1).c_str()), kFieldWidth);
  EXPECT_EQ(Text(), typed);
}

TEST_F(EditTest, FieldWithoutWidthShowsTheEmptyTailInsteadOfLooping) {
  // The shown tail must be narrower than the field, but even the empty string measures 0, which is
  // not below 0 or -5. Shortening therefore has to stop at the empty string; the stored text is
  // still kept whole.
  for (int width : {0, -5}) {
    const int field = EditAdd(0, 0, width);
    EditSetFocus(field, 1);
    Type("abc");
    char out[100];
    EditGetText(field, out);
    EXPECT_STREQ(out, "abc");
    const int record = 2 * field;  // each field makes its label and then its text record
    EXPECT_EQ(Shown(record), "");
    EditSetFocus(field, 0);
  }
}

TEST_F(EditTest, CharactersReachAHiddenFocusedField) {
  EditSetFocus(field_, 1);
  // Hiding the field does not take its focus away, which is why the typed characters still arrive.
  EditSetVisible(field_, 0);
  Type("ok");
  EXPECT_EQ(Text(), "ok");
  EXPECT_FALSE(RecordVisible(kRecord));
  // Hidden, the touch area takes no touches.
  EditSetFocus(field_, 0);
  Tap(150, 110);
  // Had the tap focused the hidden field, the record would end in a caret: "ok|".
  EXPECT_EQ(Shown(kRecord), "ok");
}

TEST_F(EditTest, VisibleShowsTheLabelOnlyForAnEmptyField) {
  EditSetFocus(field_, 1);  // string is only the caret
  EditSetVisible(field_, 0);
  EXPECT_FALSE(RecordVisible(kLabel));
  EditSetVisible(field_, 1);
  EXPECT_TRUE(RecordVisible(kLabel));
  EXPECT_TRUE(RecordVisible(kRecord));
  Type("x");
  EditSetVisible(field_, 1);
  EXPECT_FALSE(RecordVisible(kLabel));
  EditSetFocus(field_, 0);
  // Setting an empty text shows the label by itself, so the hidden label checked below is the work
  // of EditSetVisible with 2.
  EditSetText(field_, "");
  EditSetVisible(field_, 2);  // only exactly 1 shows the label
  EXPECT_FALSE(RecordVisible(kLabel));
}

TEST_F(EditTest, GetTextDropsOneTrailingBar) {
  EditSetFocus(field_, 1);
  // The stored string is now "a||", the typed bar followed by the caret. Losing the focus removes
  // the caret and leaves "a|"; EditGetText then takes the remaining bar for a caret and gives "a".
  Type("a|");
  EditSetFocus(field_, 0);
  EXPECT_EQ(Shown(kRecord), "a|");
  EXPECT_EQ(Text(), "a");
  char small[100] = "keep";
  EditGetText(2, small);
  EXPECT_STREQ(small, "keep");
}

TEST_F(EditTest, SetTextShowsOrHidesTheLabel) {
  EditSetText(field_, "Name");
  EXPECT_FALSE(RecordVisible(kLabel));
  EXPECT_EQ(Shown(kRecord), "Name");
  EditSetText(field_, "");
  EXPECT_TRUE(RecordVisible(kLabel));
  EXPECT_EQ(Shown(kRecord), "");
}

// The callback takes no arguments, so the field it has to change is handed over here.
int g_emptyingField = 0;
int EmptyAndRelabel() {
  EditSetText(g_emptyingField, "");
  EditSetLabel(g_emptyingField, "Name too long");
  return 0;
}

TEST_F(EditTest, CallbackThatEmptiesTheFieldLeavesItEmptyWithTheNewLabel) {
  g_emptyingField = field_;
  EditSetCallback(EmptyAndRelabel);
  Tap(150, 110);
  Type("Somebody");
  HostChar(kEnter, 0);
  // The callback's changes must outlast the end of the entry: writing the entered text back
  // afterwards would bring "Somebody" back, and a leftover caret would show as "|".
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Shown(kRecord), "");
  EXPECT_EQ(Shown(kLabel), "Name too long");
  EXPECT_TRUE(RecordVisible(kLabel));
  EditSetCallback(nullptr);
  Tap(150, 110);
  HostChar(kEnter, 0);  // no callback: the entry just ends
  EXPECT_EQ(Shown(kRecord), "");
}

TEST_F(EditTest, SetTextOnTheFocusedFieldKeepsTheCaretLast) {
  EditSetFocus(field_, 1);
  Type("ab");
  // The new text replaces "ab" and the caret is put behind it again, so the next Backspace removes
  // "z" and not the caret.
  EditSetText(field_, "xyz");
  EXPECT_EQ(Shown(kRecord), "xyz|");
  HostChar(kBackspace, 0);
  EXPECT_EQ(Shown(kRecord), "xy|");
  HostChar(kEnter, 0);
  EXPECT_EQ(g_seen, "xy");
  EXPECT_EQ(Text(), "xy");
}

TEST_F(EditTest, FocusMovesBetweenFieldsWithOneCaret) {
  const int other = EditAdd(10, 200, 100);
  EditSetFocus(field_, 1);
  EditSetFocus(field_, 1);  // again: still one caret
  EXPECT_EQ(Shown(kRecord), "|");
  Type("a");
  // Moving the focus takes the caret off the first field, so its record reads "a" and not "a|".
  EditSetFocus(other, 1);
  EXPECT_EQ(Shown(kRecord), "a");
  Type("b");
  char out[100];
  EditGetText(other, out);
  EXPECT_STREQ(out, "b");
  // The focus belongs to the other field, so taking it from this one must leave the other alone:
  // "c" still lands there and makes "bc".
  EditSetFocus(field_, 0);  // not focused: nothing happens
  Type("c");
  EditGetText(other, out);
  EXPECT_STREQ(out, "bc");
}

TEST_F(EditTest, BadHandlesAndFullTable) {
  // Only handle 1 exists here: 2 is the first one not yet given out, and 99 is the highest the
  // table can ever give.
  for (int bad : {0, 2, -1, 99}) {
    testapp::ClearRecords();
    char out[100] = "keep";
    EXPECT_EQ(EditSetText(bad, "x"), 0);
    EXPECT_EQ(EditSetLabel(bad, "x"), 0);
    EXPECT_EQ(EditGetText(bad, out), 0);
    EXPECT_EQ(EditSetxy(bad, 1, 1), 0);
    EXPECT_EQ(EditGetx(bad), 0);
    EXPECT_EQ(EditGety(bad), 0);
    EXPECT_EQ(EditSetVisible(bad, 1), 0);
    EXPECT_EQ(EditSetFocus(bad, 1), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(testapp::AllDiagnostics(),
              "EditSetText - edit does not exist\n"
              "EditSetLabel - edit does not exist\n"
              "EditGetText - edit does not exist\n"
              "EditSetxy - edit does not exist\n"
              "EditGetx - edit does not exist\n"
              "EditGety - edit does not exist\n"
              "EditSetVisible - edit does not exist\n"
              "EditSetFocus - edit does not exist\n")
        << bad;
  }
  EditSetxy(field_, 7, 8);
  EXPECT_EQ(EditGetx(field_), 7);
  EXPECT_EQ(EditGety(field_), 8);
  // The fixture's field holds handle 1, so 98 more fill the table up to 99 and the next one is
  // refused with 0.
  for (int i = 2; i <= 99; ++i) ASSERT_EQ(EditAdd(0, 0, 10), i);
  testapp::ClearRecords();
  EXPECT_EQ(EditAdd(0, 0, 10), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "EditAdd - Maximum number of texts exceeded\n");
}

TEST_F(EditTest, LongStringsAreCutToNinetyNine) {
  const std::string long_text(120, 'w');
  // Text set by the app is not held to the 95 characters of typing. It is cut to 99, which with
  // the ending zero fills 100 bytes.
  EditSetText(field_, long_text.c_str());
  EXPECT_EQ(Text(), std::string(99, 'w'));
  EXPECT_EQ(testapp::AllDiagnostics(),
            "StrCopy - string len greater than 100, chopped: " + std::string(99, 'w') + "\n");
}

}  // namespace
