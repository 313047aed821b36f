// The panels that rise from below (options, about, high scores): their slides, what each shows
// once up, their buttons, and the volume knob of the options panel.
#include <algorithm>

#include "game.h"
#include "layout.h"
#include "tessaril.h"

namespace cakeline {
namespace {

// A panel moves 50 pixels a frame and snaps to the top once it is within 31 pixels of it.
constexpr int kPanelStep = 50;
constexpr int kPanelSnapBelow = 31;
constexpr int kPanelRestY = 320;

// The volume knob: two steps a frame between 0 and 100, drawn along its groove.
constexpr int kVolumeStepSize = 2;
constexpr int kVolumeMin = 0, kVolumeMax = 100;
constexpr int kKnobTravel = layout::kKnobMaxX - layout::kKnobMinX;
constexpr int kVolumeIdle = 0, kVolumeLowering = 1, kVolumeRaising = 2;
constexpr int kTouchDown = 1, kTouchUp = 3;

constexpr int kLivesOptionMin = 1, kLivesOptionMax = 3;

int Panel() {
  const Objects& o = g_game.objects;
  switch (g_game.menu.screen) {
    case Screen::Options:
      return o.optionsView;
    case Screen::About:
      return o.aboutView;
    default:
      return o.highScoresView;
  }
}

void ShowLivesText() {
  SetTextNumber(g_game.objects.livesText, "%3d", LivesForOption(g_game.menu.livesOption));
}

void OptionsShown() {
  const Objects& o = g_game.objects;
  ShowMenuBackdrop(0);
  ButtonSetVisible(o.helpButton, 0);
  ShowMenuButtons(0);
  ShowLivesText();
  ShowButtons({o.optionsBackButton, o.soundButton}, 1);
  ViewSetImage(o.soundIconView, g_game.menu.soundOn == 1 ? o.soundOnImage : o.soundOffImage);
  ViewSetxy(o.soundIconView, layout::kSoundIconX, layout::kSoundIconY);
  ViewSetVisible(o.soundIconView, 1);
  ShowViews({o.volumeDownView, o.volumeUpView}, 1);
  ShowButtons({o.livesDownButton, o.livesUpButton}, 1);
  ViewSetVisible(o.volumeKnobView, 1);
}

void AboutShown() {
  const Objects& o = g_game.objects;
  ButtonSetVisible(o.helpButton, 0);
  ShowMenuButtons(0);
  ShowMenuBackdrop(0);
  // The about panel shares the options panel's back button.
  ButtonSetVisible(o.optionsBackButton, 1);
}

void HighScoresShown() {
  const Objects& o = g_game.objects;
  ShowMenuBackdrop(0);
  ShowButtons({o.globalButton, o.localButton, o.highsBackButton}, 1);
  ShowMenuButtons(0);
  ButtonSetVisible(o.helpButton, 0);
  FillTable();
}

void PanelShown() {
  switch (g_game.menu.screen) {
    case Screen::Options:
      OptionsShown();
      break;
    case Screen::About:
      AboutShown();
      break;
    default:
      HighScoresShown();
      break;
  }
}

void Rise(int panel) {
  const int y = ViewGety(panel);
  if (y >= kPanelSnapBelow) {
    ViewSetxy(panel, 0, y - kPanelStep);
    return;
  }
  ViewSetxy(panel, 0, 0);
  PanelShown();
  SetPhase(PanelPhase::Idle);
}

void Fall(int panel) {
  const int y = ViewGety(panel);
  if (y < kPanelRestY) {
    ViewSetxy(panel, 0, y + kPanelStep);
    return;
  }
  ViewSetxy(panel, 0, kPanelRestY);
  g_game.menu.menuBusy = 0;
  g_game.menu.screen = Screen::MainMenu;
  SetPhase(MainMenuPhase::Build);
}

// While a volume control is held the knob moves, and the volume of effects and music follows it.
void MoveVolumeKnob() {
  MenuState& m = g_game.menu;
  if (m.volumeStep == kVolumeLowering) {
    m.volume = std::max(kVolumeMin, m.volume - kVolumeStepSize);
  } else if (m.volumeStep == kVolumeRaising) {
    m.volume = std::min(kVolumeMax, m.volume + kVolumeStepSize);
  } else {
    return;
  }
  const int knobX = m.volume * kKnobTravel / kVolumeMax + layout::kKnobMinX;
  ViewSetxy(g_game.objects.volumeKnobView, knobX, layout::kKnobY);
  SoundSetVolume(m.volume);
}

// A panel's controls are gone: the main menu's buttons come back and the panel falls away.
void StartFall() {
  const Objects& o = g_game.objects;
  ButtonSetVisible(o.helpButton, 1);
  ShowMenuButtons(1);
  PlayEffect(o.slideBackSound);
  g_game.menu.menuBusy = 1;
  SetPhase(PanelPhase::Fall);
}

void CloseOptions() {
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);
  TextSetText(o.livesText, "");
  ShowButtons({o.optionsBackButton, o.soundButton, o.livesDownButton, o.livesUpButton}, 0);
  ShowViews({o.soundIconView, o.volumeDownView, o.volumeUpView, o.volumeKnobView}, 0);
  StartFall();
}

void CloseHighScores() {
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);
  ViewSetVisible(o.notAvailableView, 0);
  ClearTable();
  ShowButtons({o.localButton, o.globalButton, o.highsBackButton}, 0);
  StartFall();
}

void ToggleSound() {
  MenuState& m = g_game.menu;
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);  // heard only when sound was on, that is when turning it off
  m.soundOn = m.soundOn == 0 ? 1 : 0;
  ViewSetImage(o.soundIconView, m.soundOn == 1 ? o.soundOnImage : o.soundOffImage);
}

void ChangeLives(int change) {
  PlayEffect(g_game.objects.clickSound);
  MenuState& m = g_game.menu;
  m.livesOption = std::clamp(m.livesOption + change, kLivesOptionMin, kLivesOptionMax);
  ShowLivesText();
}

}  // namespace

void PanelFrame() {
  const int panel = Panel();
  if (InPhase(PanelPhase::Rise)) Rise(panel);
  if (InPhase(PanelPhase::Fall)) Fall(panel);
  if (g_game.menu.screen == Screen::Options) MoveVolumeKnob();
}

void PanelButton(ButtonId id) {
  const Objects& o = g_game.objects;
  switch (id) {
    case ButtonId::FewerLives:
      ChangeLives(-1);
      break;
    case ButtonId::MoreLives:
      ChangeLives(+1);
      break;
    case ButtonId::Sound:
      ToggleSound();
      break;
    case ButtonId::OptionsBack:
      CloseOptions();
      break;
    case ButtonId::HighScoresBack:
      CloseHighScores();
      break;
    case ButtonId::Global:
      // No online table exists: the table empties and says so.
      PlayEffect(o.clickSound);
      ClearTable();
      ViewSetVisible(o.notAvailableView, 1);
      break;
    case ButtonId::Local:
      ViewSetVisible(o.notAvailableView, 0);
      PlayEffect(o.clickSound);
      ClearTable();
      ReadHighScores();
      FillTable();
      break;
    default:
      break;
  }
}

void VolumeTouch(TouchId id, int kind) {
  if (kind != kTouchDown && kind != kTouchUp) return;
  const Objects& o = g_game.objects;
  const bool down = kind == kTouchDown;
  if (id == TouchId::VolumeDown) {
    ViewSetImage(o.volumeDownView, down ? o.lessPressedImage : o.lessImage);
    g_game.menu.volumeStep = down ? kVolumeLowering : kVolumeIdle;
  } else {
    ViewSetImage(o.volumeUpView, down ? o.morePressedImage : o.moreImage);
    g_game.menu.volumeStep = down ? kVolumeRaising : kVolumeIdle;
  }
}

}  // namespace cakeline
