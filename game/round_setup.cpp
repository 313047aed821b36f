// A level's orders and clock, the clearing of the belt, the order column and the life icons.
#include <algorithm>

#include "game.h"
#include "layout.h"
#include "round_layout.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kOrdersAboveLevel = 5;  // a level asks for its number plus this many orders
constexpr int kRoundSeconds = 60;
constexpr int kKinds = 4;
constexpr int kLeastHazards = 2;

// Order column: slot 0 at the top is larger; the others stand below it.

// Offsets of the three icons within a slot; the cream and topping sit lower in the small slots.
constexpr int kBaseDx = 2;
constexpr int kBaseDy = 20;
constexpr int kToppingDx = 4;
constexpr int kFrontToppingDy = 2;
constexpr int kSmallCreamDy = 4;
constexpr int kSmallToppingDy = 6;

struct IconSizes {
  int baseW, baseH, creamW, creamH, toppingW, toppingH;
};
constexpr IconSizes kFrontSizes = {23, 15, 27, 24, 20, 18};
constexpr IconSizes kSmallSizes = {17, 9, 21, 18, 14, 12};

const Order& OrderAt(int k) { return g_game.round.orders[static_cast<std::size_t>(k)]; }

void ParkView(int view) {
  ViewSetVisible(view, 0);
  ViewSetxy(view, kParkedX, kParkedY);
}

void ClearCakes() {
  RoundState& r = g_game.round;
  for (Cake& c : r.cakes) {
    // Everything but the views starts afresh, at the parking spot.
    Cake fresh;
    fresh.base.view = c.base.view;
    fresh.cream.view = c.cream.view;
    fresh.topping.view = c.topping.view;
    c = fresh;
    for (int view : {c.base.view, c.cream.view, c.topping.view}) ParkView(view);
    c.x = c.startX = kParkedX;
    c.y = c.startY = kParkedY;
  }
}

// Positions and the fall speed of a topping stay: each is set again when a drop is launched.
void ClearDrops() {
  RoundState& r = g_game.round;
  const Objects& o = g_game.objects;
  for (int k = 0; k < kDropRecords; ++k) {
    const auto index = static_cast<std::size_t>(k);
    ViewSetVisible(o.creamDropViews[index], 0);
    ViewSetVisible(o.toppingDropViews[index], 0);
    CreamDrop& c = r.creamDrops[index];
    c.kind = c.active = c.falling = c.isNew = c.frame = 0;
    ToppingDrop& t = r.toppingDrops[index];
    t.kind = t.active = t.falling = t.isNew = t.spin = t.vx = t.missed = 0;
  }
}

}  // namespace

void PlaceOrderColumn() {
  for (int s = 0; s < kOrderSlots; ++s) {
    OrderSlot& slot = g_game.round.orderSlots[static_cast<std::size_t>(s)];
    slot.x = s == 0 ? layout::kOrderSlot0X : layout::kOrderSlotX;
    slot.y = s == 0 ? layout::kOrderSlot0Y : layout::kOrderSlotY[s - 1];
  }
}

void DrawOrderColumn() {
  const Objects& o = g_game.objects;
  for (int s = 0; s < kOrderSlots; ++s) {
    const OrderSlot& slot = g_game.round.orderSlots[static_cast<std::size_t>(s)];
    const Order& order = OrderAt(s);
    ViewSetImage(slot.baseView, o.baseImages[static_cast<std::size_t>(order.base)]);
    ViewSetImage(slot.creamView, o.creamImages[static_cast<std::size_t>(order.cream)]);
    ViewSetImage(slot.toppingView, o.toppingImages[static_cast<std::size_t>(order.topping)]);
    const IconSizes& size = s == 0 ? kFrontSizes : kSmallSizes;
    ViewSetSize(slot.baseView, size.baseW, size.baseH);
    ViewSetSize(slot.creamView, size.creamW, size.creamH);
    ViewSetSize(slot.toppingView, size.toppingW, size.toppingH);
  }
}

void ShowOrderColumn() {
  DrawOrderColumn();
  for (int s = 0; s < kOrderSlots; ++s) {
    const OrderSlot& slot = g_game.round.orderSlots[static_cast<std::size_t>(s)];
    const bool front = s == 0;
    ViewSetxy(slot.baseView, slot.x + kBaseDx, slot.y + kBaseDy);
    ViewSetxy(slot.creamView, slot.x, slot.y + (front ? 0 : kSmallCreamDy));
    ViewSetxy(slot.toppingView, slot.x + kToppingDx,
              slot.y + (front ? kFrontToppingDy : kSmallToppingDy));
    ShowViews({slot.baseView, slot.creamView, slot.toppingView}, 1);
  }
}

void StartLevel() {
  RoundState& r = g_game.round;
  const int level = g_game.progress.level;
  RandomSeedFromFrame();
  r.ordersTotal = level + kOrdersAboveLevel;
  // High levels need more orders than the table's usual size: grow it rather than write past it.
  if (r.ordersTotal > static_cast<int>(r.orders.size())) {
    r.orders.resize(static_cast<std::size_t>(r.ordersTotal));
  }
  for (int k = 0; k < r.ordersTotal; ++k) {
    Order& order = r.orders[static_cast<std::size_t>(k)];
    order.base = RandomGet(kKinds) + 1;
    order.cream = RandomGet(kKinds) + 1;
    order.topping = RandomGet(kKinds) + 1;
  }
  r.timeLeft = g_game.progress.timeBonus + kRoundSeconds;
  g_game.hazards.hazardsLeft = RandomGet(level) + kLeastHazards;
}

void ClearBelt() {
  RoundState& r = g_game.round;
  ClearCakes();
  ClearDrops();
  for (const OrderSlot& slot : r.orderSlots) {
    for (int view : {slot.baseView, slot.creamView, slot.toppingView}) ParkView(view);
  }
  std::fill(r.orders.begin(), r.orders.end(), Order{});
}

// After a served order every order moves up one place; the table's tail, as many entries as have
// been served, is emptied so that no order appears twice.
void AdvanceOrders() {
  RoundState& r = g_game.round;
  if (r.orderDone != 1) return;
  const int size = static_cast<int>(r.orders.size());
  std::copy(r.orders.begin() + 1, r.orders.end(), r.orders.begin());
  const int emptied = std::clamp(r.ordersServed, 0, size);
  std::fill(r.orders.end() - emptied, r.orders.end(), Order{});
  DrawOrderColumn();
  const int remaining = r.ordersTotal - r.ordersServed;
  if (remaining >= 1 && remaining <= kOrderSlots - 1) {
    const OrderSlot& slot = r.orderSlots[static_cast<std::size_t>(remaining)];
    ShowViews({slot.baseView, slot.creamView, slot.toppingView}, 0);
  }
  r.orderDone = 0;
}

void RefreshLives() {
  RoundState& r = g_game.round;
  if (r.livesDirty != 1) return;
  const int lives = g_game.progress.lives;
  if (lives >= 0 && lives <= kLifeIcons) {
    const Objects& o = g_game.objects;
    for (int n = 0; n < kLifeIcons; ++n) {
      ViewSetImage(o.lifeViews[static_cast<std::size_t>(n)],
                   n < lives ? o.lifeImage : o.lifeLostImage);
    }
  }
  r.livesDirty = 0;
}

}  // namespace cakeline
