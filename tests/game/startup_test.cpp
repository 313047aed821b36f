// The game starts on the real assets: what AppStart leaves on the screen, its state, and the
// first-run copies of the score files.
#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "game_state.h"
#include "tessaril.h"

namespace gametest {
namespace {

using StartupTest = GameFixture;

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StartupTest, StateIsReportedUnderTheGameNames) {
  Start();
  const nlohmann::json state = State();
  EXPECT_EQ(state["screen"], "MainMenu");
  EXPECT_EQ(state["phase"], 1);
  EXPECT_EQ(state["menuBusy"], 0);
  EXPECT_EQ(state["frozen"], 0);
  EXPECT_EQ(state["soundOn"], 1);
  EXPECT_EQ(state["volume"], 100);
  EXPECT_EQ(state["livesOption"], 3);
  EXPECT_EQ(state["lives"], 5);
  EXPECT_EQ(state["level"], 1);
  EXPECT_EQ(state["helpPage"], 1);
  EXPECT_EQ(state["highScores"].size(), 7u);
  EXPECT_TRUE(Diagnostics().empty()) << Diagnostics().front();
  EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(StartupTest, OnlyTheBackgroundIsVisibleAfterStart) {
  Start();
  // A frame that does no screen work shows exactly what AppStart left visible.
  cakeline::g_game.menu.screen = cakeline::Screen::LevelResult;
  cakeline::g_game.menu.frozen = 1;
  Frames(1);
  const int menu = ImageAdd("Images/Menu.png");  // the picture already loaded
  ASSERT_EQ(menu, cakeline::g_game.objects.menuImage);
  const unsigned char* bits = ImageGetBits(menu);
  ASSERT_NE(bits, nullptr);
  const int width = ImageGetWidth(menu);
  int differing = 0;
  for (int y = 0; y < ImageGetHeight(menu); ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = bits + (y * width + x) * 3;
      if (Pixel(x, y) != (p[2] << 16 | p[1] << 8 | p[0])) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(StartupTest, FirstRunCopiesTheScoreFilesAndLaterRunsLeaveThem) {
  Start();
  const std::vector<unsigned char> scores = ReadDocument("Scores.dat");
  EXPECT_EQ(scores.size(), 196u);
  EXPECT_EQ(scores, ReadFile(std::string(TESSARIL_ASSETS_DIR) + "/Scores.dat"));
  std::vector<unsigned char> best(32, 0);
  best[4] = 1;
  EXPECT_EQ(ReadDocument("MyScore.dat"), best);

  // The files as a played game would leave them: the next start must not touch them.
  const std::vector<unsigned char> played(196, 0x5a);
  const std::vector<unsigned char> playedBest(32, 0x21);
  std::ofstream(Document("Scores.dat"), std::ios::binary)
      .write(reinterpret_cast<const char*>(played.data()), 196);
  std::ofstream(Document("MyScore.dat"), std::ios::binary)
      .write(reinterpret_cast<const char*>(playedBest.data()), 32);
  Restart();
  EXPECT_EQ(ReadDocument("Scores.dat"), played);
  EXPECT_EQ(ReadDocument("MyScore.dat"), playedBest);
}

TEST_F(StartupTest, UnwritableDocumentsLeaveTheGameRunning) {
  // A plain file where the documents folder should be: nothing can be created in it.
  std::ofstream(folder_ + "Documents") << "not a folder";
  Start();
  EXPECT_FALSE(std::filesystem::is_directory(folder_ + "Documents"));
  Frames(2);
  EXPECT_EQ(State()["screen"], "MainMenu");
  // The table still holds the defaults read from the assets, and the high scores open.
  EXPECT_NE(State()["highScores"][6]["score"], 0);
  HostMouse(1, 355 + kScreenLeft, 128 + kScreenTop);
  HostMouse(3, 355 + kScreenLeft, 128 + kScreenTop);
  Frames(8);
  EXPECT_EQ(State()["screen"], "HighScores");
  EXPECT_EQ(State()["phase"], 0);
  EXPECT_TRUE(HostRunning());
}

}  // namespace
}  // namespace gametest
