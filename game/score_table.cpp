// The score files' byte formats, their first-run copies, and reading and showing the table.
#include "game.h"
#include "tessaril.h"

namespace cakeline {

void HighScoresToBytes(unsigned char*) {}
void HighScoresFromBytes(const unsigned char*, int) {}
void PersonalBestToBytes(unsigned char*) {}
void PersonalBestFromBytes(const unsigned char*, int) {}
void FirstRunFiles() {}
void ReadHighScores() {}
void FillTable() {}

}  // namespace cakeline
