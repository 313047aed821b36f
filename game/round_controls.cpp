// The play controls: the twelve dispenser buttons and the belt's speed lever.
#include "game.h"
#include "round_layout.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kFirstBaseValue = 10;
constexpr int kFirstCreamValue = 14;
constexpr int kFirstToppingValue = 18;
constexpr int kLastToppingValue = 21;
constexpr int kPieceLimit = 20;  // cakes, creams or toppings in use at once

constexpr int kCreamLaunchX = 160;
constexpr int kToppingLaunchX = 353;
constexpr int kLaunchY = 130;

// Flight speeds of a blown-away cake's pieces, drawn when its base is dispensed.
constexpr int kSpinRange = 30;
constexpr int kLeastSpin = 10;
constexpr int kSideRange = 10;
constexpr int kUpRange = 7;
constexpr int kLeastUp = 3;

constexpr int kTouchUp = 3;
constexpr int kSpeeds = 3;

bool DispenserOpen(int plugX, int active) {
  return g_game.menu.frozen == 0 && ViewGetx(g_game.objects.plugView) != plugX &&
         active < kPieceLimit;
}

template <typename Records>
int FirstFree(const Records& records, int count) {
  for (int i = 0; i < count; ++i) {
    if (records[static_cast<std::size_t>(i)].active != 1) return i;
  }
  return -1;
}

void DispenseBase(int kind) {
  RoundState& r = g_game.round;
  if (!DispenserOpen(kPlugOnBase, r.cakesActive)) return;
  const int i = FirstFree(r.cakeStates, kCakeSlots);
  if (i < 0) return;
  CakeState& s = r.cakeStates[static_cast<std::size_t>(i)];
  s.baseKind = kind;
  s.creamKind = 0;
  s.toppingKind = 0;
  s.startX = kCakeStartX;
  s.startY = kCakeStartY;
  s.isNew = 1;
  s.active = 1;
  s.blown = 0;
  // The draws happen in this order, so that a replayed round draws the same numbers.
  s.spin = RandomGet(kSpinRange) + kLeastSpin;
  s.baseVx = RandomGet(kSideRange);
  s.baseVy = RandomGet(kUpRange) + kLeastUp;
  s.creamVx = RandomGet(kSideRange);
  s.creamVy = RandomGet(kUpRange) + kLeastUp;
  s.toppingVx = RandomGet(kSideRange);
  s.toppingVy = RandomGet(kUpRange) + kLeastUp;
  PlayEffect(g_game.objects.cakeDispenserSound);
  UpdateCake(i);
  r.cakesActive += 1;
}

void DispenseCream(int kind) {
  RoundState& r = g_game.round;
  if (!DispenserOpen(kPlugOnCream, r.creamsActive)) return;
  const int i = FirstFree(r.creamDrops, kDropsUsed);
  if (i < 0) return;
  CreamDrop& d = r.creamDrops[static_cast<std::size_t>(i)];
  d.kind = kind;
  d.x = kCreamLaunchX;
  d.y = kLaunchY;
  PlayEffect(g_game.objects.creamDispenserSound);
  d.active = 1;
  d.isNew = 1;
  UpdateCreamDrop(i);
  r.creamsActive += 1;
}

void DispenseTopping(int kind) {
  RoundState& r = g_game.round;
  if (!DispenserOpen(kPlugOnTopping, r.toppingsActive)) return;
  const int i = FirstFree(r.toppingDrops, kDropsUsed);
  if (i < 0) return;
  ToppingDrop& t = r.toppingDrops[static_cast<std::size_t>(i)];
  t.kind = kind;
  t.x = kToppingLaunchX;
  t.y = kLaunchY;
  t.isNew = 1;
  t.active = 1;
  PlayEffect(g_game.objects.toppingDispenserSound);
  UpdateToppingDrop(i);
  r.toppingsActive += 1;
}

}  // namespace

void DispenserButton(int value) {
  if (value < kFirstBaseValue || value > kLastToppingValue) return;
  if (value < kFirstCreamValue) {
    DispenseBase(value - kFirstBaseValue + 1);
  } else if (value < kFirstToppingValue) {
    DispenseCream(value - kFirstCreamValue + 1);
  } else {
    DispenseTopping(value - kFirstToppingValue + 1);
  }
}

void SpeedLeverTouch(int kind) {
  if (kind != kTouchUp || g_game.menu.frozen != 0) return;
  RoundState& r = g_game.round;
  PlayEffect(g_game.objects.leverSound);
  r.beltSpeed = (r.beltSpeed + 1) % kSpeeds;
  ViewSetImage(g_game.objects.speedLeverView,
               g_game.objects.speedImages[static_cast<std::size_t>(r.beltSpeed)]);
}

}  // namespace cakeline
