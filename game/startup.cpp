// AppStart: the score files' first run, then every object the game will use, created once in the
// order that decides what covers what and which touch area wins; and ResetGame.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "asset_names.h"
#include "game.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace cakeline {
namespace {

namespace a = assets;

// Lives given by livesOption 1, 2, 3.
constexpr int kLivesForOption[] = {0, 1, 3, 5};
constexpr int kStartLivesOption = 3;

constexpr int kHidden = 0;
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;

// Blank texts, sized for what they will later hold.
constexpr const char* kNineSpaces = "         ";
constexpr const char* kFourteenSpaces = "              ";

// Where the arrow and the dispensers stand.
constexpr int kArrowX = 20, kArrowY = 13;
constexpr int kDispenserY = 137;
constexpr int kDispenserX[] = {103, 244, 364};
// The explosion waits off the screen until it is needed.
constexpr int kOffScreen = -200;

void LoadMenuBackdrop() {
  Objects& o = g_game.objects;
  o.menuImage = ImageAdd(a::kMenuImage);
  o.gameImage = ImageAdd(a::kGameImage);
  o.backgroundView = ViewAdd(o.menuImage, 0, 0);
  o.cloudViewA = HiddenView(ViewAddFile(a::kCloudsA, 0, 0));
  o.cloudViewB = HiddenView(ViewAddFile(a::kCloudsB, 0, -kScreenHeight));
  o.titleView = HiddenView(ViewAddFile(a::kTitle, 0, 0));
  for (std::size_t i = 0; i < o.splashImages.size(); ++i) {
    o.splashImages[i] = ImageAdd(a::kSplashFrames[i]);
  }
}

void LoadSounds() {
  Objects& o = g_game.objects;
  int* const slots[] = {&o.clockSound,
                        &o.padlockSound,
                        &o.corkSound,
                        &o.levelUpSound,
                        &o.bananaPangSound,
                        &o.bananaHitsSound,
                        &o.biteSound,
                        &o.slideBackSound,
                        &o.slideGoSound,
                        &o.pauseSound,
                        &o.clickSound,
                        &o.cakeSplashSound,
                        &o.creamDispenserSound,
                        &o.leverSound,
                        &o.cakeDispenserSound,
                        &o.startSound,
                        &o.gameOverSound,
                        &o.failSound,
                        &o.okSound,
                        &o.toppingDispenserSound};
  static_assert(std::size(slots) == a::kSoundEffects.size());
  for (std::size_t i = 0; i < a::kSoundEffects.size(); ++i)
    *slots[i] = SoundAdd(a::kSoundEffects[i]);
  o.menuMusic = MusicAdd(a::kMenuMusic);
  o.playMusic = MusicAdd(a::kPlayMusic);
}

void LoadFonts() {
  Objects& o = g_game.objects;
  o.fontWhiteBold18 = FontAdd("Verdana", "Bold", 18, kWhite);
  o.fontBlackBold30 = FontAdd("Verdana", "Bold", 30, kBlack);
  o.fontTimes12 = FontAdd("Times", "Regular", 12, kBlack);
  o.fontBlack14 = FontAdd("Verdana", "Regular", 14, kBlack);
  o.fontWhite18 = FontAdd("Verdana", "Regular", 18, kWhite);
}

void CreateArrowDispensersAndTexts() {
  Objects& o = g_game.objects;
  for (std::size_t i = 0; i < o.arrowImages.size(); ++i)
    o.arrowImages[i] = ImageAdd(a::kArrowFrames[i]);
  o.arrowView = HiddenView(ViewAdd(o.arrowImages[0], kArrowX, kArrowY));
  g_game.round.arrowFrame = 0;
  g_game.round.arrowLoops = 0;
  g_game.round.arrowActive = 0;

  o.dispenserViews[0] = HiddenView(ViewAddFile(a::kDispenserBase, kDispenserX[0], kDispenserY));
  o.dispenserViews[1] = HiddenView(ViewAddFile(a::kDispenserTop, kDispenserX[1], kDispenserY));
  o.dispenserViews[2] = HiddenView(ViewAddFile(a::kDispenserTop, kDispenserX[2], kDispenserY));

  o.livesText = TextAdd(312, 260, kNineSpaces, o.fontBlackBold30);
  o.levelText = TextAdd(432, 58, kNineSpaces, o.fontWhiteBold18);
  o.coinsText = TextAdd(174, 295, kNineSpaces, o.fontWhiteBold18);

  o.explosionView = HiddenView(ViewAddFile(a::kExplosion, kOffScreen, kOffScreen));
  o.splashView = HiddenView(ViewAdd(o.splashImages[0], 0, 0));
}

// The overlays of the round and the screens between rounds, from the help button to the
// game-over button.
void CreateRoundOverlays() {
  Objects& o = g_game.objects;
  o.helpButton = HiddenButton(a::kButtonHelp, 11, 8, 100);
  o.timeOverView = HiddenView(ViewAddFile(a::kTimeOver, 0, 0));
  o.wellDoneView = HiddenView(ViewAddFile(a::kWellDone, 0, 0));
  o.pauseView = HiddenView(ViewAddFileTouch(a::kPause, 0, 0, OnTouch, 5));
  o.levelResultView = HiddenView(ViewAddFile(a::kLevelResult, 0, 0));
  for (int i = 0; i < kCoinIcons; ++i) {
    o.coinViews[static_cast<std::size_t>(i)] = HiddenView(ViewAddFile(a::kCoin, 135 + 40 * i, 206));
  }
  for (int i = 0; i < kLifeIcons; ++i) {
    o.lifeLossViews[static_cast<std::size_t>(i)] =
        HiddenView(ViewAddFile(a::kLifeLoss, 270 + 25 * i, 155));
  }
  o.roundMenuView = HiddenView(ViewAddFile(a::kRoundMenu, kScreenWidth, 0));
  o.resumeButton = HiddenButton(a::kButtonResume, 160, 180, 24);
  o.gameOverView = HiddenView(ViewAddFile(a::kGameOver, 0, -kScreenHeight));
  o.inputHighView = HiddenView(ViewAddFile(a::kInputHigh, 0, kScreenHeight));
  o.resultOrdersText = TextAdd(330, 98, kFourteenSpaces, o.fontWhite18);
  o.resultServedText = TextAdd(330, 124, kFourteenSpaces, o.fontWhite18);
  o.resultBonusText = TextAdd(320, 179, kFourteenSpaces, o.fontWhite18);
  o.nameOkButton = HiddenButton(a::kButtonBack, 380, 200, 25);
  o.quitButton = HiddenButton(a::kButtonBack, 370, 10, 30);
  o.optionsBackButton = HiddenButton(a::kButtonBack, 370, 10, 31);
  o.highsBackButton = HiddenButton(a::kButtonBack, 370, 10, 33);
  o.continueButton = HiddenButton(a::kButtonContinue, 270, 260, 26);
  o.resultButton = HiddenButton(a::kButtonResult, 395, 40, 27);
  o.gameOverButton = HiddenButton(a::kButtonContinue, 250, 248, 28);
}

// The countdown, the ready panel, the name entry with its warning, and the high-score and help
// controls.
void CreateEntryObjects() {
  Objects& o = g_game.objects;
  o.countImage = ImageAdd(a::kCountImage);
  o.countView = HiddenView(ViewAdd(o.countImage, 0, 0));
  for (std::size_t i = 0; i < o.countdownImages.size(); ++i) {
    o.countdownImages[i] = ImageAdd(a::kCountdownFrames[i]);
  }
  o.countdownView = HiddenView(ViewAdd(o.countdownImages[0], 0, 0));
  o.readyView = HiddenView(ViewAddFile(a::kReady, 0, 0));
  o.readyBackButton = HiddenButton(a::kButtonBack, 370, 10, 32);
  o.startButton = HiddenButton(a::kButtonStart, 30, 255, 9);
  o.warningView = ViewAddFile(a::kWarning, 95, 80);
  ViewSetSize(o.warningView, 0, 0);
  HiddenView(o.warningView);
  o.warningOkButton = HiddenButton(a::kButtonWarningOk, 175, 198, 98);
  o.nameEdit = EditAdd(110, 104, 200);
  EditSetCallback(OnNameEntered);
  EditSetLabel(o.nameEdit, "Enter your name");
  EditSetVisible(o.nameEdit, kHidden);
  o.globalButton = HiddenButton(a::kButtonGlobal, 80, 80, 200);
  o.localButton = HiddenButton(a::kButtonLocal, 200, 80, 201);
  for (std::size_t i = 0; i < o.helpImages.size(); ++i)
    o.helpImages[i] = ImageAdd(a::kHelpPages[i]);
  o.helpView = HiddenView(ViewAdd(o.helpImages[0], kHelpViewRestX, 0));
  o.notAvailableView = HiddenView(ViewAddFile(a::kNotAvailable, 80, 215));
  g_game.menu.helpPage = 1;
  o.helpNextButton = HiddenButton(a::kButtonHelpNext, 365, 27, 250);
  o.helpPrevButton = HiddenButton(a::kButtonHelpPrevious, 180, 27, 251);
  o.helpQuitButton = HiddenButton(a::kButtonHelpQuit, 413, 0, 252);
}

}  // namespace

void ResetGame() {
  ProgressState& p = g_game.progress;
  p.score = 0;
  p.failCount = 0;
  p.coins = 0;
  p.level = 1;
  p.lives = LivesForOption(g_game.menu.livesOption);
}

int LivesForOption(int option) { return kLivesForOption[std::clamp(option, 1, 3)]; }

}  // namespace cakeline

void AppStart(void) {
  using namespace cakeline;
  HostSetStateProvider(GameStateJson);
  // Every variable takes its start value, also when a host starts the game again in the same
  // process.
  g_game = GameState{};
  FirstRunFiles();
  g_game.menu.menuBusy = 0;
  LoadMenuBackdrop();
  LandscapeSet();
  g_game.menu.livesOption = kStartLivesOption;
  LoadSounds();
  g_game.menu.screen = Screen::MainMenu;
  g_game.menu.phase = 1;  // the first frame builds the main menu
  ResetGame();
  LoadFonts();
  CreatePlayObjects();
  CreateMenuObjects();
  LoadCreamAnimations();
  CreateScoreTexts();
  CreateArrowDispensersAndTexts();
  CreateRoundOverlays();
  CreateEntryObjects();
}
