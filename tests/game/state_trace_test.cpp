// A long seeded game compared frame by frame with a recorded trace: the state's keys (those the
// trace was recorded with; keys added since are left out), the screen at intervals and the score
// files, each as a digest. A reshaping of the game's code must leave every one of them unchanged.
// CAKELINE_TRACE_RECORD=1 writes the trace anew from the code as it is; CAKELINE_TRACE_DUMP=FILE
// writes every frame's compared state as a line of JSON, to find what differs.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "menu_fixture.h"
#include "play_fixture.h"
#include "tessaril_host.h"

namespace gametest {
namespace {

using nlohmann::json;

constexpr unsigned kSeed = 99;
constexpr int kFrames = 9000;
constexpr int kScreenEvery = 25;      // frames between screen digests
constexpr int kDocumentsEvery = 250;  // frames between score-file digests
const std::string kTracePath = std::string(CAKELINE_TEST_DATA_DIR) + "/long_play.trace";

constexpr Point kLever{77, 201};
constexpr Point kPause{84, 307};
constexpr Point kRoundMenu{113, 307};
constexpr Point kResume{170, 190};
constexpr Point kQuit{380, 20};
constexpr Point kContinue{280, 270};
constexpr Point kResult{405, 50};
constexpr Point kGameOverOk{260, 258};
constexpr Point kNameOk{390, 210};
constexpr Point kWarningOk{185, 208};
constexpr Point kNameField{120, 114};
constexpr int kEnter = 13;

std::uint64_t Digest(const unsigned char* bytes, std::size_t size,
                     std::uint64_t hash = 14695981039346656037ULL) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ULL;
  }
  return hash;
}
std::uint64_t Digest(const std::string& text) {
  return Digest(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}
std::string Hex(std::uint64_t value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

// The shape of a state: an object's keys with the shapes of their values, an array's elements
// merged into one shape, null for a number or a text.
void MergeShape(json& shape, const json& value) {
  if (value.is_object()) {
    if (!shape.is_object()) shape = json::object();
    for (const auto& [key, item] : value.items()) MergeShape(shape[key], item);
  } else if (value.is_array()) {
    if (!shape.is_array()) shape = json::array({nullptr});
    for (const json& item : value) MergeShape(shape[0], item);
  }
}

// The value cut down to the shape: keys the shape does not know are dropped; a key it knows that
// the value lacks stands as "missing", so that its loss shows.
json Restrict(const json& value, const json& shape) {
  if (shape.is_object() && value.is_object()) {
    json out = json::object();
    for (const auto& [key, inner] : shape.items()) {
      out[key] = value.contains(key) ? Restrict(value[key], inner) : json("missing");
    }
    return out;
  }
  if (shape.is_array() && value.is_array()) {
    json out = json::array();
    for (const json& item : value) out.push_back(Restrict(item, shape[0]));
    return out;
  }
  return value;
}

// A player that sees only the snapshot (the screen, its phase, a few flags, the cakes and the
// front order) and draws every choice from the seeded generator's raw output, so that the same
// game plays the same way on every machine. The seed is one whose game reaches the second level,
// bombs and bananas, the level result, a new high score and the name warning.
class TracePlayer {
 public:
  explicit TracePlayer(unsigned seed) : random_(seed) {}

  void Act(const json& s) {
    if (Roll(100) < 1) Tap(static_cast<int>(Roll(480)), static_cast<int>(Roll(320)));
    if (Roll(1000) < 3) HostChar(0x20 + static_cast<int>(Roll(0x5f)), 0);
    const std::string screen = s["screen"];
    const int phase = s["phase"];
    if (screen == "Round") return Round(s);
    if (screen == "NameEntry" && phase == 0) return NameEntry();
    if (Roll(100) >= 8) return;  // the menus wait a little between presses
    if (screen == "MainMenu")
      return Pick({{kNew, 6}, {kHighs, 2}, {kOptions, 2}, {kAbout, 1}, {kHelp, 2}});
    if (screen == "Options") {
      return Pick({{kBack, 3}, {kSound, 1}, {kLivesDown, 1}, {kLivesUp, 2}, {kVolumeDown, 1}});
    }
    if (screen == "About") return Pick({{kBack, 1}});
    if (screen == "HighScores") return Pick({{kBack, 2}, {kGlobal, 1}, {kLocal, 1}});
    if (screen == "Help") return Pick({{kHelpNext, 2}, {kHelpPrev, 1}, {kHelpQuit, 1}});
    if (screen == "Ready") return Pick({{kStart, 4}, {kReadyBack, 1}});
    if (screen == "RoundMenu") return Pick({{kResume, 8}, {kQuit, 1}});
    if (screen == "LevelResult") return Pick({{kResult, 1}});
    if (screen == "GameOver") return Pick({{kGameOverOk, 1}});
    if (screen == "NameEntry") return Pick({{kNameOk, 1}, {kWarningOk, 1}});
  }

 private:
  struct Weighted {
    Point point;
    unsigned weight;
  };

  unsigned Roll(unsigned n) { return static_cast<unsigned>(random_() % n); }

  // A press and a release at a point of the application screen.
  static void Tap(int x, int y) {
    HostMouse(1, x + kScreenLeft, y + kScreenTop);
    HostMouse(3, x + kScreenLeft, y + kScreenTop);
  }

  void Pick(std::initializer_list<Weighted> choices) {
    unsigned total = 0;
    for (const Weighted& c : choices) total += c.weight;
    unsigned pick = Roll(total);
    for (const Weighted& c : choices) {
      if (pick < c.weight) return Tap(c.point.x, c.point.y);
      pick -= c.weight;
    }
  }

  // Taps the dispenser button of a kind (1..4) on dispenser 0 (bases), 1 (creams) or 2 (toppings).
  static void Dispense(int dispenser, int kind) {
    const int cell = kind - 1;
    Tap(107 + 120 * dispenser + 50 * (cell % 2), 58 + 50 * (cell / 2));
  }

  // Mostly plays well: one cake at a time, of the front order's base, its cream and topping
  // pressed as the cake comes up to each dispenser; now and then a wrong press, the lever, pause
  // or the menu.
  void Round(const json& s) {
    if (s["roundOver"] == 1) {
      if (Roll(100) < 4) Tap(kContinue.x, kContinue.y);
      return;
    }
    if (s["frozen"] == 1 && s["phase"] == 0) {  // paused: a touch anywhere goes on
      if (Roll(100) < 5) Tap(static_cast<int>(Roll(480)), static_cast<int>(Roll(320)));
      return;
    }
    const json& orders = s["orders"];
    const json front = orders.empty() ? json::array({1, 1, 1}) : orders[0];
    const unsigned roll = Roll(1000);
    if (roll < 40 && s["cakesActive"] == 0) Dispense(0, front[0]);
    if (roll >= 25 && roll < 28) Dispense(static_cast<int>(Roll(3)), 1 + static_cast<int>(Roll(4)));
    if (roll >= 31 && roll < 34) Tap(kLever.x, kLever.y);
    if (roll >= 34 && roll < 36) Tap(kPause.x, kPause.y);
    if (roll >= 36 && roll < 38) Tap(kRoundMenu.x, kRoundMenu.y);
    for (const json& cake : s["cakes"]) {
      if (cake["active"] != 1) continue;
      const int x = cake["x"];
      if (x >= 196 && x <= 214 && Roll(100) < 30) Dispense(1, front[1]);
      if (x >= 300 && x <= 340 && Roll(100) < 8) Dispense(2, front[2]);
    }
  }

  void NameEntry() {
    if (Roll(100) >= 6) return;
    const unsigned roll = Roll(10);
    if (roll < 5) {
      Tap(kNameField.x, kNameField.y);
      const unsigned length = Roll(10) < 8 ? Roll(9) : 9 + Roll(10);
      for (unsigned n = 0; n < length; ++n) HostChar('a' + static_cast<int>(Roll(26)), 0);
      if (Roll(10) < 8) HostChar(kEnter, 0);
    } else if (roll < 8) {
      Tap(kNameOk.x, kNameOk.y);
    } else {
      Tap(kWarningOk.x, kWarningOk.y);
    }
  }

  std::mt19937 random_;
};

class StateTraceTest : public GameFixture {
 protected:
  std::string DocumentsDigest() const {
    std::string line;
    for (const char* name : {"Scores.dat", "MyScore.dat"}) {
      const std::vector<unsigned char> bytes = ReadDocument(name);
      line += " " + Hex(Digest(bytes.data(), bytes.size()));
    }
    return line;
  }

  static std::string ScreenDigest() {
    int w = 0, h = 0, stride = 0;
    const unsigned char* pixels = HostScreen(&w, &h, &stride);
    std::uint64_t hash = Digest(nullptr, 0);
    for (int row = 0; row < h; ++row) {
      hash = Digest(pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride),
                    static_cast<std::size_t>(w) * 3, hash);
    }
    return Hex(hash);
  }
};

// A trace line without its screen digest (" S " and the digest).
std::string WithoutScreen(const std::string& line) {
  const std::size_t at = line.find(" S ");
  if (at == std::string::npos) return line;
  const std::size_t end = line.find(' ', at + 3);
  return line.substr(0, at) + (end == std::string::npos ? "" : line.substr(end));
}

TEST_F(StateTraceTest, LongPlayMatchesTheRecordedTrace) {
  const bool record = std::getenv("CAKELINE_TRACE_RECORD") != nullptr;
  const char* dumpPath = std::getenv("CAKELINE_TRACE_DUMP");
  std::ofstream dump;
  if (dumpPath != nullptr) dump.open(dumpPath);

  json shape;
  std::vector<std::string> expected;
  if (!record) {
    std::ifstream in(kTracePath);
    ASSERT_TRUE(in) << "no trace at " << kTracePath;
    std::string line;
    std::getline(in, line);
    shape = json::parse(line);
    while (std::getline(in, line)) expected.push_back(line);
  }

  Start();
  TracePlayer player(kSeed);
  std::vector<std::string> lines;
  std::vector<std::string> screens;
  for (int frame = 1; frame <= kFrames; ++frame) {
    HostRunFrames(1);
    const json state = json::parse(HostStateJson());
    if (record) MergeShape(shape, state);
    const std::string compared = record ? state.dump() : Restrict(state, shape).dump();
    if (dump.is_open()) dump << frame << ' ' << compared << '\n';
    std::string line = "F " + std::to_string(frame) + " " + Hex(Digest(compared));
    if (frame % kScreenEvery == 0) line += " S " + ScreenDigest();
    if (frame % kDocumentsEvery == 0) line += " D" + DocumentsDigest();
    lines.push_back(line);
    screens.push_back(state["screen"]);
    player.Act(state);
  }

  if (record) {
    std::ofstream out(kTracePath);
    out << shape.dump() << '\n';
    for (const std::string& line : lines) out << line << '\n';
    GTEST_SKIP() << "trace written to " << kTracePath;
  }
  ASSERT_EQ(lines.size(), expected.size());
  // A platform whose native fonts render glyphs their own way (GDI on Windows) compares the
  // states and the score files alone: its screens differ where text is drawn.
  const bool withScreens = std::getenv("CAKELINE_TRACE_WITHOUT_SCREENS") == nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string got = withScreens ? lines[i] : WithoutScreen(lines[i]);
    const std::string want = withScreens ? expected[i] : WithoutScreen(expected[i]);
    ASSERT_EQ(got, want) << "the first difference, on screen " << screens[i];
  }
}

}  // namespace
}  // namespace gametest
