// Round play: the one-second clock, the round's start, countdown and endings, and the play step.
#include "game.h"
#include "layout.h"
#include "round_layout.h"
#include "tessaril.h"

namespace cakeline {
namespace {

// countdownFrame runs from 0 to 5 while pictures are shown; the value 6 means the countdown is
// done.
constexpr int kCountdownPictures = 6;
constexpr int kCoverTop = -319;    // the cover is gone once it is above this
constexpr int kCoverRise = 40;     // pixels a frame
constexpr int kBeltLastFrame = 8;  // the tenth belt picture is never shown
constexpr int kGameOverDropY = -320;
constexpr int kArrowLastFrame = 9;
constexpr int kArrowLoops = 3;
constexpr int kSplashPictures = 4;
// The time is lost in whole seconds but not always one at a time: a missed drop costs 2, which can
// take it from 1 to -1. A limit catches that where a test for exactly 0 would not.
constexpr int kTimeOverBelow = 1;

void ShowPlayControls() {
  const Objects& o = g_game.objects;
  for (int button : o.gridButtons) ButtonSetVisible(button, 1);
  ShowButtons({o.pauseButton, o.roundMenuButton}, 1);
  for (int view : o.lifeViews) ViewSetVisible(view, 1);
}

// Clears the hazards left from an earlier round and parks their views.
void ResetHazards() {
  // beltLocked is cleared with the flags because it is what keeps the padlock updated in BeltStep.
  // Parking the plug matters as much as clearing plugActive: DispenserOpen looks only at the
  // view's x, so a plug left at 241 would go on blocking the creams.
  HazardState& h = g_game.hazards;
  const Objects& o = g_game.objects;
  h.bombActive = 0;
  h.bananaActive = 0;
  h.plugActive = 0;
  g_game.round.beltLocked = 0;
  for (int view : {o.bombView, o.bananaView, o.plugView, o.padlockView}) {
    ViewSetxy(view, kParkedX, kParkedY);
  }
}

// Sets up the whole round in one call and hands over to Countdown in the same frame. RoundFrame's
// tests for the round's end also follow in that frame, so the time, the order counts and roundOver
// must be ready when this returns.
void StartRound() {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  SetTextNumber(o.levelText, "%3d", g_game.progress.level);
  SetTextNumber(o.coinsText, "%3d", g_game.progress.coins);
  r.beltFrame = 0;
  // Holds back PlayStep, the dispensers and the speed lever until CoverRises clears it.
  g_game.menu.frozen = 1;
  ResetHazards();
  for (int view : o.dispenserViews) ViewSetVisible(view, 1);
  r.beltSpeed = 0;
  // The lever's picture has to agree with beltSpeed, which was just set to 0; SpeedLeverTouch
  // changes the two together as well.
  ViewSetImage(o.speedLeverView, o.speedImages[0]);
  ViewSetVisible(o.speedLeverView, 1);
  ClearBelt();
  r.orderDone = 0;
  StartLevel();
  for (int view : o.coinViews) ViewSetVisible(view, 0);
  ButtonSetVisible(o.startButton, 0);
  ViewSetImage(o.backgroundView, o.gameImage);
  ShowPlayControls();
  ViewSetImage(o.beltView, o.beltImages[0]);
  ViewSetxy(o.beltView, layout::kBeltX, layout::kBeltY);
  ViewSetVisible(o.beltView, 1);
  // The slots need their positions before ShowOrderColumn moves the views to them.
  PlaceOrderColumn();
  ViewSetVisible(o.verdictView, 1);
  ShowOrderColumn();
  // The last round left this cover above the screen. Without the move back to 0, CoverRises would
  // find it already past kCoverTop and start play at once.
  ViewSetxy(o.countView, 0, 0);
  ShowViews({o.countView, o.countdownView}, 1);
  r.countdownFrame = 0;
  SetPhase(RoundPhase::Countdown);
}

void Countdown() {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  // Six calls show pictures 0 to 5. The seventh hides the view and changes the phase, and
  // CoverRises then runs in that same frame.
  if (r.countdownFrame < kCountdownPictures) {
    ViewSetImage(o.countdownView, o.countdownImages[static_cast<std::size_t>(r.countdownFrame)]);
    r.countdownFrame += 1;
    return;
  }
  ViewSetVisible(o.countdownView, 0);
  SetPhase(RoundPhase::Cover);
}

void CoverRises() {
  const int cover = g_game.objects.countView;
  const int y = ViewGety(cover);
  // From y 0 the cover takes eight steps of 40 to reach -320; the ninth call finds it above -319,
  // hides it and unfreezes play.
  if (y < kCoverTop) {
    ViewSetVisible(cover, 0);
    g_game.menu.frozen = 0;
    SetPhase(RoundPhase::Play);
    return;
  }
  ViewSetxy(cover, ViewGetx(cover), y - kCoverRise);
}

void BackFromRoundMenu() {
  const Objects& o = g_game.objects;
  ViewSetImage(o.backgroundView, o.gameImage);
  ShowPlayControls();
  ViewSetVisible(o.beltView, 1);
  // ShowPlayControls has just turned on every life icon, whatever the number of lives left, so
  // this raises the flag that Judge also sets when a life is lost.
  g_game.round.livesDirty = 1;
  SetPhase(RoundPhase::Play);
}

// Time over and well done end the round alike, with their own picture and sound.
void EndRound(int picture, int sound) {
  const Objects& o = g_game.objects;
  ClearBelt();
  // Turns off both end tests in RoundFrame, so a round ends once and its sound is not started
  // again on the next frame.
  g_game.round.roundOver = 1;
  g_game.menu.frozen = 1;
  // Hiding alone is not enough: StartRound shows this view again without giving it a picture, and
  // the old verdict would reappear.
  ViewSetImage(o.verdictView, o.blankImage);
  ViewSetVisible(o.verdictView, 0);
  PlayEffect(sound);
  ViewSetVisible(picture, 1);
  ButtonSetVisible(o.continueButton, 1);
}

void ArrowStep() {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  if (r.arrowActive != 1) return;
  r.arrowFrame += 1;
  if (r.arrowFrame < kArrowLastFrame) {
    ViewSetImage(o.arrowView, o.arrowImages[static_cast<std::size_t>(r.arrowFrame)]);
  } else if (r.arrowLoops < kArrowLoops) {
    r.arrowFrame = 0;
    r.arrowLoops += 1;
  } else {
    r.arrowLoops = 0;
    r.arrowActive = 0;
    // Judge shows the arrow without choosing a picture, so the first one is put back before the
    // view is hidden.
    ViewSetImage(o.arrowView, o.arrowImages[0]);
    ViewSetVisible(o.arrowView, 0);
  }
}

// Plays the splash that FailedCakeSplashes starts, one picture a play step. The fail verdict stays
// up meanwhile and is blanked on the step after the last picture.
void SplashStep() {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  if (r.splashActive != 1) return;
  if (r.splashFrame < kSplashPictures) {
    ViewSetImage(o.splashView, o.splashImages[static_cast<std::size_t>(r.splashFrame)]);
    r.splashFrame += 1;
    return;
  }
  ViewSetImage(o.verdictView, o.blankImage);
  ViewSetVisible(o.splashView, 0);
  r.splashFrame = 0;
  r.splashActive = 0;
  // FailedCakeSplashes shows the view without setting its picture, so it has to be left on the
  // first one.
  ViewSetImage(o.splashView, o.splashImages[0]);
}

void GameOverIfNoLives() {
  // The cakes move later in PlayStep, so a life lost there is noticed on the next frame. Freezing
  // play below keeps this from running again.
  if (g_game.progress.lives >= 1) return;
  PlayEffect(g_game.objects.gameOverSound);
  ViewSetxy(g_game.objects.gameOverView, 0, kGameOverDropY);
  g_game.menu.screen = Screen::GameOver;
  SetPhase(GameOverPhase::DropIn);
  g_game.menu.frozen = 1;
}

void BeltStep() {
  RoundState& r = g_game.round;
  if (r.beltLocked == 1) {
    UpdateHazard(kPadlock);
    return;
  }
  // A faster belt skips pictures. Speed 0 shows all nine, 0 to 8; speed 2 adds 3 each time and
  // shows 3, 6, then 0, because 9 is past the last frame.
  r.beltFrame += r.beltSpeed + 1;
  if (r.beltFrame > kBeltLastFrame) r.beltFrame = 0;
  ViewSetImage(g_game.objects.beltView,
               g_game.objects.beltImages[static_cast<std::size_t>(r.beltFrame)]);
}

void PlayStep() {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  ArrowStep();
  ExplosionDisplay();
  SplashStep();
  SetTextNumber(o.timeText, "%3d", r.timeLeft);
  SetTextNumber(o.scoreText, "%6d", g_game.progress.score);
  AdvanceOrders();
  RefreshLives();
  // Game over freezes the round, but this frame's movement still completes.
  GameOverIfNoLives();
  BeltStep();
  // Cakes move before the drops, so a drop is tested against the place its cake holds at the end
  // of this frame.
  for (Cake& c : r.cakes) {
    if (c.active == 1) UpdateCake(c);
  }
  // kDropsUsed is also the range LaunchDrop searches for a free record; a drop launched beyond it
  // would never move.
  for (int i = 0; i < kDropsUsed; ++i) {
    if (r.creamDrops[static_cast<std::size_t>(i)].active == 1) UpdateCreamDrop(i);
  }
  for (int i = 0; i < kDropsUsed; ++i) {
    if (r.toppingDrops[static_cast<std::size_t>(i)].active == 1) UpdateToppingDrop(i);
  }
  const HazardState& h = g_game.hazards;
  if (h.bananaActive == 1) UpdateHazard(kBanana);
  if (h.bombActive == 1) UpdateHazard(kBomb);
  if (h.plugActive == 1) UpdateHazard(kPlug);
}

}  // namespace

void SecondClock() {
  // Counts one frame per call and looks at neither the phase nor frozen, so the caller decides
  // when time runs.
  RoundState& r = g_game.round;
  r.secondFrames += 1;
  if (r.secondFrames / kFramesPerSecond == 1) {
    r.timeLeft -= 1;
    r.secondFrames = 0;
  }
}

// Each step is tested against the phase the steps before it left, so a round's start runs into
// the countdown, and the cover's last rise into play, within one frame.
void RoundFrame() {
  MenuState& m = g_game.menu;
  RoundState& r = g_game.round;
  if (InPhase(RoundPhase::Start)) StartRound();
  if (InPhase(RoundPhase::Countdown)) Countdown();
  if (InPhase(RoundPhase::Cover)) CoverRises();
  if (InPhase(RoundPhase::Resume)) BackFromRoundMenu();
  // Time over is tested first: a round whose time runs out as its last order is served is lost.
  if (r.timeLeft < kTimeOverBelow && r.roundOver == 0) {
    EndRound(g_game.objects.timeOverView, g_game.objects.clockSound);
  }
  if (r.ordersServed == r.ordersTotal && r.roundOver == 0) {
    EndRound(g_game.objects.wellDoneView, g_game.objects.levelUpSound);
  }
  // Tested last, so an ending found above stops play in this same frame, and a cover that has just
  // gone starts it.
  if (m.frozen == 0) PlayStep();
}

}  // namespace cakeline
