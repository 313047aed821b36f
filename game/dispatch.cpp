// The frame routine's dispatch on the active screen, and the button and touch callbacks: every
// button and touch area goes to its handler here.
#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kTouchMove = 2;

// Runs the frame work of the one active screen. The three panels share PanelFrame, and a handler
// that changes menu.screen takes effect at the next call.
void ScreenWork() {
  switch (g_game.menu.screen) {
    case Screen::MainMenu:
      MainMenuFrame();
      break;
    case Screen::Options:
    case Screen::About:
    case Screen::HighScores:
      PanelFrame();
      break;
    case Screen::Help:
      HelpFrame();
      break;
    case Screen::Ready:
      ReadyFrame();
      break;
    case Screen::Round:
      RoundFrame();
      break;
    case Screen::RoundMenu:
      RoundMenuFrame();
      break;
    case Screen::GameOver:
      GameOverFrame();
      break;
    case Screen::NameEntry:
      NameEntryFrame();
      break;
    case Screen::LevelResult:
      break;  // buttons only
  }
}

// Both ends count: 10 and 21 are dispensers, while 22 is Pause.
bool IsDispenser(int value) {
  return value >= static_cast<int>(ButtonId::FirstDispenser) &&
         value <= static_cast<int>(ButtonId::LastDispenser);
}

}  // namespace

int OnButton(int value) {
  const auto id = static_cast<ButtonId>(value);
  // Tested before the switch because the values 11..20 have no enumerators of their own. Value 15,
  // for example, would match no case and the press would be lost.
  if (IsDispenser(value)) {
    DispenserButton(id);
    return 0;
  }
  switch (id) {
    case ButtonId::NewGame:
    case ButtonId::HighScores:
    case ButtonId::Options:
    case ButtonId::About:
    case ButtonId::Help:
      MainMenuButton(id);
      break;
    case ButtonId::FewerLives:
    case ButtonId::MoreLives:
    case ButtonId::Sound:
    case ButtonId::OptionsBack:
    case ButtonId::HighScoresBack:
    case ButtonId::Global:
    case ButtonId::Local:
      PanelButton(id);
      break;
    case ButtonId::HelpNext:
    case ButtonId::HelpPrevious:
    case ButtonId::HelpQuit:
      HelpPageButton(id);
      break;
    case ButtonId::Start:
    case ButtonId::ReadyBack:
      ReadyButton(id);
      break;
    case ButtonId::Pause:
      PausePressed();
      break;
    case ButtonId::RoundMenu:
      RoundMenuPressed();
      break;
    case ButtonId::Resume:
      ResumePressed();
      break;
    case ButtonId::Quit:
      QuitPressed();
      break;
    case ButtonId::Continue:
      ContinuePressed();
      break;
    case ButtonId::Result:
      ResultPressed();
      break;
    case ButtonId::GameOverOk:
      GameOverPressed();
      break;
    case ButtonId::NameOk:
      NameOkPressed();
      break;
    case ButtonId::WarningOk:
      WarningOkPressed();
      break;
    case ButtonId::FirstDispenser:
    case ButtonId::LastDispenser:
      break;  // taken above with the dispensers between them
  }
  return 0;
}

int OnTouch(int value, int kind, int /*x*/, int /*y*/) {
  // Moves are dropped here, so the handlers below see only the other touch events.
  if (kind == kTouchMove) return 0;
  // Touch values are numbered apart from button values and overlap them: 5 is PauseOverlay here
  // but FewerLives in ButtonId. A touch area must therefore be registered with OnTouch, not
  // OnButton.
  const auto id = static_cast<TouchId>(value);
  switch (id) {
    case TouchId::VolumeDown:
    case TouchId::VolumeUp:
      VolumeTouch(id, kind);
      break;
    case TouchId::PauseOverlay:
      PauseTouch(kind);
      break;
    case TouchId::SpeedLever:
      SpeedLeverTouch(kind);
      break;
  }
  return 0;
}

}  // namespace cakeline

using namespace cakeline;

void AppFrame(void) {
  // Freezing stops both clocks but not the screen's own work, which still runs every frame. The
  // clocks go first, so the screen sees their changes within the same frame.
  if (g_game.menu.frozen == 0) {
    SecondClock();
    HazardClock();
  }
  ScreenWork();
}

// Leaving the app only prints a message; no game state is written here.
void AppExit(void) { DebugPrint("AppExit"); }
