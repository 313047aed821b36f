// The game-over panel: it drops in, clears the play field, and on its button either leads to the
// name entry of a new high score or rises out to the main menu.
#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kPanelStep = 30;     // pixels the panel moves each frame
constexpr int kDropArrived = -29;  // y at or above this: the panel has dropped in
constexpr int kRiseGone = -359;    // y below this: the panel has risen out of sight

void HidePlayControls() {
  const Objects& o = g_game.objects;
  ViewSetVisible(o.speedLeverView, 0);
  for (int button : o.gridButtons) ButtonSetVisible(button, 0);
  ShowButtons({o.pauseButton, o.roundMenuButton}, 0);
  for (int view : o.lifeViews) ViewSetVisible(view, 0);
  for (int view : o.coinViews) ViewSetVisible(view, 0);
  ViewSetVisible(o.beltView, 0);
  TextSetText(o.timeText, kBlankTime);
  TextSetText(o.scoreText, kBlankScore);
  TextSetText(o.levelText, kBlankLevel);
  TextSetText(o.coinsText, kBlankCoinsGameOver);
}

// The panel has arrived: the round behind it is taken down.
void Arrived() {
  const Objects& o = g_game.objects;
  for (int view : o.dispenserViews) ViewSetVisible(view, 0);
  ViewSetVisible(o.levelResultView, 0);
  ResetSplash();
  ClearHazardsShown();
  ClearArrow();
  ViewSetImage(o.backgroundView, o.menuImage);
  ViewSetxy(o.gameOverView, 0, 0);
  SetPhase(GameOverPhase::Idle);
  ViewSetVisible(o.verdictView, 0);
  ViewSetVisible(o.gameOverView, 1);
  ShowButtons({o.gameOverButton}, 1);
  HidePlayControls();
  ClearBelt();
}

// The panel drops in from above.
void DropIn() {
  const int view = g_game.objects.gameOverView;
  ViewSetVisible(view, 1);
  const int y = ViewGety(view);
  if (y < kDropArrived) {
    ViewSetxy(view, 0, y + kPanelStep);
    return;
  }
  Arrived();
}

// The panel rises out while the main menu's buttons already work.
void RiseOut() {
  const int view = g_game.objects.gameOverView;
  const int y = ViewGety(view);
  if (y >= kRiseGone) {
    ViewSetxy(view, 0, y - kPanelStep);
    return;
  }
  FinishGameOverRise();
}

// The score does not enter the table: the menu comes back behind the rising panel.
void BackToMenu() {
  MenuState& m = g_game.menu;
  const Objects& o = g_game.objects;
  ViewSetImage(o.backgroundView, o.menuImage);
  EditSetVisible(o.nameEdit, 0);
  ShowButtons({o.nameOkButton, o.soundButton}, 0);
  m.frozen = 1;
  ShowButtons({o.livesDownButton, o.livesUpButton, o.resumeButton, o.startButton}, 0);
  ShowViews({o.soundIconView, o.volumeDownView, o.volumeUpView, o.volumeKnobView}, 0);
  ShowButtons({o.helpButton}, 1);
  ShowMenuButtons(1);
  SetPhase(GameOverPhase::RiseOut);
}

}  // namespace

void GameOverPressed() {
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);
  ShowButtons({o.gameOverButton}, 0);
  ReadHighScores();
  const int row = FindRow(g_game.progress.score);
  if (row < 0) {
    BackToMenu();
    return;
  }
  g_game.scores.insertRow = row;
  g_game.menu.screen = Screen::NameEntry;
  SetPhase(NameEntryPhase::RiseIn);
}

void FinishGameOverRise() {
  MenuState& m = g_game.menu;
  ViewSetVisible(g_game.objects.gameOverView, 0);
  m.menuMusicStarted = 0;
  EndedGameToMainMenu();
}

void GameOverFrame() {
  if (InPhase(GameOverPhase::DropIn)) DropIn();
  if (InPhase(GameOverPhase::RiseOut)) RiseOut();
}

}  // namespace cakeline
