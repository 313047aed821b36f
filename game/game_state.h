// The cake-line game's whole state in one record, grouped by what drives it, and its constants.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "layout.h"

namespace cakeline {

// The active screen. The numbers are the game's own; any distinct values would serve.
enum class Screen : int {
  Options = 3,
  MainMenu = 4,
  HighScores = 5,
  About = 6,
  Ready = 7,
  Round = 8,
  RoundMenu = 9,
  LevelResult = 10,
  GameOver = 11,
  NameEntry = 12,
  Help = 13,
};
const char* ScreenName(Screen screen);

// The steps of each screen, kept in MenuState::phase. Step 0 is where a screen rests; the numbers
// are the game's own.
enum class MainMenuPhase : int { Idle = 0, Build = 1 };
// The options, about and high-score panels.
enum class PanelPhase : int { Idle = 0, Rise = 2, Fall = 5 };
enum class HelpPhase : int { Idle = 0, SlideIn = 1, Leaving = 2, SlideOut = 3 };
enum class ReadyPhase : int { Idle = 0, SlideIn = 2, LeaveForRound = 4, BackToMenu = 11 };
enum class RoundPhase : int { Play = 0, Start = 1, Resume = 2, Countdown = 8, Cover = 9 };
enum class RoundMenuPhase : int { Idle = 0, SlideIn = 1, BackToRound = 3, ToMainMenu = 6 };
enum class GameOverPhase : int { Idle = 0, DropIn = 1, RiseOut = 4 };
enum class NameEntryPhase : int {
  Idle = 0,
  RiseIn = 1,
  WarningOpens = 3,
  WarningCloses = 4,
  Accept = 5,
  FallOut = 6,
};

// ---- Fixed sizes.
inline constexpr int kCakeSlots = 20;          // cakes on the play field at once
inline constexpr int kDropRecords = 25;        // cream and topping records (and their views)
inline constexpr int kDropsUsed = 20;          // of which these are used
inline constexpr int kOrderSlots = 6;          // icons of the order column
inline constexpr int kOrderTableMinimum = 30;  // the order table never holds fewer entries
inline constexpr int kLifeIcons = 5;
inline constexpr int kCoinIcons = 5;
inline constexpr int kHighScoreRows = 7;
inline constexpr int kNameBytes = 15;  // 14 characters and a zero byte
inline constexpr int kFramesPerSecond = 30;
inline constexpr int kScreenWidth = layout::kScreenW;  // the application screen in landscape
inline constexpr int kScreenHeight = layout::kScreenH;

// ---- Menus and flow.
struct MenuState {
  Screen screen = Screen::MainMenu;
  int phase = static_cast<int>(MainMenuPhase::Build);  // one of the screen's phases above
  int menuBusy = 0;
  int frozen = 0;
  int menuMusicStarted = 0;
  int soundOn = 1;
  int volume = 100;
  int volumeStep = 0;
  int livesOption = 3;
  int helpPage = 1;
};

// ---- The current game.
struct ProgressState {
  int score = 0;
  int level = 1;
  int lives = 5;
  int coins = 0;
  int failCount = 0;
  int timeBonus = 0;
};

// ---- The round.
struct Order {
  int base = 0;
  int cream = 0;
  int topping = 0;
};

struct OrderSlot {
  int baseView = 0;
  int creamView = 0;
  int toppingView = 0;
  int x = 0;
  int y = 0;
};

// How a cake fared at the end of the belt.
enum class Verdict : int {
  None = 0,
  Served = 1,
  Failed = 2,
};

// One layer of a cake (base, cream or topping): what it is, the view that shows it, and the
// speed it flies off with when a bomb blows the cake away.
struct CakeLayer {
  int kind = 0;
  int view = 0;
  int vx = 0;
  int vy = 0;
};

// A cake on the play field. Its position is the base view's; the cream and the topping views sit
// above it while it rides, and fly on their own once it is blown away.
struct Cake {
  CakeLayer base;
  CakeLayer cream;
  CakeLayer topping;
  int x = 0;
  int y = 0;
  int startX = 0;
  int startY = 0;
  int isNew = 0;
  int active = 0;
  int blown = 0;
  int spin = 0;
  int topped = 0;
  int judged = 0;
  Verdict verdict = Verdict::None;
};

struct CreamDrop {
  int x = 0;
  int y = 0;
  int kind = 0;
  int isNew = 0;
  int falling = 0;
  int active = 0;
  int frame = 0;
};

struct ToppingDrop {
  int x = 0;
  int y = 0;
  int kind = 0;
  int isNew = 0;
  int falling = 0;
  int active = 0;
  int spin = 0;
  int vx = 0;
  int vy = 0;
  int missed = 0;
};

struct RoundState {
  int ordersTotal = 0;
  int ordersServed = 0;
  int timeLeft = 0;
  int secondFrames = 0;
  int roundOver = 0;
  int orderDone = 0;
  int livesDirty = 0;
  int beltFrame = 0;
  int beltSpeed = 0;
  int beltLocked = 0;
  int arrowActive = 0;
  int arrowFrame = 0;
  int arrowLoops = 0;
  int splashActive = 0;
  int splashFrame = 0;
  int countdownFrame = 0;
  // Entry 0 is the front order. Never fewer than kOrderTableMinimum entries; a level that needs
  // more orders grows it, so that high levels write inside the table.
  std::vector<Order> orders = std::vector<Order>(kOrderTableMinimum);
  std::array<OrderSlot, kOrderSlots> orderSlots{};
  std::array<Cake, kCakeSlots> cakes{};
  std::array<CreamDrop, kDropRecords> creamDrops{};
  std::array<ToppingDrop, kDropRecords> toppingDrops{};
};

// ---- Hazards.
struct HazardState {
  int hazardsLeft = 0;
  int hazardFrames = 0;
  int badOneShown = 0;
  int bananaActive = 0;
  int bombActive = 0;
  int plugActive = 0;
  int hazardSpin = 0;
  int plugFrames = 0;
  int padlockFrames = 0;
  int explosionPending = 0;
  int explosionX = 0;
  int explosionY = 0;
};

// ---- Scores: the in-memory copies of "Scores.dat" and "MyScore.dat" and the name entry.
struct HighScoreEntry {
  std::int32_t score = 0;
  char name[kNameBytes] = {};
  char padding = 0;
  std::int32_t level = 0;
  std::int32_t coins = 0;
};

struct PersonalBest {
  std::int32_t bestScore = 0;
  std::int32_t firstRun = 0;
  char name[kNameBytes] = {};
  char padding = 0;
  std::int32_t level = 0;
  std::int32_t coins = 0;
};

struct ScoreState {
  std::array<HighScoreEntry, kHighScoreRows> highScores{};
  PersonalBest personalBest{};
  int insertRow = 0;
  char playerName[kNameBytes] = {};
  int warningSize = 0;
  int levelPenalty = 0;
  // The label last given to the name field (the runtime keeps it but cannot be asked for it).
  const char* nameLabel = "Enter your name";
};

// ---- Handles of every runtime object the game creates in AppStart.
struct Objects {
  // Pictures.
  int menuImage = 0, gameImage = 0, countImage = 0;
  std::array<int, 5> splashImages{};
  std::array<int, 10> arrowImages{};
  std::array<int, 6> countdownImages{};
  std::array<int, 3> helpImages{};
  std::array<int, 5> baseImages{};  // index 0 stands for no ingredient and is never shown
  std::array<int, 5> creamImages{};
  std::array<int, 5> toppingImages{};
  int squashedImage = 0, blankImage = 0, soundOnImage = 0, soundOffImage = 0, pickImage = 0;
  int lessImage = 0, lessPressedImage = 0, moreImage = 0, morePressedImage = 0;
  int lifeImage = 0, lifeLostImage = 0;
  std::array<int, 10> beltImages{};
  std::array<int, 3> speedImages{};
  int plugImage = 0, plug2Image = 0;
  std::array<std::array<int, 13>, 5> creamSplatImages{};  // [kind 1..4][frame 1..12]
  int okImage = 0, failImage = 0;

  // Views.
  int backgroundView = 0, cloudViewA = 0, cloudViewB = 0, titleView = 0;
  int arrowView = 0, explosionView = 0, splashView = 0;
  std::array<int, 3> dispenserViews{};
  int timeOverView = 0, wellDoneView = 0, pauseView = 0, levelResultView = 0;
  std::array<int, kCoinIcons> coinViews{};
  std::array<int, kLifeIcons> lifeLossViews{};
  int roundMenuView = 0, gameOverView = 0, inputHighView = 0;
  int countView = 0, countdownView = 0, readyView = 0, warningView = 0;
  int helpView = 0, notAvailableView = 0;
  int beltView = 0;
  std::array<int, kDropRecords> creamDropViews{};
  std::array<int, kDropRecords> toppingDropViews{};
  std::array<int, kLifeIcons> lifeViews{};
  int speedLeverView = 0, badOneView = 0;
  int bananaView = 0, plugView = 0, bombView = 0, padlockView = 0;
  int verdictView = 0;
  int aboutView = 0, optionsView = 0, highScoresView = 0;
  int volumeKnobView = 0, soundIconView = 0, volumeDownView = 0, volumeUpView = 0;

  // Buttons.
  int helpButton = 0, resumeButton = 0, nameOkButton = 0, quitButton = 0;
  int optionsBackButton = 0, highsBackButton = 0, continueButton = 0, resultButton = 0;
  int gameOverButton = 0, readyBackButton = 0, startButton = 0, warningOkButton = 0;
  int globalButton = 0, localButton = 0, helpNextButton = 0, helpPrevButton = 0;
  int helpQuitButton = 0;
  int newButton = 0, highsButton = 0, optionsButton = 0, aboutButton = 0;
  int livesDownButton = 0, livesUpButton = 0;
  std::array<int, 12> gridButtons{};
  int pauseButton = 0, roundMenuButton = 0, soundButton = 0;

  // Fonts and texts.
  int fontWhiteBold18 = 0, fontBlackBold30 = 0, fontTimes12 = 0, fontBlack14 = 0;
  int fontWhite18 = 0;
  int livesText = 0, levelText = 0, coinsText = 0;
  int resultOrdersText = 0, resultServedText = 0, resultBonusText = 0;
  std::array<int, kHighScoreRows> tableNameTexts{};
  std::array<int, kHighScoreRows> tableScoreTexts{};
  std::array<int, kHighScoreRows> tableLevelTexts{};
  std::array<int, kHighScoreRows> tableCoinsTexts{};
  int timeText = 0, scoreText = 0;
  int nameEdit = 0;

  // Sounds and music.
  int clockSound = 0, padlockSound = 0, corkSound = 0, levelUpSound = 0;
  int bananaPangSound = 0, bananaHitsSound = 0, biteSound = 0, slideBackSound = 0;
  int slideGoSound = 0, pauseSound = 0, clickSound = 0, cakeSplashSound = 0;
  int creamDispenserSound = 0, leverSound = 0, cakeDispenserSound = 0, startSound = 0;
  int gameOverSound = 0, failSound = 0, okSound = 0, toppingDispenserSound = 0;
  int menuMusic = 0, playMusic = 0;
};

struct GameState {
  MenuState menu;
  ProgressState progress;
  RoundState round;
  HazardState hazards;
  ScoreState scores;
  Objects objects;
};

// The one game state. Every routine of the game reads and writes it here.
extern GameState g_game;

// The active screen's step: set, and tested.
template <typename Phase>
void SetPhase(Phase phase) {
  g_game.menu.phase = static_cast<int>(phase);
}
template <typename Phase>
bool InPhase(Phase phase) {
  return g_game.menu.phase == static_cast<int>(phase);
}

}  // namespace cakeline
