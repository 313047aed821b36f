// The main menu: its build with the menu music, the drifting clouds, and the buttons that open
// the other menu screens; the button dispatch of every menu screen.
#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

// The clouds drift down a pixel a frame and start again above the screen.
constexpr int kCloudLastY = 310;
constexpr int kCloudRestartY = -320;
constexpr int kCloudStep = 1;

// The ready panel comes in from the left; the other panels rise from below.
constexpr int kReadyStartX = -480;
constexpr int kPanelStartY = 320;

void DriftCloud(int view) {
  const int y = ViewGety(view);
  if (y < kCloudLastY) {
    ViewSetxy(view, 0, y + kCloudStep);
  } else {
    ViewSetxy(view, 0, kCloudRestartY);
  }
}

void BuildMainMenu() {
  MenuState& m = g_game.menu;
  const Objects& o = g_game.objects;
  if (m.menuMusicStarted == 0) {
    m.menuMusicStarted = 1;
    MusicLoop(o.menuMusic);
  }
  ViewSetImage(o.backgroundView, o.menuImage);
  ViewSetxy(o.cloudViewA, 0, 0);
  ViewSetxy(o.cloudViewB, 0, kCloudRestartY);
  ShowMenuBackdrop(1);
  ButtonSetVisible(o.helpButton, 1);
  EditSetVisible(o.nameEdit, 0);
  m.frozen = 1;
  ShowViews({o.soundIconView, o.volumeDownView, o.volumeUpView, o.volumeKnobView}, 0);
  ClearTable();
  ShowMenuButtons(1);
  SetPhase(MainMenuPhase::Idle);
}

// Starts a panel's slide onto the screen: its effects, the new screen, the panel at its start.
template <typename Phase>
void OpenPanel(Screen screen, Phase slideIn, int panel, int x, int y) {
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);
  PlayEffect(o.slideGoSound);
  g_game.menu.screen = screen;
  ViewSetxy(panel, x, y);
  ViewSetVisible(panel, 1);
  g_game.menu.menuBusy = 1;
  SetPhase(slideIn);
}

// The menu buttons stay shown while the help pages slide in or out, and come back while the
// game-over or name-entry panel is still leaving. A press then first finishes the leaving (the
// help put away, the files written, the ended game's flags cleared) and builds the main menu, as
// if the player had waited. Otherwise the new screen would inherit a half-ended one: a help page
// left over the game, a round that never ends because roundOver stayed 1, a high score never
// written.
void FinishLeavingForMenu() {
  const MenuState& m = g_game.menu;
  if (m.screen == Screen::GameOver && InPhase(GameOverPhase::RiseOut)) {
    FinishGameOverRise();
  } else if (m.screen == Screen::NameEntry && InPhase(NameEntryPhase::FallOut)) {
    FinishNameEntryFall();
  } else if (m.screen == Screen::Help) {
    PutHelpAway();
  } else {
    return;
  }
  MainMenuFrame();
}

}  // namespace

// The main menu's buttons; all wait while a panel slides.
void MainMenuButton(ButtonId id) {
  if (g_game.menu.menuBusy != 0) return;
  FinishLeavingForMenu();
  const Objects& o = g_game.objects;
  switch (id) {
    case ButtonId::NewGame:
      OpenPanel(Screen::Ready, ReadyPhase::SlideIn, o.readyView, kReadyStartX, 0);
      break;
    case ButtonId::HighScores:
      ReadHighScores();
      OpenPanel(Screen::HighScores, PanelPhase::Rise, o.highScoresView, 0, kPanelStartY);
      break;
    case ButtonId::Options:
      OpenPanel(Screen::Options, PanelPhase::Rise, o.optionsView, 0, kPanelStartY);
      break;
    case ButtonId::About:
      OpenPanel(Screen::About, PanelPhase::Rise, o.aboutView, 0, kPanelStartY);
      break;
    case ButtonId::Help:
      // The help pages slide in from where they rest; they do not use menuBusy.
      PlayEffect(o.clickSound);
      PlayEffect(o.slideGoSound);
      ViewSetVisible(o.helpView, 1);
      g_game.menu.screen = Screen::Help;
      SetPhase(HelpPhase::SlideIn);
      break;
    default:
      break;
  }
}

void MainMenuFrame() {
  if (InPhase(MainMenuPhase::Build)) BuildMainMenu();
  DriftCloud(g_game.objects.cloudViewA);
  DriftCloud(g_game.objects.cloudViewB);
}

void ShowMenuButtons(int visible) {
  const Objects& o = g_game.objects;
  ShowButtons({o.newButton, o.highsButton, o.optionsButton, o.aboutButton}, visible);
}

void ShowMenuBackdrop(int visible) {
  const Objects& o = g_game.objects;
  ShowViews({o.titleView, o.cloudViewA, o.cloudViewB}, visible);
}

void ClearTable() {
  const Objects& o = g_game.objects;
  for (std::size_t r = 0; r < kHighScoreRows; ++r) {
    for (int text :
         {o.tableNameTexts[r], o.tableScoreTexts[r], o.tableLevelTexts[r], o.tableCoinsTexts[r]}) {
      TextSetText(text, "");
    }
  }
}

}  // namespace cakeline
