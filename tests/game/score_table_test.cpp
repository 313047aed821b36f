// The score files' byte layouts, and how the table shows whatever a file holds.
#include <array>
#include <cstring>
#include <fstream>

#include "game.h"
#include "menu_fixture.h"

namespace gametest {
namespace {

using cakeline::g_game;

void PutInt(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A "Scores.dat" image: entry r has score 10 (r + 1), level r + 1, coins 100 + r, a name
// "Player r" with bytes after its zero, and padding r + 0x40.
std::array<unsigned char, 196> SampleScores() {
  std::array<unsigned char, 196> bytes{};
  for (int r = 0; r < 7; ++r) {
    unsigned char* e = bytes.data() + 28 * r;
    PutInt(e, static_cast<std::uint32_t>(10 * (r + 1)));
    std::memset(e + 4, 'x', 15);
    std::memcpy(e + 4, "Player", 6);
    e[10] = static_cast<unsigned char>('0' + r);
    e[11] = 0;
    e[19] = static_cast<unsigned char>(0x40 + r);
    PutInt(e + 20, static_cast<std::uint32_t>(r + 1));
    PutInt(e + 24, static_cast<std::uint32_t>(100 + r));
  }
  return bytes;
}

TEST(ScoreBytes, HighScoresReadAndWriteTheirByteImage) {
  const auto bytes = SampleScores();
  g_game.scores = cakeline::ScoreState{};
  cakeline::HighScoresFromBytes(bytes.data(), 196);
  const cakeline::HighScoreEntry& top = g_game.scores.highScores[6];
  EXPECT_EQ(top.score, 70);
  EXPECT_STREQ(top.name, "Player6");
  EXPECT_EQ(top.level, 7);
  EXPECT_EQ(top.coins, 106);
  EXPECT_EQ(top.padding, 0x46);
  // Bytes after the name's zero and the padding come back as they were read.
  std::array<unsigned char, 196> written{};
  cakeline::HighScoresToBytes(written.data());
  EXPECT_EQ(written, bytes);
  // Negative numbers are little-endian two's complement.
  g_game.scores.highScores[0].score = -2;
  cakeline::HighScoresToBytes(written.data());
  EXPECT_EQ(written[0], 0xfe);
  EXPECT_EQ(written[3], 0xff);
}

TEST(ScoreBytes, ShortReadKeepsWhatItDidNotReach) {
  g_game.scores = cakeline::ScoreState{};
  cakeline::HighScoresFromBytes(SampleScores().data(), 196);
  std::array<unsigned char, 196> other{};
  other.fill(0x01);
  // 30 bytes: all of entry 0 and the first two bytes of entry 1's score.
  cakeline::HighScoresFromBytes(other.data(), 30);
  EXPECT_EQ(g_game.scores.highScores[0].score, 0x01010101);
  EXPECT_EQ(g_game.scores.highScores[1].score, 0x0101);
  EXPECT_STREQ(g_game.scores.highScores[1].name, "Player1");
  EXPECT_EQ(g_game.scores.highScores[6].score, 70);
  cakeline::HighScoresFromBytes(other.data(), 0);
  cakeline::HighScoresFromBytes(other.data(), -5);
  EXPECT_EQ(g_game.scores.highScores[6].score, 70);
}

TEST(ScoreBytes, PersonalBestLayout) {
  std::array<unsigned char, 32> bytes{};
  PutInt(bytes.data(), 12345);
  PutInt(bytes.data() + 4, 1);
  std::memcpy(bytes.data() + 8, "Best", 5);
  bytes[23] = 0x7e;
  PutInt(bytes.data() + 24, 9);
  PutInt(bytes.data() + 28, 44);
  g_game.scores = cakeline::ScoreState{};
  cakeline::PersonalBestFromBytes(bytes.data(), 32);
  const cakeline::PersonalBest& b = g_game.scores.personalBest;
  EXPECT_EQ(b.bestScore, 12345);
  EXPECT_EQ(b.firstRun, 1);
  EXPECT_STREQ(b.name, "Best");
  EXPECT_EQ(b.level, 9);
  EXPECT_EQ(b.coins, 44);
  std::array<unsigned char, 32> written{};
  cakeline::PersonalBestToBytes(written.data());
  EXPECT_EQ(written, bytes);
}

using ScoreTableTest = MenuFixture;

TEST_F(ScoreTableTest, TableShowsTheFileRowByRow) {
  Start();
  const auto bytes = SampleScores();
  std::ofstream(Document("Scores.dat"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), 196);
  Frames(1);
  ASSERT_EQ(TapAndSettle(kHighs), kPanelRiseFrames);
  const cakeline::Objects& o = Objects();
  for (std::size_t r = 0; r < 7; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Text(o.tableNameTexts[r]), "Player" + std::to_string(r));
    char score[8];
    std::snprintf(score, sizeof score, "%3d", static_cast<int>(10 * (r + 1)));
    EXPECT_EQ(Text(o.tableScoreTexts[r]), score);
    EXPECT_EQ(Text(o.tableLevelTexts[r]), "  " + std::to_string(r + 1));
    EXPECT_EQ(Text(o.tableCoinsTexts[r]), std::to_string(100 + r));
  }
  // The highest score is drawn at the top.
  EXPECT_LT(TextGety(o.tableNameTexts[6]), TextGety(o.tableNameTexts[0]));
}

TEST_F(ScoreTableTest, DamagedFilesAreShownSafely) {
  Start();
  auto bytes = SampleScores();
  // Entry 6: a name without a zero byte that runs into the padding; entry 5: control and
  // high bytes.
  std::memset(bytes.data() + 28 * 6 + 4, 'N', 15);
  bytes[28 * 6 + 19] = 'Z';
  std::memcpy(bytes.data() + 28 * 5 + 4,
              "A\x01\xff"
              "B",
              5);
  std::ofstream(Document("Scores.dat"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), 196);
  Frames(1);
  ASSERT_EQ(TapAndSettle(kHighs), kPanelRiseFrames);
  const cakeline::Objects& o = Objects();
  EXPECT_EQ(Text(o.tableNameTexts[6]), std::string(15, 'N'));
  EXPECT_EQ(Text(o.tableNameTexts[5]), "A??B");

  // A file cut short: what it holds is used, the rest of the table stays as it was.
  Tap(kBack);
  Frames(9);
  std::ofstream(Document("Scores.dat"), std::ios::binary | std::ios::trunc).write("\x05\0\0\0", 4);
  ASSERT_EQ(TapAndSettle(kHighs), kPanelRiseFrames);
  EXPECT_EQ(Text(o.tableScoreTexts[0]), "  5");
  EXPECT_EQ(Text(o.tableNameTexts[0]), "Player0");
  EXPECT_EQ(Text(o.tableScoreTexts[6]), " 70");

  // A missing file leaves the table as it was.
  Tap(kBack);
  Frames(9);
  std::filesystem::remove(Document("Scores.dat"));
  ASSERT_EQ(TapAndSettle(kHighs), kPanelRiseFrames);
  EXPECT_EQ(Text(o.tableScoreTexts[0]), "  5");
  EXPECT_EQ(State()["screen"], "HighScores");
}

}  // namespace
}  // namespace gametest
