// Pause, the in-round menu, the level result and the game-over screen, played headless.
#include <string>

#include "game.h"
#include "play_fixture.h"
#include "tessaril.h"

namespace gametest {
namespace {

using cakeline::Screen;

class RoundScreensTest : public PlayFixture {
 protected:
  // How many of a row of icons are on the screen, judged by the icon picture's centre pixel.
  static int IconsShown(const char* picture, int x, int step, int y, int count) {
    const int image = ImageAdd(picture);
    const int w = ImageGetWidth(image), h = ImageGetHeight(image);
    const unsigned char* bits = ImageGetBits(image);
    const int stride = (w * 3 + 3) / 4 * 4;
    const unsigned char* centre = bits + (h / 2) * stride + (w / 2) * 3;
    const int colour = centre[2] << 16 | centre[1] << 8 | centre[0];
    int shown = 0;
    for (int i = 0; i < count; ++i) {
      if (Pixel(x + step * i + w / 2, y + h / 2) == colour) ++shown;
    }
    return shown;
  }
  static int CoinsShown() { return IconsShown("Images/Graphs/CakeCoins.png", 135, 40, 206, 5); }
  static int LifeLossShown() { return IconsShown("Images/Graphs/Nlifes.png", 270, 25, 155, 5); }

  static std::string Text(int text) {
    char buffer[100] = {};
    TextGetText(text, buffer);
    return buffer;
  }

  // From the end of a level through continue to the level result.
  static void Continue() {
    TapAt(kContinueButton);
    Frames(1);
    ASSERT_EQ(Game().menu.screen, Screen::LevelResult);
  }
};

// The example of a level that ends in time over with two orders unserved after one failed cake.
TEST_F(RoundScreensTest, TimeOverWithUnservedOrdersCostsLivesAndCoins) {
  StartGameToPlay();
  Game().progress.failCount = 1;
  EndLevel(2, 0);
  Continue();
  const nlohmann::json result = State();
  EXPECT_EQ(result["levelPenalty"], 3);
  EXPECT_EQ(CoinsShown(), 2);
  EXPECT_EQ(LifeLossShown(), 2);
  EXPECT_EQ(Text(Game().objects.resultOrdersText), "  6");
  EXPECT_EQ(Text(Game().objects.resultServedText), "  4");
  EXPECT_EQ(Text(Game().objects.resultBonusText), "+   0");
  EXPECT_EQ(result["frozen"], 1);

  TapAt(kResultButton);
  Frames(1);
  const nlohmann::json next = State();
  EXPECT_EQ(next["lives"], 3);
  EXPECT_EQ(next["coins"], 2);
  EXPECT_EQ(next["level"], 2);
  EXPECT_EQ(next["score"], 1000);
  EXPECT_EQ(next["screen"], "Round");
  EXPECT_EQ(next["ordersTotal"], 7);
  EXPECT_EQ(Text(Game().objects.resultOrdersText), "");
  EXPECT_EQ(LifeLossShown(), 0);
  PlayUntilUnfrozen();
}

// The time bonus by the seconds left at a well-done end; it adds up over the levels.
TEST_F(RoundScreensTest, TimeBonusFollowsTheSecondsLeft) {
  struct Case {
    int secondsLeft;
    int bonus;
  };
  const Case cases[] = {{9, 0}, {10, 1}, {19, 1}, {20, 2}, {39, 3}, {49, 4}, {50, 0}, {75, 0}};
  StartGameToPlay();
  int total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsLeft);
    EndLevel(0, c.secondsLeft);
    Continue();
    total += c.bonus;
    EXPECT_EQ(Game().progress.timeBonus, total);
    char expected[16];
    std::snprintf(expected, sizeof expected, "+ %3d", total);
    EXPECT_EQ(Text(Game().objects.resultBonusText), expected);
    TapAt(kResultButton);
    PlayUntilUnfrozen();
    EXPECT_EQ(Game().round.timeLeft, 60 + total);  // the next level's time includes the bonus
  }
}

// Failed cakes count over the whole game: after five of them no level earns coins any more.
TEST_F(RoundScreensTest, FiveFailedCakesInAGameStopTheCoins) {
  StartGameToPlay();
  Game().progress.lives = 20;      // room for the failures
  Game().hazards.hazardsLeft = 0;  // no bomb to blow the cakes away before they are judged
  for (int i = 0; i < 5; ++i) {
    TapAt(kFirstBaseButton);  // a bare base fails at the end of the belt
    Frames(25);
  }
  ASSERT_TRUE(Until([] { return Game().progress.failCount == 5; }, 400));
  EXPECT_EQ(Game().progress.lives, 15);
  EndLevel(0, 30);
  Continue();
  EXPECT_EQ(State()["levelPenalty"], 5);
  EXPECT_EQ(CoinsShown(), 0);
  TapAt(kResultButton);
  PlayUntilUnfrozen();
  EXPECT_EQ(Game().progress.coins, 0);
  EXPECT_EQ(Game().progress.failCount, 5);  // a new level does not forget them
  EndLevel(0, 30);
  Continue();
  EXPECT_EQ(CoinsShown(), 0);
  TapAt(kResultButton);
  Frames(1);
  EXPECT_EQ(Game().progress.coins, 0);
  EXPECT_EQ(Game().progress.score, 2000);
}

// The level that ends the game earns no 1000 points; the game-over panel drops in.
TEST_F(RoundScreensTest, TheLastLevelEarnsNoPointsAndEndsTheGame) {
  StartGameToPlay();
  Game().progress.lives = 2;
  EndLevel(3, 0);
  Continue();
  EXPECT_EQ(LifeLossShown(), 3);
  TapAt(kResultButton);
  Frames(1);
  EXPECT_EQ(Game().progress.score, 0);
  EXPECT_EQ(Game().progress.lives, -1);
  EXPECT_EQ(State()["screen"], "GameOver");
  // It arrives on the eleventh frame from above the screen.
  Frames(9);
  EXPECT_EQ(ViewGety(Game().objects.gameOverView), -20);
  EXPECT_EQ(Game().menu.phase, 1);
  Frames(1);
  EXPECT_EQ(ViewGety(Game().objects.gameOverView), 0);
  EXPECT_EQ(Game().menu.phase, 0);
}

// During the countdown the game is frozen, so neither pause nor the in-round menu opens.
TEST_F(RoundScreensTest, NoPauseOrMenuDuringTheCountdown) {
  Start();
  Frames(1);
  TapAt(kNewButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Ready, 0); }, 30));
  TapAt(kStartButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Round, 8); }, 30));
  TapAt(kPauseButton);
  TapAt(kRoundMenuButton);
  Frames(1);
  EXPECT_EQ(State()["screen"], "Round");
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Round, 9); }, 10));
  TapAt(kPauseButton);
  TapAt(kRoundMenuButton);
  PlayUntilUnfrozen();
  Frames(30);
  EXPECT_EQ(State()["screen"], "Round");
  EXPECT_EQ(State()["frozen"], 0);
}

// The pause overlay lies above the grid buttons: a touch there only ends the pause.
TEST_F(RoundScreensTest, ThePauseOverlayTakesATouchOverAGridButton) {
  StartGameToPlay();
  TapAt(kPauseButton);
  Frames(1);
  const nlohmann::json paused = State();
  EXPECT_EQ(paused["frozen"], 1);
  Frames(60);  // the clock stands still
  EXPECT_EQ(State()["timeLeft"], paused["timeLeft"]);
  EXPECT_EQ(State()["secondFrames"], paused["secondFrames"]);

  Press(kFirstBaseButton.x + 10, kFirstBaseButton.y + 10);
  EXPECT_EQ(Game().menu.frozen, 1);  // only the release ends the pause
  Release(kFirstBaseButton.x + 10, kFirstBaseButton.y + 10);
  Frames(1);
  EXPECT_EQ(State()["frozen"], 0);
  EXPECT_EQ(State()["cakesActive"], 0);
  TapAt(kFirstBaseButton);  // with the overlay gone the button works again
  Frames(1);
  EXPECT_EQ(State()["cakesActive"], 1);
}

// The in-round menu slides in, and resume slides it out and shows the play field again.
TEST_F(RoundScreensTest, TheInRoundMenuResumes) {
  StartGameToPlay();
  TapAt(kRoundMenuButton);
  EXPECT_EQ(State()["screen"], "RoundMenu");
  Frames(9);
  EXPECT_EQ(Game().menu.phase, 1);
  Frames(1);
  EXPECT_EQ(Game().menu.phase, 0);
  EXPECT_EQ(ViewGetx(Game().objects.roundMenuView), 0);
  EXPECT_EQ(Text(Game().objects.timeText), "    ");
  const int timeLeft = Game().round.timeLeft;
  TapAt(kResumeButton);
  Frames(10);
  EXPECT_EQ(State()["screen"], "RoundMenu");
  Frames(1);
  EXPECT_EQ(State()["screen"], "Round");
  EXPECT_EQ(State()["phase"], 2);  // the round shows its controls again in the next frame
  Frames(1);
  const nlohmann::json back = State();
  EXPECT_EQ(back["phase"], 0);
  EXPECT_EQ(back["frozen"], 0);
  EXPECT_EQ(back["timeLeft"], timeLeft);
  EXPECT_EQ(ViewGetx(Game().objects.roundMenuView), 500);  // left just off the screen
  // The second time the panel starts from there and still arrives on the tenth frame.
  TapAt(kRoundMenuButton);
  Frames(9);
  EXPECT_EQ(Game().menu.phase, 1);
  Frames(1);
  EXPECT_EQ(Game().menu.phase, 0);
}

// The quit abandons the game: back to the main menu with its music, and the next game starts
// afresh at level 1 with the lives the options give.
TEST_F(RoundScreensTest, QuitResetsToANewGameAndRestartsTheMenuMusic) {
  StartGameToPlay();
  Game().progress.score = 4321;
  Game().progress.level = 4;
  Game().progress.lives = 1;
  Game().progress.failCount = 3;
  Game().progress.timeBonus = 7;
  TapAt(kFirstBaseButton);
  TapAt(kRoundMenuButton);
  Frames(10);
  TapAt(kQuitButton);
  EXPECT_EQ(Game().menu.menuMusicStarted, 0);
  EXPECT_EQ(Game().menu.menuBusy, 1);
  EXPECT_EQ(cakeline::ActiveCakes(), 0);
  Frames(11);
  EXPECT_EQ(State()["screen"], "MainMenu");
  Frames(1);
  EXPECT_EQ(State()["menuMusicStarted"], 1);
  EXPECT_EQ(State()["menuBusy"], 0);

  Game().menu.livesOption = 2;
  TapAt(kNewButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Ready, 0); }, 30));
  TapAt(kStartButton);
  ASSERT_TRUE(Until([] { return OnScreen(Screen::Round, 8); }, 30));
  PlayUntilUnfrozen();
  const nlohmann::json fresh = State();
  EXPECT_EQ(fresh["level"], 1);
  EXPECT_EQ(fresh["lives"], 3);
  EXPECT_EQ(fresh["score"], 0);
  EXPECT_EQ(fresh["failCount"], 0);
  EXPECT_EQ(fresh["timeLeft"], 60);
  EXPECT_EQ(fresh["ordersTotal"], 6);
}

}  // namespace
}  // namespace gametest
