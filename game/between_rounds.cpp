// The clean-ups that the screens between moments of play share.
#include "game.h"
#include "tessaril.h"

namespace cakeline {

// Resets flags, frame counter and pictures together, so no hazard stays active without its view.
// The belt lock is released as well, because the padlock view is hidden here.
void ClearHazardsShown() {
  HazardState& h = g_game.hazards;
  const Objects& o = g_game.objects;
  h.badOneShown = 0;
  ViewSetVisible(o.badOneView, 0);
  h.hazardFrames = 0;
  ShowViews({o.bombView, o.bananaView, o.plugView, o.padlockView}, 0);
  h.bananaActive = 0;
  h.plugActive = 0;
  h.bombActive = 0;
  g_game.round.beltLocked = 0;
}

void EndedGameToMainMenu() {
  g_game.round.ordersServed = 0;
  g_game.round.roundOver = 0;
  g_game.menu.screen = Screen::MainMenu;
  SetPhase(MainMenuPhase::Build);
}

void ClearArrow() {
  RoundState& r = g_game.round;
  r.arrowFrame = 0;
  r.arrowLoops = 0;
  r.arrowActive = 0;
  ViewSetVisible(g_game.objects.arrowView, 0);
}

// Putting the first image back while the view is hidden keeps the picture in step with splashFrame
// 0 when it is shown again.
void ResetSplash() {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  ViewSetVisible(o.splashView, 0);
  r.splashFrame = 0;
  r.splashActive = 0;
  ViewSetImage(o.splashView, o.splashImages[0]);
}

}  // namespace cakeline
