// The high-score test at the end of a game, the name entry with its warning, and both score files
// byte for byte, across restarts and with damaged files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "play_fixture.h"
#include "tessaril.h"

namespace gametest {
namespace {

using Bytes = std::vector<unsigned char>;
using cakeline::Screen;

struct Entry {
  std::int32_t score;
  std::string name;
  std::int32_t level;
  std::int32_t coins;
  unsigned char padding;
};

void PutInt(Bytes& out, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(bits >> (8 * i));
}

Bytes TableBytes(const std::vector<Entry>& entries) {
  Bytes out(196, 0);
  for (std::size_t r = 0; r < entries.size(); ++r) {
    const std::size_t at = 28 * r;
    PutInt(out, at, entries[r].score);
    std::copy(entries[r].name.begin(), entries[r].name.end(), out.begin() + at + 4);
    out[at + 19] = entries[r].padding;
    PutInt(out, at + 20, entries[r].level);
    PutInt(out, at + 24, entries[r].coins);
  }
  return out;
}

Bytes BestBytes(std::int32_t score, std::int32_t firstRun, const std::string& name,
                std::int32_t level, std::int32_t coins, unsigned char padding) {
  Bytes out(32, 0);
  PutInt(out, 0, score);
  PutInt(out, 4, firstRun);
  std::copy(name.begin(), name.end(), out.begin() + 8);
  out[23] = padding;
  PutInt(out, 24, level);
  PutInt(out, 28, coins);
  return out;
}

// Scores 10 to 70, each entry with a name, level, coins and padding byte of its own.
std::vector<Entry> TenToSeventy() {
  std::vector<Entry> entries;
  for (int r = 0; r < 7; ++r) {
    entries.push_back({10 * (r + 1), "P" + std::to_string(10 * (r + 1)), r + 1, 2 * r,
                       static_cast<unsigned char>(0x50 + r)});
  }
  return entries;
}

// The table after a new entry: entries up to the row move down, the row takes the new game and
// keeps its padding byte.
std::vector<Entry> WithEntry(std::vector<Entry> entries, int row, const Entry& game) {
  for (int k = 0; k < row; ++k) entries[k] = entries[k + 1];
  const unsigned char padding = entries[row].padding;
  entries[row] = game;
  entries[row].padding = padding;
  return entries;
}

class NameEntryTest : public PlayFixture {
 protected:
  void WriteDocument(const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(folder_ + "Documents");
    std::ofstream out(Document(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void Prepare(const Bytes& scores, const Bytes& best) {
    WriteDocument("Scores.dat", scores);
    WriteDocument("MyScore.dat", best);
  }

  // Plays into a round, ends the game there with the given result and presses the game-over
  // button once the panel has dropped in.
  void EndGame(int score, int level = 1, int coins = 0) {
    StartGameToPlay();
    Game().hazards.hazardsLeft = 0;
    Game().progress.score = score;
    Game().progress.level = level;
    Game().progress.coins = coins;
    Game().progress.lives = 0;
    ASSERT_TRUE(Until([] { return OnScreen(Screen::GameOver, 0); }, 20));
    TapAt(kGameOverButton);
  }

  static void WaitForNameField() {
    ASSERT_TRUE(Until([] { return OnScreen(Screen::NameEntry, 0); }, 20));
    TapAt(kNameField);  // the field takes the typing once touched
  }

  static void TypeName(const std::string& name) {
    Type(name);
    HostChar(13, 0);  // Enter runs the name check
  }

  // OK, then the panel falls out and both files are written.
  static void Accept() {
    TapAt(kNameOkButton);
    ASSERT_TRUE(Until([] { return Game().menu.screen == Screen::MainMenu; }, 20));
  }

  // A new start of the program on the same folder, with nothing kept in memory.
  void RestartFresh() {
    HostShutdown();
    Game() = cakeline::GameState{};
    Start();
    Frames(1);
  }

  void OpenHighScores() {
    TapAt(kHighsButton);
    ASSERT_TRUE(Until([] { return OnScreen(Screen::HighScores, 0); }, 20));
  }

  static std::string Text(int text) {
    char buffer[100] = {};
    TextGetText(text, buffer);
    return buffer;
  }
};

// Where a final score enters the table, and what the table then holds on disk.
TEST_F(NameEntryTest, AScoreEntersBelowTheFirstScoreNotBelowIt) {
  struct Case {
    int score;
    int row;
  };
  for (const Case c : {Case{35, 2}, Case{40, 2}, Case{75, 6}, Case{11, 0}}) {
    SCOPED_TRACE(c.score);
    const std::vector<Entry> table = TenToSeventy();
    Prepare(TableBytes(table), BestBytes(1000, 1, "Best", 9, 9, 0));
    EndGame(c.score, 3, 4);
    WaitForNameField();
    EXPECT_EQ(State()["insertRow"], c.row);
    TypeName("Ann");
    Accept();
    const Bytes expected = TableBytes(WithEntry(table, c.row, {c.score, "Ann", 3, 4, 0}));
    EXPECT_EQ(ReadDocument("Scores.dat"), expected);
    const nlohmann::json state = State();
    EXPECT_EQ(state["highScores"][c.row]["name"], "Ann");
    EXPECT_EQ(state["highScores"][c.row]["score"], c.score);
    HostShutdown();
    Game() = cakeline::GameState{};
  }
}

// A score not above the lowest entry does not enter: the panel rises out and nothing is written.
TEST_F(NameEntryTest, AScoreNotAboveTheLowestEntersNothing) {
  const Bytes scores = TableBytes(TenToSeventy());
  const Bytes best = BestBytes(5, 1, "", 0, 0, 0);
  Prepare(scores, best);
  EndGame(10);
  Frames(1);
  EXPECT_EQ(State()["screen"], "GameOver");
  EXPECT_EQ(State()["phase"], 4);
  Frames(11);  // 13 frames in all from the top of the screen
  EXPECT_EQ(State()["screen"], "GameOver");
  Frames(1);
  EXPECT_EQ(State()["screen"], "MainMenu");
  EXPECT_EQ(State()["menuMusicStarted"], 0);
  Frames(1);
  EXPECT_EQ(State()["menuMusicStarted"], 1);
  EXPECT_EQ(ReadDocument("Scores.dat"), scores);
  EXPECT_EQ(ReadDocument("MyScore.dat"), best);  // 10 beats 5, but the game is not in the table
}

// The personal best changes only for a game that entered the table and beat it.
TEST_F(NameEntryTest, ThePersonalBestIsKeptOnlyWhenBeaten) {
  const Bytes best = BestBytes(50, 1, "Best", 3, 4, 0x77);
  Prepare(TableBytes(TenToSeventy()), best);
  EndGame(35);
  WaitForNameField();
  TypeName("Low");
  Accept();
  EXPECT_EQ(ReadDocument("MyScore.dat"), best);

  HostShutdown();
  Game() = cakeline::GameState{};
  EndGame(60, 2, 3);
  WaitForNameField();
  TypeName("High");
  Accept();
  EXPECT_EQ(ReadDocument("MyScore.dat"), BestBytes(60, 0, "High", 2, 3, 0x77));
  const nlohmann::json best2 = State()["personalBest"];
  EXPECT_EQ(best2["score"], 60);
  EXPECT_EQ(best2["firstRun"], 0);
  EXPECT_EQ(best2["name"], "High");
}

// Fourteen characters fit the field with its zero byte; fifteen are refused; an empty name asks
// for one.
TEST_F(NameEntryTest, TheNameCheck) {
  Prepare(TableBytes(TenToSeventy()), BestBytes(0, 1, "", 0, 0, 0));
  EndGame(100);
  WaitForNameField();
  HostChar(13, 0);
  EXPECT_EQ(State()["nameLabel"], "Enter your name...");
  EXPECT_EQ(State()["playerName"], "");

  TapAt(kNameField);  // Enter ended the typing
  TypeName("ABCDEFGHIJKLMNO");
  EXPECT_EQ(State()["nameLabel"], "Rewrite a shorter name...");
  EXPECT_EQ(State()["nameText"], "");
  EXPECT_EQ(State()["playerName"], "");

  TapAt(kNameField);
  TypeName("ABCDEFGHIJKLMN");
  EXPECT_EQ(State()["nameLabel"], " ");
  EXPECT_EQ(State()["playerName"], "ABCDEFGHIJKLMN");
  Accept();
  const Bytes scores = ReadDocument("Scores.dat");
  ASSERT_EQ(scores.size(), 196u);
  EXPECT_EQ(std::string(scores.begin() + 6 * 28 + 4, scores.begin() + 6 * 28 + 18),
            "ABCDEFGHIJKLMN");
  EXPECT_EQ(scores[6 * 28 + 18], 0);
  const Bytes best = ReadDocument("MyScore.dat");
  EXPECT_EQ(std::string(best.begin() + 8, best.begin() + 22), "ABCDEFGHIJKLMN");
  EXPECT_EQ(best[22], 0);

  // The field is empty again and asks for a name when the next game ends.
  EXPECT_EQ(State()["nameText"], "");
  EXPECT_EQ(State()["nameLabel"], "Enter your name");
  EXPECT_EQ(State()["playerName"], "");
}

// OK without Enter opens the warning, which grows and shrinks frame by frame.
TEST_F(NameEntryTest, OkWithoutANameOpensTheWarning) {
  Prepare(TableBytes(TenToSeventy()), BestBytes(0, 1, "", 0, 0, 0));
  EndGame(100);
  WaitForNameField();
  Type("Bob");  // no Enter: no accepted name
  TapAt(kNameOkButton);
  EXPECT_EQ(State()["phase"], 3);
  const int growing[][2] = {{219, 109}, {249, 139}, {279, 169}, {309, 199}, {289, 179}};
  for (const auto& size : growing) {
    Frames(1);
    EXPECT_EQ(State()["warningWidth"], size[0]);
    EXPECT_EQ(State()["warningHeight"], size[1]);
  }
  EXPECT_EQ(State()["phase"], 0);
  Tap(450, 220);  // the name's OK, beside the open warning, is ignored
  Frames(1);
  EXPECT_EQ(State()["phase"], 0);
  EXPECT_EQ(State()["warningWidth"], 289);

  TapAt(kWarningOkButton);
  EXPECT_EQ(State()["phase"], 4);
  const int shrinking[][2] = {{259, 149}, {229, 119}, {199, 89}, {169, 59}, {0, 0}};
  for (const auto& size : shrinking) {
    Frames(1);
    EXPECT_EQ(State()["warningWidth"], size[0]);
    EXPECT_EQ(State()["warningHeight"], size[1]);
  }
  EXPECT_EQ(State()["phase"], 0);

  TapAt(kNameField);
  HostChar(8, 0);
  HostChar(8, 0);
  HostChar(8, 0);
  TypeName("Bob");
  Accept();
  EXPECT_EQ(State()["highScores"][6]["name"], "Bob");
}

// The menu buttons are back while the name-entry panel falls out or the game-over panel rises
// out. A press then finishes the leaving first: the entry is written, and the next game's round
// still ends, instead of inheriting the ended game's roundOver and never reaching time over.
TEST_F(NameEntryTest, AMenuPressWhileThePanelsLeaveFinishesTheEndedGame) {
  constexpr Spot kOptionsBackSpot{410, 20};
  const std::vector<Entry> table = TenToSeventy();
  Prepare(TableBytes(table), BestBytes(0, 1, "", 0, 0, 0));
  EndGame(35, 3, 4);
  WaitForNameField();
  TypeName("Ann");
  TapAt(kNameOkButton);
  Frames(2);
  ASSERT_TRUE(OnScreen(Screen::NameEntry, 6)) << "the panel is falling";
  TapAt(kOptionsButton);
  EXPECT_TRUE(OnScreen(Screen::Options, 2));
  EXPECT_EQ(ReadDocument("Scores.dat"), TableBytes(WithEntry(table, 2, {35, "Ann", 3, 4, 0})));
  EXPECT_EQ(ReadDocument("MyScore.dat"), BestBytes(35, 0, "Ann", 3, 4, 0));
  EXPECT_EQ(Game().scores.playerName[0], '\0');
  EXPECT_EQ(Game().round.roundOver, 0);

  // A game ended by time over, its score below the table: the game-over panel rises out.
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Options, 0); }, 20));
  TapAt(kOptionsBackSpot);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::MainMenu, 0); }, 20));
  TapAt(kNewButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Ready, 0); }, 20));
  TapAt(kStartButton);
  PlayUntilUnfrozen();
  Game().hazards.hazardsLeft = 0;
  EndLevel(Game().round.ordersTotal, 0);
  TapAt(kContinueButton);
  TapAt(kResultButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::GameOver, 0); }, 20));
  ASSERT_EQ(Game().round.roundOver, 1);
  TapAt(kGameOverButton);
  Frames(2);
  ASSERT_TRUE(OnScreen(Screen::GameOver, 4));
  TapAt(kNewButton);
  EXPECT_TRUE(OnScreen(Screen::Ready, 2));
  EXPECT_EQ(Game().round.roundOver, 0);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Ready, 0); }, 20));
  TapAt(kStartButton);
  PlayUntilUnfrozen();
  Game().round.timeLeft = 0;
  Frames(1);
  EXPECT_EQ(Game().round.roundOver, 1) << "time over ends the next game's round";
}

// After a restart the high-score screen reads back what the name entry wrote.
TEST_F(NameEntryTest, TheTablesReadBackAfterARestart) {
  Prepare(TableBytes(TenToSeventy()), BestBytes(0, 1, "", 0, 0, 0));
  EndGame(45, 2, 5);
  WaitForNameField();
  TypeName("Zoe");
  Accept();
  RestartFresh();
  OpenHighScores();
  const nlohmann::json table = State()["highScores"];
  EXPECT_EQ(table[3]["name"], "Zoe");
  EXPECT_EQ(table[3]["score"], 45);
  EXPECT_EQ(table[3]["level"], 2);
  EXPECT_EQ(table[3]["coins"], 5);
  EXPECT_EQ(Text(Game().objects.tableNameTexts[3]), "Zoe");
  EXPECT_EQ(Text(Game().objects.tableScoreTexts[3]), " 45");
  EXPECT_EQ(Text(Game().objects.tableNameTexts[2]), "P40");  // moved down a row
  EXPECT_EQ(Text(Game().objects.tableNameTexts[0]), "P20");
}

// Damaged score files: the game shows what it can, enters the new score, and writes a sound table.
TEST_F(NameEntryTest, DamagedScoreFilesAreSurvived) {
  std::mt19937 random(12345);
  Bytes garbage(196);
  for (auto& b : garbage) b = static_cast<unsigned char>(random());
  Bytes noZero = TableBytes(TenToSeventy());
  for (int r = 0; r < 7; ++r) std::fill_n(noZero.begin() + 28 * r + 4, 15, 'A');
  Bytes longer = TableBytes(TenToSeventy());
  longer.resize(300, 0xEE);
  Bytes shorter = TableBytes(TenToSeventy());
  shorter.resize(50);
  struct Case {
    const char* what;
    Bytes scores;
  };
  for (const Case& c : {Case{"short", shorter}, Case{"long", longer}, Case{"garbage", garbage},
                        Case{"no zero byte", noZero}}) {
    SCOPED_TRACE(c.what);
    Prepare(c.scores, Bytes(7, 0x42));
    Start();
    Frames(1);
    OpenHighScores();
    for (int r = 0; r < 7; ++r) {
      const std::string name = Text(Game().objects.tableNameTexts[r]);
      EXPECT_LE(name.size(), 15u);
      for (unsigned char ch : name) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << int(ch);
    }
    HostShutdown();
    Game() = cakeline::GameState{};

    EndGame(2000000000);
    WaitForNameField();
    TypeName("Max");
    Accept();
    const Bytes written = ReadDocument("Scores.dat");
    ASSERT_GE(written.size(), 196u);
    EXPECT_EQ(std::string(written.begin() + 6 * 28 + 4, written.begin() + 6 * 28 + 8),
              std::string("Max\0", 4));
    EXPECT_EQ(State()["highScores"][6]["score"], 2000000000);
    const Bytes best = ReadDocument("MyScore.dat");
    ASSERT_EQ(best.size(), 32u);
    EXPECT_EQ(std::string(best.begin() + 8, best.begin() + 12), std::string("Max\0", 4));
    HostShutdown();
    Game() = cakeline::GameState{};
  }
}

// A documents folder that cannot be written leaves the game playable; nothing is kept.
TEST_F(NameEntryTest, AnUnwritableDocumentsFolderLeavesTheGamePlayable) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ + "Documents") << "a file where the folder should be";
  EndGame(2000000000);
  WaitForNameField();
  TypeName("Kim");
  Accept();
  Frames(1);
  EXPECT_EQ(State()["screen"], "MainMenu");
  OpenHighScores();
  EXPECT_EQ(State()["highScores"][6]["name"], "Kim");  // kept in memory for this run only
  std::filesystem::remove(folder_ + "Documents");
}

}  // namespace
}  // namespace gametest
