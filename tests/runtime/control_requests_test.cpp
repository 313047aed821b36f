// Control requests answered in-process on a headless runtime: the skin's controls, the held
// tilt, the clock and the state; and the flat JSON reader the requests are read with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/device.h"
#include "support/headless_fixture.h"
#include "tessaril.h"
#include "tessaril_host.h"
#include "tools/control_requests.h"
#include "tools/json_reader.h"

namespace {

// Sends request lines to the control code and compares its replies and effects on a headless
// runtime, without any connection in between. Each request goes through Ask, which expects an
// answer at once; the frame number in a reply shows how far the clock has run. The FlatJsonTest
// cases need no runtime: they feed text to the JSON reader and check the fields, the error
// messages and the quoting used for strings.
constexpr int kAllowBoth = 3;
constexpr int kTenPixelReading = 199;  // a ten-pixel tilt, as the accelerometer reads it

class ControlRequestsTest : public testapp::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    // Comes after the fixture's own set-up and before each test, so a tilt or pause left by one
    // test does not reach the next.
    tessaril::ResetControlRequests(true);
  }
  // The answer to one request line, which must not wait.
  std::string Ask(const std::string& line) {
    // A new pending record for each call: no request here may leave work for a later one.
    tessaril::ControlPending pending;
    std::string reply;
    EXPECT_TRUE(tessaril::AnswerRequest(line, &pending, &reply)) << line;
    return reply;
  }
  std::string TiltAt(int dx, int dy) {
    // The offsets count from the pad's centre, which is read at each call because the geometry
    // depends on how the device is turned.
    const tessaril::DeviceGeometry& g = tessaril::CurrentGeometry();
    return Ask("{\"do\":\"tilt\",\"x\":" + std::to_string(g.padX + dx) +
               ",\"y\":" + std::to_string(g.padY + dy) + "}");
  }
};

TEST_F(ControlRequestsTest, RotateTurnsTheDeviceWhereTheAppAllowsIt) {
  Start([] { AutoRotateInit(kAllowBoth, nullptr); });
  // The starting orientation is remembered, not assumed; two turns must lead back to it.
  const bool first = tessaril::IsLandscape();
  EXPECT_EQ(Ask(R"({"do":"rotate"})"), R"({"ok":true,"frame":0})");
  EXPECT_NE(tessaril::IsLandscape(), first);
  HostRunFrames(2);
  EXPECT_EQ(Ask(R"({"do":"rotate"})"), R"({"ok":true,"frame":2})");
  EXPECT_EQ(tessaril::IsLandscape(), first);
}

TEST_F(ControlRequestsTest, ATiltIsHeldUntilLetGo) {
  Start([] { LandscapeSet(); });
  EXPECT_EQ(TiltAt(10, 0), R"({"ok":true,"frame":0})");
  EXPECT_EQ(AccelGetx(), kTenPixelReading);
  EXPECT_EQ(AccelGety(), 0);
  HostRunFrames(3);
  EXPECT_EQ(AccelGetx(), kTenPixelReading) << "the pad stays held across frames";
  // The new tilt replaces the one held and is not added to it, so the x reading returns to 0.
  EXPECT_EQ(TiltAt(0, 10), R"({"ok":true,"frame":3})");
  EXPECT_EQ(AccelGetx(), 0);
  EXPECT_EQ(AccelGety(), kTenPixelReading);
  // A tilt request without x and y lets go of the pad.
  EXPECT_EQ(Ask(R"({"do":"tilt"})"), R"({"ok":true,"frame":3})");
  EXPECT_EQ(AccelGetx(), 0);
  EXPECT_EQ(AccelGety(), 0);
  EXPECT_EQ(Ask(R"({"do":"tilt"})"), R"({"ok":true,"frame":3})") << "letting go twice is fine";
}

TEST_F(ControlRequestsTest, HomeTakesTheExitPath) {
  Start([] { LandscapeSet(); });
  HostRunFrames(4);
  EXPECT_EQ(Ask(R"({"do":"home"})"), R"({"ok":true,"frame":4})");
  EXPECT_EQ(testapp::ExitCalls(), 1);
  EXPECT_EQ(HostRunning(), 0);
  // The custom raw string delimiter is needed because the message contains a bracket followed by a
  // quote, which would end a plain raw string early.
  EXPECT_EQ(Ask(R"({"do":"frame"})"), R"j({"ok":false,"error":"the app has ended (at frame 4)"})j");
}

TEST_F(ControlRequestsTest, HeadlessTheClockRunsOnlyOnStep) {
  Start();
  EXPECT_EQ(Ask(R"({"do":"pause"})"), R"({"ok":true,"frame":0,"paused":true})");
  EXPECT_EQ(Ask(R"({"do":"step","frames":7})"), R"({"ok":true,"frame":7})");
  // Without a count, step runs one frame, from 7 to 8.
  EXPECT_EQ(Ask(R"({"do":"step"})"), R"({"ok":true,"frame":8})");
  EXPECT_EQ(Ask(R"({"do":"resume"})"), R"({"ok":true,"frame":8,"paused":false})");
  // Frame 8 has been reached already, so even a timeout of 0 gets its answer at once.
  EXPECT_EQ(Ask(R"({"do":"wait","frame":8,"timeout_ms":0})"), R"({"ok":true,"frame":8})");
}

TEST_F(ControlRequestsTest, TheStateIsOneLine) {
  Start();
  // Replies take one line, so each line break character becomes a space: the CR LF and two spaces
  // before "b" turn into four spaces.
  HostSetStateProvider([] { return "{\n  \"a\": \"x\",\r\n  \"b\": [1, 2]\n}"; });
  EXPECT_EQ(Ask(R"({"do":"state"})"),
            R"({"ok":true,"frame":0,"state":{   "a": "x",    "b": [1, 2] }})");
  // Without a provider the state is an empty object, so the reply is still valid JSON.
  HostSetStateProvider(nullptr);
  EXPECT_EQ(Ask(R"({"do":"state"})"), R"({"ok":true,"frame":0,"state":{}})");
}

TEST_F(ControlRequestsTest, InputWaitingInAJournalIsNotOvertaken) {
  Start();
  // The journal holds a tap for frame 5. A tap asked for now, at frame 0, would come before it, so
  // it is refused and the reply names the first frame that is still open.
  ASSERT_EQ(HostAddJournal("5 tap 200 200"), 1);
  EXPECT_EQ(Ask(R"({"do":"tap","x":1,"y":1})"),
            R"j({"ok":false,"error":"journal text, line 1: frame 0 is over )j"
            R"j((events can be added from frame 5 on)"})j");
}

// ---- The JSON reader ----

struct GoodJson {
  // An object with one field, and what reading it must give. The members that do not belong to its
  // kind are compared too, so the reader has to leave them empty, zero or false.
  const char* text;
  const char* name;
  tessaril::JsonKind kind;
  std::string string;
  double number;
  bool flag;
};

TEST(FlatJsonTest, ReadsEveryKindOfValue) {
  using K = tessaril::JsonKind;
  // Escapes beyond ASCII must come out as UTF-8. The pair d83d, de00 joins into one code point,
  // 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, and so into four bytes, not two groups of three.
  const std::vector<GoodJson> cases = {
      {R"( {"s" : "a\"b\\c\/d\n\t"} )", "s", K::kString, "a\"b\\c/d\n\t", 0, false},
      {R"({"s":"\b\f\r"})", "s", K::kString, "\b\f\r", 0, false},
      {R"({"s":"\u00e9\u20ac"})", "s", K::kString, "\xC3\xA9\xE2\x82\xAC", 0, false},
      {R"({"s":"\ud83d\ude00"})", "s", K::kString, "\xF0\x9F\x98\x80", 0, false},
      {R"({"n":-0})", "n", K::kNumber, "", 0, false},
      {R"({"n":25e-1})", "n", K::kNumber, "", 2.5, false},
      {R"({"n":-1.5E+3})", "n", K::kNumber, "", -1500, false},
      {R"({"b":true})", "b", K::kBool, "", 0, true},
      {R"({"b":false})", "b", K::kBool, "", 0, false},
      {R"({"z":null})", "z", K::kNull, "", 0, false},
  };
  for (const GoodJson& c : cases) {
    std::vector<tessaril::JsonField> fields;
    std::string error;
    ASSERT_TRUE(tessaril::ReadFlatJsonObject(c.text, &fields, &error)) << c.text << ": " << error;
    ASSERT_EQ(fields.size(), 1u) << c.text;
    EXPECT_EQ(fields[0].name, c.name);
    EXPECT_EQ(fields[0].value.kind, c.kind) << c.text;
    EXPECT_EQ(fields[0].value.text, c.string) << c.text;
    EXPECT_EQ(fields[0].value.number, c.number) << c.text;
    EXPECT_EQ(fields[0].value.flag, c.flag) << c.text;
  }
}

TEST(FlatJsonTest, SaysWhatIsWrongAndWhere) {
  // Positions count bytes from 1 and may lie one past the end: the unclosed string is 7 bytes long
  // and fails at byte 8. A number out of range is reported where it starts, a lone surrogate just
  // after its escape.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"", "expected '{' at byte 1"},
      {"{", "expected a field name in quotes at byte 2"},
      {R"({"a":1,})", "expected a field name in quotes at byte 8"},
      {R"({"a" 1})", "expected ':' at byte 6"},
      {R"({"a":})", "expected a value at byte 6"},
      {R"({"a":tru})", "expected a value at byte 6"},
      {R"({"a":1.})", "expected digits after '.' at byte 8"},
      {R"({"a":1e})", "expected digits in the exponent at byte 8"},
      {R"({"a":1e999})", "the number is out of range at byte 6"},
      {R"({"a":"x)", "the string does not end at byte 8"},
      {"{\"a\":\"x\ty\"}", "a control character in a string at byte 8"},
      {R"({"a":"\x"})", "an unknown escape at byte 8"},
      {R"({"a":"\)", "an unknown escape at byte 8"},
      {R"({"a":"\u12"})", "expected four hex digits after \\u at byte 11"},
      {R"({"a":"\udc00"})", "a lone low surrogate at byte 13"},
      {R"({"a":"\ud800x"})", "a high surrogate without its low one at byte 13"},
      {R"({"a":1}{)", "unexpected text after the object at byte 8"},
  };
  for (const auto& [text, message] : cases) {
    std::vector<tessaril::JsonField> fields;
    std::string error;
    EXPECT_FALSE(tessaril::ReadFlatJsonObject(text, &fields, &error)) << text;
    EXPECT_EQ(error, message) << text;
    // Holds even when a field was read before the error, as in the case with the trailing comma.
    EXPECT_TRUE(fields.empty()) << text;
  }
}

TEST(FlatJsonTest, QuotesWhatItReads) {
  const std::string text = "say \"hi\"\\\n\x01 \xC3\xA9";
  EXPECT_EQ(tessaril::JsonQuote(text), "\"say \\\"hi\\\"\\\\\\u000a\\u0001 \xC3\xA9\"");
  std::vector<tessaril::JsonField> fields;
  std::string error;
  ASSERT_TRUE(
      tessaril::ReadFlatJsonObject("{\"t\":" + tessaril::JsonQuote(text) + "}", &fields, &error));
  EXPECT_EQ(fields[0].value.text, text);
}

}  // namespace
