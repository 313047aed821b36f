// The high-score test, the name entry with its warning pop-up, and the writing of both files.
#include "game.h"
#include "tessaril.h"

namespace cakeline {

int FindRow(int) { return -1; }
void ShiftHighScores(int) {}
void NameEntryFrame() {}
void NameEntryButton(int) {}
int OnNameEntered() { return 0; }

}  // namespace cakeline
