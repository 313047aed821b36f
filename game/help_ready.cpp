// The three help pages sliding in from the right, and the ready screen that leads into a game.
#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kHelpStep = 50;
// At or above this x another full step is taken; below it the page lands. From the resting x of
// 320 it steps 270, 220, 170, 120, 70, 20, and the seventh frame puts it at 0.
constexpr int kHelpSnapBelow = 31;
constexpr int kHelpOutUntil = 350;
constexpr int kHelpPages = 3;

// Ready: the panel slides in from the left, and out to the left for the round or the menu.
constexpr int kReadyStep = 50;
constexpr int kRoundWhenBelow = -579;  // twelve frames from 0
constexpr int kMenuWhenBelow = -679;   // fourteen frames from 0

// Needs helpPage in 1 to 3, since page 1 uses index 0; a page of 0 would wrap to a huge index in
// the cast.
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
  // The menu is hidden only now, so it stays in view beside the page while the page slides in.
  ShowMenuBackdrop(0);
  ButtonSetVisible(o.helpButton, 0);
  ShowMenuButtons(0);
  SetPhase(HelpPhase::Idle);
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
  SetPhase(HelpPhase::SlideOut);
}

// From 0 the page takes seven steps to 350; the eighth frame then puts it away.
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
  // Runs after ResetGame so that the icons show the lives that call leaves: with 3 lives, icons 0
  // to 2 get lifeImage and icons 3 and 4 lifeLostImage.
  for (int i = 0; i < kLifeIcons; ++i) {
    const int image = i < g_game.progress.lives ? o.lifeImage : o.lifeLostImage;
    ViewSetImage(o.lifeViews[static_cast<std::size_t>(i)], image);
  }
  g_game.hazards.badOneShown = 0;
  g_game.hazards.hazardFrames = 0;
  g_game.progress.timeBonus = 0;
  // At zero HazardClock spawns nothing.
  g_game.hazards.hazardsLeft = 0;
  ButtonSetVisible(o.helpButton, 0);
  ShowMenuButtons(0);
  ShowButtons({o.readyBackButton, o.startButton}, 1);
  SetPhase(ReadyPhase::Idle);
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
  // The limit is tested before the move: the twelfth frame computes -600 and switches screens,
  // leaving the panel at -550.
  const int x = ViewGetx(o.readyView) - kReadyStep;
  if (x < kRoundWhenBelow) {
    // The panel stays where it stopped, off the screen.
    g_game.menu.screen = Screen::Round;
    // Phase numbers repeat between screens, so screen and phase must change together; 1 is Start
    // here but SlideIn on the help screen.
    SetPhase(RoundPhase::Start);
    return;
  }
  ViewSetxy(o.readyView, x, 0);
}

void ReadyBackToMenu() {
  const int x = ViewGetx(g_game.objects.readyView) - kReadyStep;
  if (x < kMenuWhenBelow) {
    g_game.menu.screen = Screen::MainMenu;
    SetPhase(MainMenuPhase::Build);
    g_game.menu.menuBusy = 0;
    return;
  }
  ViewSetxy(g_game.objects.readyView, x, 0);
}

}  // namespace

// Also restores x to 320, the start of the next slide-in, because sliding out ends at 350.
void PutHelpAway() {
  const Objects& o = g_game.objects;
  ShowHelpButtons(0);
  ViewSetxy(o.helpView, kHelpViewRestX, 0);
  ViewSetVisible(o.helpView, 0);
  g_game.menu.screen = Screen::MainMenu;
  SetPhase(MainMenuPhase::Build);
}

// The order matters. Leaving sets SlideOut, so the first step out happens in the same frame.
// SlideOut comes last because it ends in MainMenuPhase::Build, whose number 1 would otherwise
// match SlideIn.
void HelpFrame() {
  if (InPhase(HelpPhase::SlideIn)) HelpSlideIn();
  if (InPhase(HelpPhase::Leaving)) HelpLeave();
  if (InPhase(HelpPhase::SlideOut)) HelpSlideOut();
}

void HelpPageButton(ButtonId id) {
  const Objects& o = g_game.objects;
  MenuState& m = g_game.menu;
  if (id == ButtonId::HelpQuit) {
    ShowHelpButtons(0);
    PlayEffect(o.clickSound);
    PlayEffect(o.slideBackSound);
    SetPhase(HelpPhase::Leaving);
    return;
  }
  PlayEffect(o.clickSound);
  if (id == ButtonId::HelpNext) m.helpPage = m.helpPage % kHelpPages + 1;
  // Adding kHelpPages keeps the remainder from going negative: page 1 gives 2 % 3 + 1 = 3, and
  // page 3 gives 4 % 3 + 1 = 2.
  if (id == ButtonId::HelpPrevious) m.helpPage = (m.helpPage + kHelpPages - 2) % kHelpPages + 1;
  ShowHelpPage();
}

void ReadyFrame() {
  if (InPhase(ReadyPhase::SlideIn)) ReadySlideIn();
  if (InPhase(ReadyPhase::LeaveForRound)) ReadyLeaveForRound();
  if (InPhase(ReadyPhase::BackToMenu)) ReadyBackToMenu();
}

// An id other than Start counts as going back to the menu.
void ReadyButton(ButtonId id) {
  if (g_game.menu.menuBusy != 0) return;
  const Objects& o = g_game.objects;
  if (id == ButtonId::Start) {
    PlayEffect(o.clickSound);
    PlayEffect(o.startSound);
    MusicLoop(o.playMusic);
    SetPhase(ReadyPhase::LeaveForRound);
    return;
  }
  PlayEffect(o.clickSound);
  PlayEffect(o.slideBackSound);
  ShowButtons({o.startButton, o.readyBackButton}, 0);
  ButtonSetVisible(o.helpButton, 1);
  ShowMenuButtons(1);
  ShowMenuBackdrop(0);
  // Makes further presses here return at once until ReadyBackToMenu clears it at the end of the
  // slide.
  g_game.menu.menuBusy = 1;
  SetPhase(ReadyPhase::BackToMenu);
}

}  // namespace cakeline
