// Pause with its overlay, and the in-round menu that resumes the round or quits to the main menu.
#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kTouchUp = 3;
constexpr int kPanelStep = 50;     // pixels the menu panel slides each frame
constexpr int kPanelArrived = 51;  // x below this: the panel snaps to the left edge
constexpr int kPanelGone = 480;    // x at which the panel has left the screen

// The panel slides in from the right and its two buttons appear.
void SlideIn() {
  const Objects& o = g_game.objects;
  ViewSetVisible(o.roundMenuView, 1);
  const int x = ViewGetx(o.roundMenuView);
  if (x >= kPanelArrived) {
    ViewSetxy(o.roundMenuView, x - kPanelStep, 0);
    return;
  }
  ViewSetxy(o.roundMenuView, 0, 0);
  TextSetText(o.timeText, kBlankTime);
  TextSetText(o.scoreText, kBlankScore);
  ShowButtons({o.quitButton, o.resumeButton}, 1);
  SetPhase(RoundMenuPhase::Idle);
}

// Slides the panel out to the right; true once it has left the screen.
bool SlideOut() {
  const int view = g_game.objects.roundMenuView;
  const int x = ViewGetx(view);
  if (x >= kPanelGone) return true;
  ViewSetxy(view, x + kPanelStep, 0);
  return false;
}

// Back to the round, which shows its controls again.
void BackToRound() {
  if (!SlideOut()) return;
  MenuState& m = g_game.menu;
  ViewSetVisible(g_game.objects.roundMenuView, 0);
  m.frozen = 0;
  m.screen = Screen::Round;
  SetPhase(RoundPhase::Resume);
}

// On to the main menu. The panel stays where it stopped, off the screen.
void BackToMainMenu() {
  if (!SlideOut()) return;
  EndedGameToMainMenu();
  g_game.menu.frozen = 0;
  g_game.menu.menuBusy = 0;
}

// The quit takes down everything of the round at once.
void HidePlayField() {
  const Objects& o = g_game.objects;
  ViewSetImage(o.backgroundView, o.menuImage);
  ViewSetVisible(o.speedLeverView, 0);
  for (const OrderSlot& slot : g_game.round.orderSlots) {
    ShowViews({slot.baseView, slot.creamView, slot.toppingView}, 0);
  }
  for (int view : o.dispenserViews) ViewSetVisible(view, 0);
  for (int button : o.gridButtons) ButtonSetVisible(button, 0);
  ShowButtons({o.pauseButton, o.roundMenuButton}, 0);
  for (int view : o.lifeViews) ViewSetVisible(view, 0);
  ShowViews({o.verdictView, o.beltView}, 0);
  TextSetText(o.timeText, kBlankTime);
  TextSetText(o.scoreText, kBlankScore);
}

}  // namespace

void PausePressed() {
  MenuState& m = g_game.menu;
  if (m.frozen != 0) return;
  PlayEffect(g_game.objects.pauseSound);
  ViewSetVisible(g_game.objects.pauseView, 1);
  m.frozen = 1;
}

void PauseTouch(int kind) {
  if (kind != kTouchUp) return;
  g_game.menu.frozen = 0;
  ViewSetVisible(g_game.objects.pauseView, 0);
}

void RoundMenuPressed() {
  MenuState& m = g_game.menu;
  if (m.frozen != 0) return;
  PlayEffect(g_game.objects.clickSound);
  m.frozen = 1;
  m.screen = Screen::RoundMenu;
  SetPhase(RoundMenuPhase::SlideIn);
}

void ResumePressed() {
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);
  ShowButtons({o.quitButton, o.resumeButton}, 0);
  SetPhase(RoundMenuPhase::BackToRound);
}

void QuitPressed() {
  MenuState& m = g_game.menu;
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);
  TextSetText(o.levelText, kBlankLevel);
  TextSetText(o.coinsText, kBlankCoins);
  ResetSplash();
  ShowButtons({o.quitButton, o.resumeButton}, 0);
  ClearHazardsShown();
  ClearArrow();
  HidePlayField();
  EditSetVisible(o.nameEdit, 0);
  ShowButtons({o.nameOkButton, o.soundButton}, 0);
  m.frozen = 0;
  ShowButtons({o.livesDownButton, o.livesUpButton, o.resumeButton, o.startButton}, 0);
  ShowButtons({o.helpButton}, 1);
  ShowMenuButtons(1);
  ClearBelt();
  m.menuMusicStarted = 0;
  m.menuBusy = 1;
  SetPhase(RoundMenuPhase::ToMainMenu);
}

void RoundMenuFrame() {
  if (InPhase(RoundMenuPhase::SlideIn)) SlideIn();
  if (InPhase(RoundMenuPhase::BackToRound)) BackToRound();
  if (InPhase(RoundMenuPhase::ToMainMenu)) BackToMainMenu();
}

}  // namespace cakeline
