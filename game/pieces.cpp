// The pieces on the play field: cakes falling, riding and judged; creams and toppings falling.
#include "game.h"
#include "layout.h"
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

// A cake's cream and topping views sit above its base.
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

void PlaceCakeViews(const Cake& c) {
  ViewSetxy(c.base.view, c.x, c.y);
  ViewSetxy(c.cream.view, c.x + layout::kCreamDx, c.y + layout::kCreamDy);
  ViewSetxy(c.topping.view, c.x, c.y + layout::kToppingDy);
}

void NewCake(Cake& c) {
  const Objects& o = g_game.objects;
  c.topped = 0;
  c.judged = 0;
  c.verdict = Verdict::None;
  for (int view : {c.base.view, c.cream.view, c.topping.view}) ViewSetRotate(view, 0);
  ViewSetImage(c.base.view, o.baseImages[static_cast<std::size_t>(c.base.kind)]);
  ViewSetxy(c.base.view, c.startX, c.startY);
  ViewSetVisible(c.base.view, 1);
  c.x = c.startX;
  c.y = c.startY;
  ViewSetImage(c.cream.view, o.blankImage);
  ViewSetxy(c.cream.view, c.startX, c.startY);
  ViewSetImage(c.topping.view, o.blankImage);
  ViewSetxy(c.topping.view, c.startX, c.startY + kToppingStartDy);
  c.isNew = 0;
}

void Judge(Cake& c) {
  RoundState& r = g_game.round;
  ProgressState& progress = g_game.progress;
  const Objects& o = g_game.objects;
  c.judged = 1;
  if (c.topped == 1 && CakeMatchesOrder(c)) {
    r.orderDone = 1;
    PlayEffect(o.okSound);
    ViewSetImage(o.verdictView, o.okImage);
    progress.score += kServedPoints;
    r.ordersServed += 1;
    ViewSetVisible(o.arrowView, 1);
    r.arrowLoops = 0;
    r.arrowActive = 1;
    c.verdict = Verdict::Served;
    return;
  }
  PlayEffect(o.failSound);
  ViewSetImage(o.verdictView, o.failImage);
  c.verdict = Verdict::Failed;
  progress.lives -= 1;
  r.livesDirty = 1;
  progress.failCount += 1;
}

void ServedCakeLeaves(Cake& c) {
  if (c.x > kVerdictClearX) ViewSetImage(g_game.objects.verdictView, g_game.objects.blankImage);
  if (c.x < kScreenExit) {
    c.x += 1;
    PlaceCakeViews(c);
    return;
  }
  RemoveCake(c);
}

void FailedCakeSplashes(Cake& c) {
  RoundState& r = g_game.round;
  r.splashFrame = 0;
  r.splashActive = 1;
  PlayEffect(g_game.objects.cakeSplashSound);
  ViewSetVisible(g_game.objects.splashView, 1);
  RemoveCake(c);
}

bool InCatchHeight(int dropY, const Cake& c) {
  const int dy = dropY - c.y;
  return dy > kCatchDyLow && dy < kCatchDyHigh;
}

// The first cake a drop at (x, y) lands on: its base is dxLow..dxHigh (exclusive) to the drop's
// left and within catching height. Every slot is tested, free or not: a free slot keeps its last
// position.
Cake* CakeUnder(int x, int y, int dxLow, int dxHigh) {
  for (Cake& c : g_game.round.cakes) {
    const int dx = x - c.x;
    if (dx > dxLow && dx < dxHigh && InCatchHeight(y, c)) return &c;
  }
  return nullptr;
}

// A drop lands on a cake's layer: the layer shows it and the drop's own view goes.
void LandOn(CakeLayer& layer, int kind, int image, int dropView) {
  ViewSetImage(layer.view, image);
  ViewSetVisible(layer.view, 1);
  ViewSetVisible(dropView, 0);
  layer.kind = kind;
}

template <typename Records>
int CountActive(const Records& records) {
  int count = 0;
  for (const auto& record : records) count += record.active == 1 ? 1 : 0;
  return count;
}

}  // namespace

void RemoveCake(Cake& c) {
  ShowViews({c.base.view, c.cream.view, c.topping.view}, 0);
  c.active = 0;
  c.verdict = Verdict::None;
  c.topped = 0;
  c.judged = 0;
}

int ActiveCakes() { return CountActive(g_game.round.cakes); }
int ActiveCreams() { return CountActive(g_game.round.creamDrops); }
int ActiveToppings() { return CountActive(g_game.round.toppingDrops); }

void UpdateCake(Cake& c) {
  const RoundState& r = g_game.round;
  if (c.isNew == 1) NewCake(c);
  if (c.y < kBeltLine && c.blown == 0) {
    c.y += kFallStep;
    PlaceCakeViews(c);
  }
  if (c.y > kBeltLine - 1 && c.x < kBeltEnd && c.blown == 0 && r.beltLocked == 0) {
    c.x += kBeltSteps[r.beltSpeed];
    PlaceCakeViews(c);
  }
  HazardContacts(c);
  if (c.x > kJudgingLine && c.judged == 0 && c.blown == 0) Judge(c);
  if (c.verdict == Verdict::Served && c.judged == 1 && c.blown == 0) ServedCakeLeaves(c);
  if (c.verdict == Verdict::Failed && c.blown == 0) FailedCakeSplashes(c);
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
    }
  }
  // Only a cream still in its first picture is caught.
  if (d.frame != 1 || d.falling != 1) return;
  Cake* cake = CakeUnder(d.x, d.y, kCreamCatchDxLow, kCreamCatchDxHigh);
  if (cake == nullptr) return;
  LandOn(cake->cream, d.kind, o.creamImages[static_cast<std::size_t>(d.kind)], view);
  d.active = 0;
  d.falling = 0;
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
    }
  }
  if (t.missed != 0 || t.falling != 1) return;
  Cake* cake = CakeUnder(t.x, t.y, kToppingCatchDxLow, kToppingCatchDxHigh);
  if (cake == nullptr) return;
  LandOn(cake->topping, t.kind, o.toppingImages[static_cast<std::size_t>(t.kind)], view);
  cake->topped = 1;
  t.falling = 0;
  t.active = 0;
}

bool CakeMatchesOrder(const Cake& c) {
  const Order& front = g_game.round.orders[0];
  return c.base.kind == front.base && c.cream.kind == front.cream &&
         c.topping.kind == front.topping;
}

}  // namespace cakeline
