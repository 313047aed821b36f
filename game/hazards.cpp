// Hazards: the bad one's clock, spawning, banana, bomb, plug, padlock and the explosion.
#include "game.h"
#include "layout.h"
#include "round_layout.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kFramesBeforeBadOne = 120;
constexpr int kBadOneFrames = 90;
constexpr int kHazardFrames = 90;  // the plug's and the padlock's time

constexpr int kDiscardedRange = 100;
constexpr int kHazardKinds = 4;  // drawn 0 banana, 1 bomb, 2 plug, 3 padlock
constexpr int kDrawBanana = 0;
constexpr int kDrawBomb = 1;
constexpr int kDrawPlug = 2;
constexpr int kSpots = 2;
constexpr int kLeftSpotX = layout::kBadOneSpotX[0];
constexpr int kRightSpotX = layout::kBadOneSpotX[1];
constexpr int kSpotY = layout::kBadOneSpotY;
constexpr int kRollerOffset = 5;  // banana and bomb start this far right of and below the spot

constexpr int kPlugY = 145;

constexpr int kBananaStartSpin = -90;
constexpr int kBananaFloor = 225;
constexpr int kBananaRollFrom = 222;
constexpr int kBananaSpinStep = 30;
constexpr int kBombStartSpin = 90;
constexpr int kBombFloor = 212;
constexpr int kBombRollFrom = 210;
constexpr int kBombSpinStep = 20;
constexpr int kHazardFall = 3;
constexpr int kHazardRoll = 5;
constexpr int kScreenRight = 480;
constexpr int kSquashedKind = 10;  // matches no order
constexpr int kBananaGoneX = -400;
constexpr int kBananaGoneY = -400;

// A hazard touches a cake whose base is within these distances of the hazard's view.
constexpr int kContactDxLow = -20;
constexpr int kContactDxHigh = 20;
constexpr int kContactDyLow = -20;
constexpr int kContactDyHigh = 30;

// The blown-away flight: a piece flies while it is on the screen or above it.
constexpr int kFlightSpinStep = 10;
constexpr int kFlightRight = 500;
constexpr int kBaseFlightLeft = -60;
constexpr int kPieceFlightLeft = 0;
constexpr int kGoneRight = 480;
constexpr int kGoneLeft = 0;
constexpr int kGoneTop = 0;
constexpr int kGoneBottom = 380;

constexpr int kExplosionDx = -5;
constexpr int kExplosionDy = -20;

void MoveBy(int view, int dx, int dy) { ViewSetxy(view, ViewGetx(view) + dx, ViewGety(view) + dy); }

void SpawnRoller(int view, int spotX, int spin, int kind) {
  ViewSetxy(view, spotX + kRollerOffset, kSpotY + kRollerOffset);
  ViewSetVisible(view, 1);
  g_game.hazards.hazardSpin = spin;
  UpdateHazard(kind);
}

// From the left spot the plug lands on the base or the cream dispenser, from the right spot on
// the cream or the topping dispenser; only the base dispenser has the plug's other picture.
void SpawnPlug(int spotX) {
  HazardState& h = g_game.hazards;
  const Objects& o = g_game.objects;
  const int choice = RandomGet(kSpots);
  int x = 0;
  if (spotX == kLeftSpotX) {
    x = choice == 0 ? kPlugOnBase : kPlugOnCream;
  } else {
    x = choice == 0 ? kPlugOnCream : kPlugOnTopping;
  }
  ViewSetxy(o.plugView, x, kPlugY);
  ViewSetImage(o.plugView, x == kPlugOnBase ? o.plug2Image : o.plugImage);
  h.plugFrames = 0;
  ViewSetVisible(o.plugView, 1);
  UpdateHazard(kPlug);
  PlayEffect(o.corkSound);
  h.plugActive = 1;
}

void SpawnPadlock() {
  const Objects& o = g_game.objects;
  ViewSetxy(o.plugView, kPlugOnBase, kPlugY);
  ViewSetImage(o.plugView, o.plug2Image);
  ViewSetVisible(o.plugView, 1);
  g_game.hazards.padlockFrames = 0;
  ViewSetxy(o.padlockView, layout::kPadlockX, layout::kPadlockY);
  ViewSetVisible(o.padlockView, 1);
  UpdateHazard(kPadlock);
  PlayEffect(o.padlockSound);
  g_game.round.beltLocked = 1;
}

void UpdateBanana() {
  HazardState& h = g_game.hazards;
  const int view = g_game.objects.bananaView;
  if (ViewGety(view) < kBananaFloor) {
    h.hazardSpin += kBananaSpinStep;
    MoveBy(view, 0, kHazardFall);
    ViewSetRotate(view, h.hazardSpin);
  }
  if (ViewGety(view) > kBananaRollFrom) MoveBy(view, kHazardRoll, 0);
  // Off the right edge the banana is left where it is.
  if (ViewGetx(view) > kScreenRight) h.bananaActive = 0;
}

// The bomb has no end of its own: it rolls on, off the screen, until the round is reset.
void UpdateBomb() {
  HazardState& h = g_game.hazards;
  const int view = g_game.objects.bombView;
  if (ViewGety(view) < kBombFloor) {
    h.hazardSpin += kBombSpinStep;
    MoveBy(view, 0, kHazardFall);
    ViewSetRotate(view, h.hazardSpin);
  }
  if (ViewGety(view) > kBombRollFrom) {
    h.hazardSpin += kBombSpinStep;
    MoveBy(view, kHazardRoll, 0);
    ViewSetRotate(view, h.hazardSpin);
  }
}

void UpdatePlug() {
  HazardState& h = g_game.hazards;
  const int view = g_game.objects.plugView;
  h.plugFrames += 1;
  if (h.plugFrames / kHazardFrames != 1) return;
  ViewSetVisible(view, 0);
  ViewSetxy(view, kParkedX, kParkedY);
  h.plugActive = 0;
}

void UpdatePadlock() {
  HazardState& h = g_game.hazards;
  const Objects& o = g_game.objects;
  h.padlockFrames += 1;
  if (h.padlockFrames / kHazardFrames != 1) return;
  ViewSetxy(o.plugView, kParkedX, kParkedY);
  ShowViews({o.padlockView, o.plugView}, 0);
  ViewSetxy(o.padlockView, 0, 0);
  g_game.round.beltLocked = 0;
}

bool Touches(const Cake& c, int view) {
  const int dx = c.x - ViewGetx(view);
  const int dy = c.y - ViewGety(view);
  return dx > kContactDxLow && dx < kContactDxHigh && dy > kContactDyLow && dy < kContactDyHigh;
}

// A flying layer turns and moves by its speed while it is on the screen or above it.
bool Flies(const CakeLayer& layer, int leftEdge) {
  const int x = ViewGetx(layer.view);
  return (x < kFlightRight && x > leftEdge) || ViewGety(layer.view) < 0;
}

void BlownFlight(Cake& c) {
  // The base carries the cake's position with it; the cream and the topping fly on their own.
  if (Flies(c.base, kBaseFlightLeft)) {
    c.spin += kFlightSpinStep;
    ViewSetRotate(c.base.view, c.spin);
    c.x += c.base.vx;
    c.y -= c.base.vy;
    ViewSetxy(c.base.view, c.x, c.y);
  }
  for (const CakeLayer* layer : {&c.cream, &c.topping}) {
    if (!Flies(*layer, kPieceFlightLeft)) continue;
    c.spin += kFlightSpinStep;
    ViewSetRotate(layer->view, c.spin);
    MoveBy(layer->view, layer->vx, -layer->vy);
  }
  if (!(c.x > kGoneRight || c.x < kGoneLeft || c.y < kGoneTop || c.y > kGoneBottom)) return;
  // The cake is lost once its base has left the screen.
  RemoveCake(c);
  g_game.round.livesDirty = 1;
  g_game.progress.lives -= 1;
}

}  // namespace

void HazardClock() {
  HazardState& h = g_game.hazards;
  h.hazardFrames += 1;
  if (h.hazardFrames / kFramesBeforeBadOne == 1 && h.badOneShown == 0 && h.hazardsLeft != 0) {
    h.badOneShown = 1;
    SpawnHazard();
    h.hazardFrames = 0;
  }
  if (h.badOneShown == 1 && h.hazardFrames / kBadOneFrames == 1) {
    h.badOneShown = 0;
    ViewSetVisible(g_game.objects.badOneView, 0);
    h.hazardFrames = 0;
  }
}

void SpawnHazard() {
  HazardState& h = g_game.hazards;
  const Objects& o = g_game.objects;
  // The first draw is thrown away; the draws that follow come in a fixed order, so that the same
  // start gives the same hazards.
  RandomGet(kDiscardedRange);
  h.hazardsLeft -= 1;
  const int kind = RandomGet(kHazardKinds);
  const int spotX = RandomGet(kSpots) == 0 ? kLeftSpotX : kRightSpotX;
  ViewSetxy(o.badOneView, spotX, kSpotY);
  ViewSetVisible(o.badOneView, 1);
  if (kind == kDrawBanana) {
    SpawnRoller(o.bananaView, spotX, kBananaStartSpin, kBanana);
    h.bananaActive = 1;
  } else if (kind == kDrawBomb) {
    SpawnRoller(o.bombView, spotX, kBombStartSpin, kBomb);
    h.bombActive = 1;
  } else if (kind == kDrawPlug) {
    SpawnPlug(spotX);
  } else {
    SpawnPadlock();
  }
}

void UpdateHazard(int kind) {
  switch (kind) {
    case kBanana:
      UpdateBanana();
      break;
    case kBomb:
      UpdateBomb();
      break;
    case kPlug:
      UpdatePlug();
      break;
    case kPadlock:
      UpdatePadlock();
      break;
    default:
      break;
  }
}

void HazardContacts(Cake& c) {
  HazardState& h = g_game.hazards;
  const Objects& o = g_game.objects;
  if (h.bombActive == 1 && c.judged == 0 && Touches(c, o.bombView)) {
    // The bomb stays and may blow away further cakes.
    h.explosionPending = 1;
    h.explosionX = c.x + kExplosionDx;
    h.explosionY = c.y;
    c.blown = 1;
  }
  if (h.bananaActive == 1 && c.judged == 0 && Touches(c, o.bananaView)) {
    PlayEffect(o.bananaPangSound);
    c.base.kind = kSquashedKind;
    ViewSetImage(c.base.view, o.squashedImage);
    h.bananaActive = 0;
    ViewSetxy(o.bananaView, kBananaGoneX, kBananaGoneY);
    ViewSetVisible(o.bananaView, 0);
  }
  if (c.blown == 1) BlownFlight(c);
}

void ExplosionDisplay() {
  HazardState& h = g_game.hazards;
  const Objects& o = g_game.objects;
  if (h.explosionPending != 1) {
    ViewSetVisible(o.explosionView, 0);
    return;
  }
  PlayEffect(o.bananaPangSound);
  ViewSetxy(o.explosionView, h.explosionX, h.explosionY + kExplosionDy);
  ViewSetVisible(o.explosionView, 1);
  h.explosionPending = 0;
}

}  // namespace cakeline
