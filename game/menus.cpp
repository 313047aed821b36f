// Main menu, rising panels, options, about, help pages, high scores and the ready screen.
#include "game.h"
#include "tessaril.h"

namespace cakeline {

void MainMenuFrame() {}
void PanelFrame() {}
void HelpFrame() {}
void ReadyFrame() {}
void MenuButton(int) {}
void VolumeTouch(int, int) {}
void ShowMenuButtons(int) {}
void ShowMenuBackdrop(int) {}
void ClearTable() {}

}  // namespace cakeline
