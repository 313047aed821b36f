// The pieces on the play field: cakes falling, riding and judged; creams and toppings falling.
#include "game.h"
#include "round_layout.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kFallStep = 3;       // pixels a frame, for bases, creams and toppings
constexpr int kBeltLine = 210;     // a base falls until its y reaches this
constexpr int kBeltEnd = 410;      // the belt carries cakes while their x is below this
constexpr int kJudgingLine = 408;  // a cake is judged once its x passes this
constexpr int kVerdictClearX = 420;
constexpr int kScreenExit = 500;         // a served cake or a missed topping leaves the screen here
constexpr int kBeltSteps[] = {2, 3, 4};  // by beltSpeed
constexpr int kServedPoints = 500;
constexpr int kServedVerdict = 1;
constexpr int kFailedVerdict = 2;

// A cake's cream and topping views sit above its base.
constexpr int kCreamDx = -4;
constexpr int kCreamDy = -46;
constexpr int kToppingDy = -30;
constexpr int kToppingStartDy = -20;

// Creams: splat pictures 1..11 are shown; the twelfth step ends the drop.
constexpr int kCreamFloor = 170;
constexpr int kCreamSplatFrom = 168;
constexpr int kCreamLastFrame = 12;
// A cream lands on a cake whose x is 46 to 74 to its right (dx -74..-46, exclusive bounds here).
constexpr int kCreamCatchDxLow = -75;
constexpr int kCreamCatchDxHigh = -45;
// Toppings: they are lost once they pass y 218, and then tumble off to the right.
constexpr int kToppingFloor = 220;
constexpr int kToppingMissFrom = 218;
constexpr int kToppingSideSpeed = 5;
constexpr int kToppingUpRange = 5;
constexpr int kToppingLeastUp = 5;
constexpr int kToppingSpinStep = 20;
constexpr int kToppingCatchDxLow = 0;
constexpr int kToppingCatchDxHigh = 5;
// Both kinds of drop must be between 69 pixels above and 9 below the cake's base.
constexpr int kCatchDyLow = -70;
constexpr int kCatchDyHigh = 10;
constexpr int kMissPenalty = 2;  // seconds

void PlaceCakeViews(const CakeSprite& p) {
  ViewSetxy(p.baseView, p.x, p.y);
  ViewSetxy(p.creamView, p.x + kCreamDx, p.y + kCreamDy);
  ViewSetxy(p.toppingView, p.x, p.y + kToppingDy);
}

void HideCakeViews(const CakeSprite& p) { ShowViews({p.baseView, p.creamView, p.toppingView}, 0); }

// Frees a cake slot; its position stays, so drops still measure against it.
void FreeCake(CakeState& s, CakeSprite& p) {
  s.active = 0;
  p.verdict = 0;
  p.topped = 0;
  p.judged = 0;
  g_game.round.cakesActive -= 1;
}

void NewCake(CakeState& s, CakeSprite& p) {
  const Objects& o = g_game.objects;
  p.topped = 0;
  p.judged = 0;
  p.verdict = 0;
  for (int view : {p.baseView, p.creamView, p.toppingView}) ViewSetRotate(view, 0);
  ViewSetImage(p.baseView, o.baseImages[static_cast<std::size_t>(s.baseKind)]);
  ViewSetxy(p.baseView, s.startX, s.startY);
  ViewSetVisible(p.baseView, 1);
  p.x = s.startX;
  p.y = s.startY;
  ViewSetImage(p.creamView, o.blankImage);
  ViewSetxy(p.creamView, s.startX, s.startY);
  ViewSetImage(p.toppingView, o.blankImage);
  ViewSetxy(p.toppingView, s.startX, s.startY + kToppingStartDy);
  s.isNew = 0;
}

void Judge(int i, CakeSprite& p) {
  RoundState& r = g_game.round;
  ProgressState& progress = g_game.progress;
  const Objects& o = g_game.objects;
  p.judged = 1;
  if (p.topped == 1 && CakeMatchesOrder(i) == 1) {
    r.orderDone = 1;
    PlayEffect(o.okSound);
    ViewSetImage(o.verdictView, o.okImage);
    progress.score += kServedPoints;
    r.ordersServed += 1;
    ViewSetVisible(o.arrowView, 1);
    r.arrowLoops = 0;
    r.arrowActive = 1;
    p.verdict = kServedVerdict;
    return;
  }
  PlayEffect(o.failSound);
  ViewSetImage(o.verdictView, o.failImage);
  p.verdict = kFailedVerdict;
  progress.lives -= 1;
  r.livesDirty = 1;
  progress.failCount += 1;
}

void ServedCakeLeaves(CakeState& s, CakeSprite& p) {
  if (p.x > kVerdictClearX) ViewSetImage(g_game.objects.verdictView, g_game.objects.blankImage);
  if (p.x < kScreenExit) {
    p.x += 1;
    PlaceCakeViews(p);
    return;
  }
  HideCakeViews(p);
  FreeCake(s, p);
}

void FailedCakeSplashes(CakeState& s, CakeSprite& p) {
  RoundState& r = g_game.round;
  r.splashFrame = 0;
  r.splashActive = 1;
  PlayEffect(g_game.objects.cakeSplashSound);
  ViewSetVisible(g_game.objects.splashView, 1);
  HideCakeViews(p);
  FreeCake(s, p);
}

bool InCatchHeight(int dropY, const CakeSprite& p) {
  const int dy = dropY - p.y;
  return dy > kCatchDyLow && dy < kCatchDyHigh;
}

}  // namespace

void UpdateCake(int i) {
  RoundState& r = g_game.round;
  CakeState& s = r.cakeStates[static_cast<std::size_t>(i)];
  CakeSprite& p = r.cakeSprites[static_cast<std::size_t>(i)];
  if (s.isNew == 1) NewCake(s, p);
  if (p.y < kBeltLine && s.blown == 0) {
    p.y += kFallStep;
    PlaceCakeViews(p);
  }
  if (p.y > kBeltLine - 1 && p.x < kBeltEnd && s.blown == 0 && r.beltLocked == 0) {
    p.x += kBeltSteps[r.beltSpeed];
    PlaceCakeViews(p);
  }
  HazardContacts(i);
  if (p.x > kJudgingLine && p.judged == 0 && s.blown == 0) Judge(i, p);
  if (p.verdict == kServedVerdict && p.judged == 1 && s.blown == 0) ServedCakeLeaves(s, p);
  if (p.verdict == kFailedVerdict && s.blown == 0) FailedCakeSplashes(s, p);
}

void UpdateCreamDrop(int i) {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  CreamDrop& d = r.creamDrops[static_cast<std::size_t>(i)];
  const int view = o.creamDropViews[static_cast<std::size_t>(i)];
  const auto& splats = o.creamSplatImages[static_cast<std::size_t>(d.kind)];
  if (d.isNew == 1) {
    ViewSetImage(view, splats[1]);
    ViewSetxy(view, d.x, d.y);
    ViewSetVisible(view, 1);
    d.isNew = 0;
    d.falling = 1;
    d.frame = 1;
  }
  if (d.y < kCreamFloor) {
    d.y += kFallStep;
    ViewSetxy(view, d.x, d.y);
  }
  if (d.y > kCreamSplatFrom) {
    d.frame += 1;
    if (d.frame < kCreamLastFrame) {
      ViewSetImage(view, splats[static_cast<std::size_t>(d.frame)]);
    } else {
      // A cream that splatted on nothing is lost, and costs time once its splat has played.
      ViewSetVisible(view, 0);
      d.falling = 0;
      d.active = 0;
      r.timeLeft -= kMissPenalty;
      r.creamsActive -= 1;
    }
  }
  // Every slot is tested, free or not: a free slot keeps its last position.
  for (int j = 0; j < kCakeSlots; ++j) {
    const CakeSprite& p = r.cakeSprites[static_cast<std::size_t>(j)];
    const int dx = d.x - p.x;
    if (dx > kCreamCatchDxLow && dx < kCreamCatchDxHigh && d.frame == 1 && InCatchHeight(d.y, p) &&
        d.falling == 1) {
      ViewSetImage(p.creamView, o.creamImages[static_cast<std::size_t>(d.kind)]);
      ViewSetVisible(p.creamView, 1);
      ViewSetVisible(view, 0);
      d.active = 0;
      d.falling = 0;
      r.creamsActive -= 1;
      r.cakeStates[static_cast<std::size_t>(j)].creamKind = d.kind;
      return;
    }
  }
}

void UpdateToppingDrop(int i) {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  ToppingDrop& t = r.toppingDrops[static_cast<std::size_t>(i)];
  const int view = o.toppingDropViews[static_cast<std::size_t>(i)];
  if (t.isNew == 1) {
    ViewSetImage(view, o.toppingImages[static_cast<std::size_t>(t.kind)]);
    ViewSetRotate(view, 0);
    ViewSetVisible(view, 1);
    ViewSetxy(view, t.x, t.y);
    t.isNew = 0;
    t.falling = 1;
    t.vx = kToppingSideSpeed;
    t.vy = RandomGet(kToppingUpRange) + kToppingLeastUp;
    t.missed = 0;
  }
  if (t.y < kToppingFloor && t.missed == 0) {
    t.y += kFallStep;
    ViewSetxy(view, t.x, t.y);
  }
  if (t.y > kToppingMissFrom && t.missed == 0) {
    t.missed = 1;
    r.timeLeft -= kMissPenalty;
  }
  if (t.missed == 1) {
    const int viewX = ViewGetx(view);
    t.spin += kToppingSpinStep;
    if (viewX < kScreenExit) {
      t.x += t.vx;
      t.y -= t.vy;
      ViewSetxy(view, t.x, t.y);
      ViewSetRotate(view, t.spin);
    } else {
      ViewSetVisible(view, 0);
      t.falling = t.active = t.spin = t.vx = t.isNew = t.missed = t.kind = 0;
      r.toppingsActive -= 1;
    }
  }
  if (t.missed != 0) return;
  for (int j = 0; j < kCakeSlots; ++j) {
    CakeSprite& p = r.cakeSprites[static_cast<std::size_t>(j)];
    const int dx = t.x - p.x;
    if (dx > kToppingCatchDxLow && dx < kToppingCatchDxHigh && InCatchHeight(t.y, p) &&
        t.falling == 1) {
      ViewSetImage(p.toppingView, o.toppingImages[static_cast<std::size_t>(t.kind)]);
      ViewSetVisible(p.toppingView, 1);
      ViewSetVisible(view, 0);
      t.falling = 0;
      t.active = 0;
      r.cakeStates[static_cast<std::size_t>(j)].toppingKind = t.kind;
      p.topped = 1;
      r.toppingsActive -= 1;
      return;
    }
  }
}

int CakeMatchesOrder(int i) {
  const CakeState& s = g_game.round.cakeStates[static_cast<std::size_t>(i)];
  const Order& front = g_game.round.orders[0];
  return s.baseKind == front.base && s.creamKind == front.cream && s.toppingKind == front.topping
             ? 1
             : 0;
}

}  // namespace cakeline
