// AppStart: the score files' first run, then every object the game will use, created once in the
// order that decides what covers what and which touch area wins; and ResetGame.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "asset_names.h"
#include "game.h"
#include "layout.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace cakeline {
namespace {

namespace a = assets;

// Lives given by livesOption 1, 2, 3.
constexpr int kLivesForOption[] = {0, 1, 3, 5};
// ResetGame turns this option into 5 lives through kLivesForOption.
constexpr int kStartLivesOption = 3;

constexpr int kHidden = 0;
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;

// Blank texts, sized for what they will later hold.
constexpr const char* kNineSpaces = "         ";
constexpr const char* kFourteenSpaces = "              ";

// The lives number of the options panel stands this high (its text's top, not the buttons').
constexpr int kLivesNumberY = 260;
// The help pages' quit button sits at the top edge.
constexpr int kHelpQuitY = 0;
// The explosion waits off the screen until it is needed.
constexpr int kOffScreen = -200;

// The back buttons of the panels share one place.
int BackButton(ButtonId id) {
  // Quit, OptionsBack, HighScoresBack and ReadyBack use the same picture at the same spot, so only
  // the id tells their touches apart. Each screen has to hide its own button before another of
  // them is shown.
  return HiddenButton(a::kButtonBack, layout::kBackButtonX, layout::kBackButtonY, id);
}

// Runs before the other creators so that the background lies beneath everything made later. Of the
// views made here, only the background starts visible.
void LoadMenuBackdrop() {
  Objects& o = g_game.objects;
  // Both pictures stay loaded because the one background view switches between them; quitting a
  // round, for example, puts menuImage back.
  o.menuImage = ImageAdd(a::kMenuImage);
  o.gameImage = ImageAdd(a::kGameImage);
  o.backgroundView = ViewAdd(o.menuImage, 0, 0);
  o.cloudViewA = HiddenView(ViewAddFile(a::kCloudsA, 0, 0));
  // Starts one screen height above cloudViewA, so the two layers stand end to end.
  o.cloudViewB = HiddenView(ViewAddFile(a::kCloudsB, 0, -kScreenHeight));
  o.titleView = HiddenView(ViewAddFile(a::kTitle, 0, 0));
  // Only the frames are loaded here. Their view is made later, in CreateArrowDispensersAndTexts,
  // so that it covers the dispensers.
  for (std::size_t i = 0; i < o.splashImages.size(); ++i) {
    o.splashImages[i] = ImageAdd(a::kSplashFrames[i]);
  }
}

void LoadSounds() {
  Objects& o = g_game.objects;
  // Entry i receives the handle of file i in a::kSoundEffects, so both lists must keep the same
  // order. A new sound needs its entry at the same position in each.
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
  // Compares the lengths only: a sound missing from one list stops the build, but two swapped
  // entries still compile and play each other's file.
  static_assert(std::size(slots) == a::kSoundEffects.size());
  for (std::size_t i = 0; i < a::kSoundEffects.size(); ++i)
    *slots[i] = SoundAdd(a::kSoundEffects[i]);
  o.menuMusic = MusicAdd(a::kMenuMusic);
  o.playMusic = MusicAdd(a::kPlayMusic);
}

// Has to run before any text is created, since TextAdd is given the font handle stored here.
void LoadFonts() {
  Objects& o = g_game.objects;
  o.fontWhiteBold18 = FontAdd("Verdana", "Bold", 18, kWhite);
  o.fontBlackBold30 = FontAdd("Verdana", "Bold", 30, kBlack);
  o.fontTimes12 = FontAdd("Times", "Regular", 12, kBlack);
  o.fontBlack14 = FontAdd("Verdana", "Regular", 14, kBlack);
  o.fontWhite18 = FontAdd("Verdana", "Regular", 18, kWhite);
}

// Relies on earlier steps: the splash frames from LoadMenuBackdrop and the fonts from LoadFonts
// must already be in g_game.objects.
void CreateArrowDispensersAndTexts() {
  Objects& o = g_game.objects;
  // The frames come first because the view below is created with frame 0.
  for (std::size_t i = 0; i < o.arrowImages.size(); ++i)
    o.arrowImages[i] = ImageAdd(a::kArrowFrames[i]);
  o.arrowView = HiddenView(ViewAdd(o.arrowImages[0], layout::kArrowX, layout::kArrowY));
  g_game.round.arrowFrame = 0;
  g_game.round.arrowLoops = 0;
  g_game.round.arrowActive = 0;

  // Dispenser 0 has its own picture and x; the others share a second picture and take their x from
  // a table.
  o.dispenserViews[0] =
      HiddenView(ViewAddFile(a::kDispenserBase, layout::kDispenserBaseX, layout::kDispenserY));
  // The x table has no entry for dispenser 0, hence the shift by one: dispenser 1 reads
  // kDispenserTopX[0], dispenser 2 reads kDispenserTopX[1].
  for (std::size_t i = 1; i < o.dispenserViews.size(); ++i) {
    o.dispenserViews[i] = HiddenView(
        ViewAddFile(a::kDispenserTop, layout::kDispenserTopX[i - 1], layout::kDispenserY));
  }

  // These texts are not hidden like the views; being all spaces, they show nothing until a number
  // is set.
  o.livesText = TextAdd(layout::kLivesNumberX, kLivesNumberY, kNineSpaces, o.fontBlackBold30);
  o.levelText = TextAdd(layout::kLevelTextX, layout::kLevelTextY, kNineSpaces, o.fontWhiteBold18);
  o.coinsText = TextAdd(layout::kCoinsTextX, layout::kCoinsTextY, kNineSpaces, o.fontWhiteBold18);

  o.explosionView = HiddenView(ViewAddFile(a::kExplosion, kOffScreen, kOffScreen));
  o.splashView = HiddenView(ViewAdd(o.splashImages[0], 0, 0));
}

// The overlays of the round and the screens between rounds, from the help button to the
// game-over button.
void CreateRoundOverlays() {
  Objects& o = g_game.objects;
  o.helpButton =
      HiddenButton(a::kButtonHelp, layout::kHelpButtonX, layout::kHelpButtonY, ButtonId::Help);
  o.timeOverView = HiddenView(ViewAddFile(a::kTimeOver, 0, 0));
  o.wellDoneView = HiddenView(ViewAddFile(a::kWellDone, 0, 0));
  // Unlike the plain panels around it, this overlay is itself a touch area with its own id, since
  // a touch on it ends the pause.
  o.pauseView = HiddenTouchView(a::kPause, 0, 0, TouchId::PauseOverlay);
  o.levelResultView = HiddenView(ViewAddFile(a::kLevelResult, 0, 0));
  // Coin i stands i steps from the start of the row: coin 0 at kCoinsRowX, coin 2 two steps
  // further on.
  for (int i = 0; i < kCoinIcons; ++i) {
    const int x = layout::kCoinsRowX + layout::kCoinStep * i;
    o.coinViews[static_cast<std::size_t>(i)] =
        HiddenView(ViewAddFile(a::kCoin, x, layout::kCoinsRowY));
  }
  for (int i = 0; i < kLifeIcons; ++i) {
    const int x = layout::kLifeLossX + layout::kLifeLossStep * i;
    o.lifeLossViews[static_cast<std::size_t>(i)] =
        HiddenView(ViewAddFile(a::kLifeLoss, x, layout::kLifeLossY));
  }
  // Waits at the right edge because the round menu's slide starts from wherever the panel stands,
  // moving it 50 pixels left a frame. Created at 0, it would snap into place on its first opening
  // with no slide.
  o.roundMenuView = HiddenView(ViewAddFile(a::kRoundMenu, kScreenWidth, 0));
  o.resumeButton =
      HiddenButton(a::kButtonResume, layout::kResumeX, layout::kResumeY, ButtonId::Resume);
  // The game-over panel waits one screen height above its place and the name-entry panel one
  // below.
  o.gameOverView = HiddenView(ViewAddFile(a::kGameOver, 0, -kScreenHeight));
  o.inputHighView = HiddenView(ViewAddFile(a::kInputHigh, 0, kScreenHeight));
  o.resultOrdersText =
      TextAdd(layout::kResultValueX, layout::kResultOrdersY, kFourteenSpaces, o.fontWhite18);
  o.resultServedText =
      TextAdd(layout::kResultValueX, layout::kResultServedY, kFourteenSpaces, o.fontWhite18);
  o.resultBonusText =
      TextAdd(layout::kResultBonusX, layout::kResultBonusY, kFourteenSpaces, o.fontWhite18);
  o.nameOkButton =
      HiddenButton(a::kButtonBack, layout::kNameOkX, layout::kNameOkY, ButtonId::NameOk);
  o.quitButton = BackButton(ButtonId::Quit);
  o.optionsBackButton = BackButton(ButtonId::OptionsBack);
  o.highsBackButton = BackButton(ButtonId::HighScoresBack);
  o.continueButton =
      HiddenButton(a::kButtonContinue, layout::kContinueX, layout::kContinueY, ButtonId::Continue);
  o.resultButton = HiddenButton(a::kButtonResult, layout::kResultButtonX, layout::kResultButtonY,
                                ButtonId::Result);
  o.gameOverButton = HiddenButton(a::kButtonContinue, layout::kGameOverButtonX,
                                  layout::kGameOverButtonY, ButtonId::GameOverOk);
}

// The countdown, the ready panel, the name entry with its warning, and the high-score and help
// controls.
void CreateEntryObjects() {
  Objects& o = g_game.objects;
  o.countImage = ImageAdd(a::kCountImage);
  o.countView = HiddenView(ViewAdd(o.countImage, 0, 0));
  // Loaded before countdownView, which starts on the first of these frames.
  for (std::size_t i = 0; i < o.countdownImages.size(); ++i) {
    o.countdownImages[i] = ImageAdd(a::kCountdownFrames[i]);
  }
  o.countdownView = HiddenView(ViewAdd(o.countdownImages[0], 0, 0));
  o.readyView = HiddenView(ViewAddFile(a::kReady, 0, 0));
  o.readyBackButton = BackButton(ButtonId::ReadyBack);
  o.startButton = HiddenButton(a::kButtonStart, layout::kStartX, layout::kStartY, ButtonId::Start);
  o.warningView = ViewAddFile(a::kWarning, layout::kWarningX, layout::kWarningY);
  // Shrunk to nothing before it is hidden, so making it visible is not enough: it must also be
  // given a size.
  ViewSetSize(o.warningView, 0, 0);
  // The handle is already stored, so the one HiddenView returns is not needed here.
  HiddenView(o.warningView);
  o.warningOkButton = HiddenButton(a::kButtonWarningOk, layout::kWarningButtonX,
                                   layout::kWarningButtonY, ButtonId::WarningOk);
  o.nameEdit = EditAdd(layout::kNameFieldX, layout::kNameFieldY, layout::kNameFieldW);
  // The callback is registered without naming a field, so OnNameEntered is not tied to nameEdit by
  // this call.
  EditSetCallback(OnNameEntered);
  EditSetLabel(o.nameEdit, "Enter your name");
  EditSetVisible(o.nameEdit, kHidden);
  o.globalButton =
      HiddenButton(a::kButtonGlobal, layout::kGlobalX, layout::kScopeButtonY, ButtonId::Global);
  o.localButton =
      HiddenButton(a::kButtonLocal, layout::kLocalX, layout::kScopeButtonY, ButtonId::Local);
  for (std::size_t i = 0; i < o.helpImages.size(); ++i)
    o.helpImages[i] = ImageAdd(a::kHelpPages[i]);
  o.helpView = HiddenView(ViewAdd(o.helpImages[0], kHelpViewRestX, 0));
  o.notAvailableView =
      HiddenView(ViewAddFile(a::kNotAvailable, layout::kNotAvailableX, layout::kNotAvailableY));
  // Pages count from 1 while the images count from 0: page 1 matches helpImages[0], which helpView
  // was just given.
  g_game.menu.helpPage = 1;
  o.helpNextButton =
      HiddenButton(a::kButtonHelpNext, layout::kHelpNextX, layout::kHelpNavY, ButtonId::HelpNext);
  o.helpPrevButton = HiddenButton(a::kButtonHelpPrevious, layout::kHelpPrevX, layout::kHelpNavY,
                                  ButtonId::HelpPrevious);
  o.helpQuitButton =
      HiddenButton(a::kButtonHelpQuit, layout::kHelpQuitX, kHelpQuitY, ButtonId::HelpQuit);
}

}  // namespace

// Puts a new game's values in place. It reads menu.livesOption, so that must be set first. With
// level at 1, StartLevel will ask for 1 + 5 = 6 orders.
void ResetGame() {
  ProgressState& p = g_game.progress;
  p.score = 0;
  p.failCount = 0;
  p.coins = 0;
  p.level = 1;
  p.lives = LivesForOption(g_game.menu.livesOption);
}

// An option outside 1 to 3 is pulled to the nearest end before indexing: 0 gives 1 life, 2 gives 3
// and 7 gives 5. Entry 0 of the table only lets options index it directly and is never returned.
int LivesForOption(int option) { return kLivesForOption[std::clamp(option, 1, 3)]; }

}  // namespace cakeline

// The order of the calls matters twice over: later steps use handles and settings stored by
// earlier ones, and objects made later cover those made before them.
void AppStart(void) {
  using namespace cakeline;
  HostSetStateProvider(GameStateJson);
  // Every variable takes its start value, also when a host starts the game again in the same
  // process.
  g_game = GameState{};
  // Must follow the reset above, because on a first run it fills g_game.scores, which the reset
  // would wipe. When Scores.dat already exists it changes nothing.
  FirstRunFiles();
  g_game.menu.menuBusy = 0;
  LoadMenuBackdrop();
  LandscapeSet();
  // Set before ResetGame, which works out the starting lives from it.
  g_game.menu.livesOption = kStartLivesOption;
  LoadSounds();
  g_game.menu.screen = Screen::MainMenu;
  SetPhase(MainMenuPhase::Build);  // the first frame builds the main menu
  ResetGame();
  // Comes before the creators below, whose texts need the font handles.
  LoadFonts();
  CreatePlayObjects();
  CreateMenuObjects();
  LoadCreamAnimations();
  CreateScoreTexts();
  CreateArrowDispensersAndTexts();
  CreateRoundOverlays();
  CreateEntryObjects();
}
