// Round play: start and countdown, the one-second clock, the play step, dispensers and lever.
#include "game.h"
#include "tessaril.h"

namespace cakeline {

void SecondClock() {}
void RoundFrame() {}
void DispenserButton(int) {}
void SpeedLeverTouch(int) {}
void StartLevel() {}
void ClearBelt() {}
void UpdateCake(int) {}
void UpdateCreamDrop(int) {}
void UpdateToppingDrop(int) {}
int CakeMatchesOrder(int) { return 0; }
void AdvanceOrders() {}
void RefreshLives() {}

}  // namespace cakeline
