// AppStart: every object the game will use, created once in a fixed order; and ResetGame.
#include "game.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace cakeline {

void ResetGame() {}

}  // namespace cakeline

void AppStart(void) {
  HostSetStateProvider(cakeline::GameStateJson);
  ViewAddFile("Images/Menu.png", 0, 0);
  LandscapeSet();
  cakeline::ResetGame();
}
