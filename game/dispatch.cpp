// The frame routine's dispatch on the active screen, and the button and touch callbacks.
#include <algorithm>
#include <array>

#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kTouchMove = 2;
constexpr int kVolumeDownValue = 2;
constexpr int kVolumeUpValue = 3;
constexpr int kPauseOverlayValue = 5;
constexpr int kSpeedLeverValue = 99;
constexpr int kNameOkValue = 25;
constexpr int kWarningOkValue = 98;
constexpr int kFirstGridValue = 10;
constexpr int kLastGridValue = 21;
// Button values by the screens that handle them.
constexpr std::array kMenuButtonValues = {0,  1,  2,   3,   5,   6,   9,   29, 31,
                                          32, 33, 100, 200, 201, 250, 251, 252};
constexpr std::array kRoundScreenButtonValues = {22, 23, 24, 26, 27, 28, 30};

template <typename List>
bool Contains(const List& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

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

}  // namespace

int OnButton(int value) {
  if (Contains(kMenuButtonValues, value)) MenuButton(value);
  if (Contains(kRoundScreenButtonValues, value)) RoundScreensButton(value);
  if (value == kNameOkValue || value == kWarningOkValue) NameEntryButton(value);
  if (value >= kFirstGridValue && value <= kLastGridValue) DispenserButton(value);
  return 0;
}

int OnTouch(int value, int kind, int /*x*/, int /*y*/) {
  if (kind == kTouchMove) return 0;
  if (value == kVolumeDownValue || value == kVolumeUpValue) VolumeTouch(value, kind);
  if (value == kPauseOverlayValue) PauseTouch(kind);
  if (value == kSpeedLeverValue) SpeedLeverTouch(kind);
  return 0;
}

}  // namespace cakeline

using namespace cakeline;

void AppFrame(void) {
  if (g_game.menu.frozen == 0) {
    SecondClock();
    HazardClock();
  }
  ScreenWork();
}

void AppExit(void) { DebugPrint("AppExit"); }
