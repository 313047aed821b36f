// Pause, the in-round menu, the level result and the game-over screen.
#include "game.h"
#include "tessaril.h"

namespace cakeline {

void RoundScreensButton(int) {}
void PauseTouch(int) {}
void RoundMenuFrame() {}
void GameOverFrame() {}

}  // namespace cakeline
