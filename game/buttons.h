// The values the game gives its buttons and touch areas: one list for where they are made and
// where their presses are dispatched. The numbers are the game's own; any distinct values would
// serve.
#pragma once

namespace cakeline {

enum class ButtonId : int {
  // The main menu.
  NewGame = 0,
  HighScores = 1,
  Options = 2,
  About = 3,
  Help = 100,
  // The options panel.
  FewerLives = 5,
  MoreLives = 6,
  Sound = 29,
  OptionsBack = 31,  // also the about panel's
  // The high-score panel.
  HighScoresBack = 33,
  Global = 200,
  Local = 201,
  // The help pages.
  HelpNext = 250,
  HelpPrevious = 251,
  HelpQuit = 252,
  // The ready panel.
  Start = 9,
  ReadyBack = 32,
  // The twelve dispenser buttons: four bases, four creams, four toppings.
  FirstDispenser = 10,
  LastDispenser = 21,
  // The round's bottom bar, the in-round menu, the level's end and the game's.
  Pause = 22,
  RoundMenu = 23,
  Resume = 24,
  Quit = 30,
  Continue = 26,
  Result = 27,
  GameOverOk = 28,
  // The name entry and its warning.
  NameOk = 25,
  WarningOk = 98,
};

inline constexpr int kDispenserButtons = 12;
inline constexpr int kKindsPerDispenser = 4;

// The dispenser button at `index` 0..11, bases first.
constexpr ButtonId DispenserButtonId(int index) {
  return static_cast<ButtonId>(static_cast<int>(ButtonId::FirstDispenser) + index);
}

enum class TouchId : int {
  VolumeDown = 2,
  VolumeUp = 3,
  PauseOverlay = 5,
  SpeedLever = 99,
};

}  // namespace cakeline
