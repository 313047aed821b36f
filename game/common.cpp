// Small helpers shared by every screen: gated effects, number texts, showing lists of objects.
#include <cstdio>

#include "game.h"
#include "tessaril.h"

namespace cakeline {

// The one state object that the screens, callbacks and frame routine share.
GameState g_game;

const char* ScreenName(Screen screen) {
  switch (screen) {
    case Screen::Options:
      return "Options";
    case Screen::MainMenu:
      return "MainMenu";
    case Screen::HighScores:
      return "HighScores";
    case Screen::About:
      return "About";
    case Screen::Ready:
      return "Ready";
    case Screen::Round:
      return "Round";
    case Screen::RoundMenu:
      return "RoundMenu";
    case Screen::LevelResult:
      return "LevelResult";
    case Screen::GameOver:
      return "GameOver";
    case Screen::NameEntry:
      return "NameEntry";
    case Screen::Help:
      return "Help";
  }
  // Reached only for a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new screen lacks a name.
  return "Unknown";
}

void PlayEffect(int sound) {
  // Only the value 1 counts as on.
  if (g_game.menu.soundOn == 1) SoundPlay(sound);
}

void SetTextNumber(int text, const char* format, int value) {
  // The format must take exactly one int; snprintf cuts longer results to 31 characters.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  TextSetText(text, buffer);
}

// Returns the handle so that a creating call can be wrapped directly, as HiddenTouchView does.
int HiddenView(int view) {
  ViewSetVisible(view, 0);
  return view;
}

// The id travels as the button's int value, and OnButton casts it back to choose the handler.
int HiddenButton(const char* prefix, int x, int y, ButtonId id) {
  const int button = ButtonAdd(prefix, x, y, OnButton, static_cast<int>(id));
  ButtonSetVisible(button, 0);
  return button;
}

int HiddenTouchView(const char* file, int x, int y, TouchId id) {
  return HiddenView(ViewAddFileTouch(file, x, y, OnTouch, static_cast<int>(id)));
}

void ShowViews(std::initializer_list<int> views, int visible) {
  for (int view : views) ViewSetVisible(view, visible);
}

void ShowButtons(std::initializer_list<int> buttons, int visible) {
  for (int button : buttons) ButtonSetVisible(button, visible);
}

}  // namespace cakeline
