// The three help pages sliding in from the right, and the ready screen that leads into a game.
#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kIdlePhase = 0;
constexpr int kMainMenuBuildPhase = 1;
constexpr int kRoundStartPhase = 1;

// Help: phase 1 slides in, phase 2 restores the menu behind, phase 3 slides out.
constexpr int kHelpInPhase = 1, kHelpLeavingPhase = 2, kHelpOutPhase = 3;
constexpr int kHelpStep = 50;
constexpr int kHelpSnapBelow = 31;
constexpr int kHelpOutUntil = 350;
constexpr int kHelpPages = 3;
constexpr int kHelpNextValue = 250, kHelpPrevValue = 251, kHelpQuitValue = 252;

// Ready: phase 2 slides in from the left, 4 leaves for the round, 11 goes back to the menu.
constexpr int kReadyInPhase = 2, kReadyStartPhase = 4, kReadyBackPhase = 11;
constexpr int kReadyStep = 50;
constexpr int kRoundWhenBelow = -579;  // twelve frames from 0
constexpr int kMenuWhenBelow = -679;   // fourteen frames from 0
constexpr int kStartValue = 9;

void ShowHelpPage() {
  const Objects& o = g_game.objects;
  ViewSetImage(o.helpView, o.helpImages[static_cast<std::size_t>(g_game.menu.helpPage - 1)]);
}

void ShowHelpButtons(int visible) {
  const Objects& o = g_game.objects;
  ShowButtons({o.helpNextButton, o.helpPrevButton, o.helpQuitButton}, visible);
}

void HelpSlideIn() {
  const Objects& o = g_game.objects;
  const int x = ViewGetx(o.helpView);
  if (x >= kHelpSnapBelow) {
    ViewSetxy(o.helpView, x - kHelpStep, 0);
    return;
  }
  ShowMenuBackdrop(0);
  ButtonSetVisible(o.helpButton, 0);
  ShowMenuButtons(0);
  g_game.menu.phase = kIdlePhase;
  g_game.menu.helpPage = 1;  // the help always opens on its first page
  ShowHelpPage();
  ShowHelpButtons(1);
  ViewSetxy(o.helpView, 0, 0);
}

void HelpLeave() {
  const Objects& o = g_game.objects;
  ViewSetImage(o.backgroundView, o.menuImage);
  ButtonSetVisible(o.helpButton, 1);
  ShowMenuButtons(1);
  g_game.menu.phase = kHelpOutPhase;
}

void HelpSlideOut() {
  const Objects& o = g_game.objects;
  const int x = ViewGetx(o.helpView);
  if (x < kHelpOutUntil) {
    ViewSetxy(o.helpView, x + kHelpStep, 0);
    return;
  }
  PutHelpAway();
}

// The ready panel has arrived: a fresh game is set up behind it.
void ReadyArrived() {
  const Objects& o = g_game.objects;
  ViewSetImage(o.verdictView, o.blankImage);
  ViewSetxy(o.readyView, 0, 0);
  g_game.menu.menuBusy = 0;
  ShowMenuBackdrop(0);
  ResetGame();
  for (int i = 0; i < kLifeIcons; ++i) {
    const int image = i < g_game.progress.lives ? o.lifeImage : o.lifeLostImage;
    ViewSetImage(o.lifeViews[static_cast<std::size_t>(i)], image);
  }
  g_game.hazards.badOneShown = 0;
  g_game.hazards.hazardFrames = 0;
  g_game.progress.timeBonus = 0;
  g_game.hazards.hazardsLeft = 0;
  ButtonSetVisible(o.helpButton, 0);
  ShowMenuButtons(0);
  ShowButtons({o.readyBackButton, o.startButton}, 1);
  g_game.menu.phase = kIdlePhase;
}

void ReadySlideIn() {
  const int x = ViewGetx(g_game.objects.readyView) + kReadyStep;
  if (x < 0) {
    ViewSetxy(g_game.objects.readyView, x, 0);
    return;
  }
  ReadyArrived();
}

void ReadyLeaveForRound() {
  const Objects& o = g_game.objects;
  ViewSetImage(o.backgroundView, o.countImage);
  ShowButtons({o.startButton, o.readyBackButton}, 0);
  const int x = ViewGetx(o.readyView) - kReadyStep;
  if (x < kRoundWhenBelow) {
    // The panel stays where it stopped, off the screen.
    g_game.menu.screen = Screen::Round;
    g_game.menu.phase = kRoundStartPhase;
    return;
  }
  ViewSetxy(o.readyView, x, 0);
}

void ReadyBackToMenu() {
  const int x = ViewGetx(g_game.objects.readyView) - kReadyStep;
  if (x < kMenuWhenBelow) {
    g_game.menu.screen = Screen::MainMenu;
    g_game.menu.phase = kMainMenuBuildPhase;
    g_game.menu.menuBusy = 0;
    return;
  }
  ViewSetxy(g_game.objects.readyView, x, 0);
}

}  // namespace

void PutHelpAway() {
  const Objects& o = g_game.objects;
  ShowHelpButtons(0);
  ViewSetxy(o.helpView, kHelpViewRestX, 0);
  ViewSetVisible(o.helpView, 0);
  g_game.menu.screen = Screen::MainMenu;
  g_game.menu.phase = kMainMenuBuildPhase;
}

void HelpFrame() {
  if (g_game.menu.phase == kHelpInPhase) HelpSlideIn();
  if (g_game.menu.phase == kHelpLeavingPhase) HelpLeave();
  if (g_game.menu.phase == kHelpOutPhase) HelpSlideOut();
}

void HelpPageButton(int value) {
  const Objects& o = g_game.objects;
  MenuState& m = g_game.menu;
  if (value == kHelpQuitValue) {
    ShowHelpButtons(0);
    PlayEffect(o.clickSound);
    PlayEffect(o.slideBackSound);
    m.phase = kHelpLeavingPhase;
    return;
  }
  PlayEffect(o.clickSound);
  if (value == kHelpNextValue) m.helpPage = m.helpPage % kHelpPages + 1;
  if (value == kHelpPrevValue) m.helpPage = (m.helpPage + kHelpPages - 2) % kHelpPages + 1;
  ShowHelpPage();
}

void ReadyFrame() {
  if (g_game.menu.phase == kReadyInPhase) ReadySlideIn();
  if (g_game.menu.phase == kReadyStartPhase) ReadyLeaveForRound();
  if (g_game.menu.phase == kReadyBackPhase) ReadyBackToMenu();
}

void ReadyButton(int value) {
  if (g_game.menu.menuBusy != 0) return;
  const Objects& o = g_game.objects;
  if (value == kStartValue) {
    PlayEffect(o.clickSound);
    PlayEffect(o.startSound);
    MusicLoop(o.playMusic);
    g_game.menu.phase = kReadyStartPhase;
    return;
  }
  PlayEffect(o.clickSound);
  PlayEffect(o.slideBackSound);
  ShowButtons({o.startButton, o.readyBackButton}, 0);
  ButtonSetVisible(o.helpButton, 1);
  ShowMenuButtons(1);
  ShowMenuBackdrop(0);
  g_game.menu.menuBusy = 1;
  g_game.menu.phase = kReadyBackPhase;
}

}  // namespace cakeline
