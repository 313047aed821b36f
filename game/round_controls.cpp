// The play controls: the twelve dispenser buttons and the belt's speed lever.
#include "game.h"
#include "layout.h"
#include "round_layout.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kPieceLimit = 20;  // cakes, creams or toppings in use at once

constexpr int kToppingLaunchX = 353;
constexpr int kLaunchY = layout::kCreamDropLaunchY;  // creams and toppings alike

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
  if (!DispenserOpen(kPlugOnBase, ActiveCakes())) return;
  const int i = FirstFree(r.cakes, kCakeSlots);
  if (i < 0) return;
  Cake& c = r.cakes[static_cast<std::size_t>(i)];
  c.base.kind = kind;
  c.cream.kind = 0;
  c.topping.kind = 0;
  c.startX = kCakeStartX;
  c.startY = kCakeStartY;
  c.isNew = 1;
  c.active = 1;
  c.blown = 0;
  // The draws happen in this order, so that a replayed round draws the same numbers.
  c.spin = RandomGet(kSpinRange) + kLeastSpin;
  for (CakeLayer* layer : {&c.base, &c.cream, &c.topping}) {
    layer->vx = RandomGet(kSideRange);
    layer->vy = RandomGet(kUpRange) + kLeastUp;
  }
  PlayEffect(g_game.objects.cakeDispenserSound);
  UpdateCake(c);
}

// Launches a cream or topping of `kind` from the first free record at (x, kLaunchY), with the
// dispenser's sound; gives the record's index, or -1 when the dispenser is blocked or full.
template <typename Drops>
int LaunchDrop(Drops& drops, int plugX, int active, int kind, int x, int sound) {
  if (!DispenserOpen(plugX, active)) return -1;
  const int i = FirstFree(drops, kDropsUsed);
  if (i < 0) return -1;
  auto& drop = drops[static_cast<std::size_t>(i)];
  drop.kind = kind;
  drop.x = x;
  drop.y = kLaunchY;
  drop.isNew = 1;
  drop.active = 1;
  PlayEffect(sound);
  return i;
}

void DispenseCream(int kind) {
  const int i = LaunchDrop(g_game.round.creamDrops, kPlugOnCream, ActiveCreams(), kind,
                           layout::kCreamDropX, g_game.objects.creamDispenserSound);
  if (i >= 0) UpdateCreamDrop(i);
}

void DispenseTopping(int kind) {
  const int i = LaunchDrop(g_game.round.toppingDrops, kPlugOnTopping, ActiveToppings(), kind,
                           kToppingLaunchX, g_game.objects.toppingDispenserSound);
  if (i >= 0) UpdateToppingDrop(i);
}

}  // namespace

void DispenserButton(ButtonId id) {
  const int index = static_cast<int>(id) - static_cast<int>(ButtonId::FirstDispenser);
  if (index < 0 || index >= kDispenserButtons) return;
  // Kinds are numbered from 1; 0 stands for no ingredient.
  const int kind = index % kKindsPerDispenser + 1;
  switch (index / kKindsPerDispenser) {
    case 0:
      DispenseBase(kind);
      break;
    case 1:
      DispenseCream(kind);
      break;
    default:
      DispenseTopping(kind);
      break;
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
