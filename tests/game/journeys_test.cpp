// Whole journeys through the game, played through taps and typed keys only.
#include <string>

#include "journey_driver.h"
#include "tessaril.h"

namespace gametest {
namespace {

using cakeline::Screen;

using JourneysTest = JourneyFixture;

// Start a game, serve three orders, fail a cake, meet a hazard, reach the end of the level, go
// through the level result to level 2 and quit to the main menu.
TEST_F(JourneysTest, ALevelToTheNextAndQuit) {
  Start();
  Frames(30);
  NewGame();
  MeetTheHazards();
  int served = 0;
  for (int tries = 0; tries < 6 && served < 3; ++tries) {
    served += ServeFrontOrder() ? 1 : 0;
  }
  ASSERT_EQ(served, 3);
  FailCakes(1);
  EXPECT_EQ(State()["failCount"], 1);
  ASSERT_TRUE(Until([] { return Game().round.roundOver == 1; }, 2000));
  const nlohmann::json end = State();
  EXPECT_EQ(end["ordersServed"], 3);
  PressButton(kContinueButton);
  Frames(1);
  EXPECT_EQ(State()["screen"], "LevelResult");
  EXPECT_EQ(State()["levelPenalty"], 4);  // 3 unserved and 1 failed cake
  PressButton(kResultButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Round, 0) && Game().menu.frozen == 0; }, 60));
  const nlohmann::json level2 = State();
  EXPECT_EQ(level2["level"], 2);
  EXPECT_EQ(level2["lives"], 5 - 1 - 3);  // the failed cake and the three unserved orders
  EXPECT_EQ(level2["coins"], 1);
  EXPECT_EQ(level2["score"], 3 * 500 + 1000);
  EXPECT_EQ(level2["ordersTotal"], 7);
  PressButton(kRoundMenuButton);
  Frames(10);
  PressButton(kQuitButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::MainMenu, 0); }, 30));
  Frames(10);
  const nlohmann::json menu = State();
  EXPECT_EQ(menu["menuMusicStarted"], 1);
  EXPECT_EQ(menu["frozen"], 1);
  SaveJournal("level_to_next_and_quit.journal",
              "A level played to its end, the level result, level 2, and the quit to the menu.");
}

// Lose a game with a score that enters the table, type a name, Enter and OK; the entry is in both
// files and on the high-score screen after a restart.
TEST_F(JourneysTest, ANewHighScoreIsKept) {
  Start();
  Frames(1);
  NewGame();
  MeetTheHazards();
  int served = 0;
  for (int tries = 0; tries < 8 && served < 4; ++tries) served += ServeFrontOrder() ? 1 : 0;
  ASSERT_EQ(served, 4);
  FailCakes(5);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::GameOver, 0); }, 30));
  EXPECT_EQ(State()["score"], 2000);
  PressButton(kGameOverButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::NameEntry, 0); }, 30));
  EXPECT_EQ(State()["insertRow"], 0);  // above 1500, below 3000
  PressButton(kNameField);
  TypeText("Journey");
  Key(13);
  PressButton(kNameOkButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::MainMenu, 0); }, 30));
  Frames(5);
  SaveJournal("new_high_score.journal",
              "A game lost with 2000 points, entered in the table as \"Journey\".");

  const std::vector<unsigned char> scores = ReadDocument("Scores.dat");
  ASSERT_EQ(scores.size(), 196u);
  EXPECT_EQ(std::string(scores.begin() + 4, scores.begin() + 12), std::string("Journey\0", 8));
  EXPECT_EQ(scores[0] | scores[1] << 8, 2000);
  // The lowest entry made room; the next one stays where it was.
  EXPECT_EQ(std::string(scores.begin() + 28 + 4, scores.begin() + 28 + 13), "Sprinkles");
  const std::vector<unsigned char> best = ReadDocument("MyScore.dat");
  ASSERT_EQ(best.size(), 32u);
  EXPECT_EQ(best[0] | best[1] << 8, 2000);
  EXPECT_EQ(best[4], 0);  // no longer the first run's record
  EXPECT_EQ(std::string(best.begin() + 8, best.begin() + 16), std::string("Journey\0", 8));

  HostShutdown();
  Game() = cakeline::GameState{};
  Start();
  Frames(1);
  PressButton(kHighsButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::HighScores, 0); }, 30));
  char text[100] = {};
  TextGetText(Game().objects.tableNameTexts[0], text);
  EXPECT_STREQ(text, "Journey");
  TextGetText(Game().objects.tableScoreTexts[0], text);
  EXPECT_STREQ(text, "2000");
}

// Pause and resume, the in-round menu's resume, and every menu panel in and out.
TEST_F(JourneysTest, PauseAndEveryPanel) {
  Start();
  Frames(1);
  const auto openAndClose = [this](Spot open, Screen screen, Spot back) {
    PressButton(open);
    ASSERT_TRUE(Until([screen] { return OnScreen(screen, 0); }, 30));
    PressButton(back);
    ASSERT_TRUE(Until([] { return OnScreen(Screen::MainMenu, 0); }, 30));
  };
  openAndClose(kHighsButton, Screen::HighScores, kQuitButton);  // the back buttons share a spot
  openAndClose(kOptionsButton, Screen::Options, kQuitButton);
  openAndClose(kAboutButton, Screen::About, kQuitButton);
  PressButton(kHelpButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Help, 0); }, 30));
  // A few frames between the page turns, so that a replay of the journal shows every page.
  PressButton({365, 27});  // next page
  Frames(5);
  PressButton({365, 27});
  EXPECT_EQ(State()["helpPage"], 3);
  Frames(5);
  PressButton({180, 27});  // previous page
  EXPECT_EQ(State()["helpPage"], 2);
  Frames(5);
  PressButton({413, 0});  // leave the help pages
  ASSERT_TRUE(Until([] { return OnScreen(Screen::MainMenu, 0); }, 30));
  PressButton(kNewButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Ready, 0); }, 30));
  PressButton(kQuitButton);  // the ready panel's way back
  ASSERT_TRUE(Until([] { return OnScreen(Screen::MainMenu, 0); }, 30));

  NewGame();
  PressButton(kPauseButton);
  Frames(30);
  const nlohmann::json paused = State();
  EXPECT_EQ(paused["frozen"], 1);
  PressButton({240, 160});  // anywhere on the overlay
  Frames(1);
  EXPECT_EQ(State()["frozen"], 0);
  PressButton(kRoundMenuButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::RoundMenu, 0); }, 30));
  PressButton(kResumeButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Round, 0); }, 30));
  Frames(30);
  const nlohmann::json playing = State();
  EXPECT_EQ(playing["frozen"], 0);
  EXPECT_EQ(playing["screen"], "Round");
  EXPECT_EQ(playing["level"], 1);
  SaveJournal("pause_and_panels.journal",
              "Every menu panel in and out, then a round paused, resumed, and its menu resumed.");
}

}  // namespace
}  // namespace gametest
