// A driver for the save-kill test: plays games headless in a loop, each ending with a score that
// enters the high-score table, and logs both score files after every completed save, so that a
// test killing it at random moments can tell the old content and the new one from a torn file.
//
// The driver's disk is slow on purpose: every flush of a file to disk waits a few milliseconds
// first, which holds each save open between its copy beside the file and the rename, so that
// the test's kills land inside saves often and not by rare luck on a slow disk.
//
// Usage: save_kill_driver FOLDER LOG SEED. FOLDER holds Assets/ and Documents/ with both score
// files. Each log line is "S <hex>" (Scores.dat) or "M <hex>" (MyScore.dat); the first two are
// the files as found at start-up.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game_state.h"
#include "tessaril_host.h"

// How long each flush to disk waits: with two files saved per game of about a tenth of a second,
// a good part of a run is spent inside saves.
constexpr std::chrono::milliseconds kSlowDiskWait{20};

// Replaces the C library's fsync for the runtime linked into this driver (the executable's own
// definition is the one its calls bind to).
extern "C" int fsync(int fd) {
  std::this_thread::sleep_for(kSlowDiskWait);
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

using cakeline::g_game;
using cakeline::Screen;

// Where the application screen lies in the window, and the controls the driver taps.
constexpr int kScreenLeft = 131;
constexpr int kScreenTop = 30;
struct Point {
  int x, y;
};
constexpr Point kNew{260, 40};
constexpr Point kStart{40, 265};
constexpr Point kContinue{280, 270};
constexpr Point kResult{405, 50};
constexpr Point kGameOverOk{260, 258};
constexpr Point kNameField{120, 114};
constexpr Point kNameOk{390, 210};
constexpr int kEnter = 13;
constexpr int kFrameLimit = 400;  // no step of a game takes this long
constexpr int kTopEntryScoreAt = 6 * 28;

std::string g_documents;
int g_log = -1;

void Tap(Point p) {
  HostMouse(1, p.x + kScreenLeft, p.y + kScreenTop);
  HostMouse(3, p.x + kScreenLeft, p.y + kScreenTop);
}

// Runs frames until the condition holds; a game that gets stuck ends the driver with an error.
void FramesUntil(const std::function<bool()>& done, const char* what) {
  for (int n = 0; n < kFrameLimit; ++n) {
    if (done()) return;
    HostRunFrames(1);
  }
  std::fprintf(stderr, "save_kill_driver: stuck waiting for %s\n", what);
  std::exit(2);
}

bool On(Screen screen, int phase) {
  return g_game.menu.screen == screen && g_game.menu.phase == phase;
}

std::vector<unsigned char> ReadDocument(const char* name) {
  std::ifstream in(g_documents + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line per file, written with a single write call so that a kill leaves whole lines.
void LogDocument(char tag, const char* name) {
  static const char kHex[] = "0123456789abcdef";
  std::string line = std::string(1, tag) + " ";
  for (const unsigned char byte : ReadDocument(name)) {
    line += kHex[byte >> 4];
    line += kHex[byte & 0xF];
  }
  line += "\n";
  if (write(g_log, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::exit(3);
}

void LogBothFiles() {
  LogDocument('S', "Scores.dat");
  LogDocument('M', "MyScore.dat");
}

std::int32_t EntryScore(const std::vector<unsigned char>& table, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(table[at + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// A score above the table's best, so that both files are written at the end of the game.
std::int32_t WinningScore() {
  const std::vector<unsigned char> table = ReadDocument("Scores.dat");
  if (table.size() < kTopEntryScoreAt + 4) return 1;
  return EntryScore(table, kTopEntryScoreAt) + 10;
}

// From the main menu through a round that runs out of time, the game-over screen and the name
// entry, back to the main menu with both files written.
void PlayOneGame(std::mt19937& random) {
  FramesUntil([] { return On(Screen::MainMenu, 0); }, "the main menu");
  Tap(kNew);
  FramesUntil([] { return On(Screen::Ready, 0); }, "the ready screen");
  Tap(kStart);
  FramesUntil([] { return On(Screen::Round, 0) && g_game.menu.frozen == 0; }, "play");
  g_game.hazards.hazardsLeft = 0;
  g_game.progress.score = WinningScore();
  g_game.round.timeLeft = 0;  // time over at the next frame
  FramesUntil([] { return g_game.round.roundOver == 1; }, "time over");
  Tap(kContinue);
  Tap(kResult);  // every order unserved: no lives are left
  FramesUntil([] { return On(Screen::GameOver, 0); }, "the game-over screen");
  Tap(kGameOverOk);
  FramesUntil([] { return On(Screen::NameEntry, 0); }, "the name entry");
  Tap(kNameField);
  const int length = std::uniform_int_distribution<int>(1, 14)(random);
  for (int n = 0; n < length; ++n)
    HostChar(std::uniform_int_distribution<int>('A', 'Z')(random), 0);
  HostChar(kEnter, 0);
  Tap(kNameOk);
  FramesUntil([] { return g_game.menu.screen == Screen::MainMenu; }, "the files to be written");
  LogBothFiles();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: save_kill_driver FOLDER LOG SEED\n");
    return 1;
  }
  const std::string folder = argv[1];
  g_documents = folder + "Documents/";
  g_log = open(argv[2], O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (g_log < 0 || HostStartHeadless(folder.c_str()) != 1) {
    std::fprintf(stderr, "save_kill_driver: cannot start\n");
    return 1;
  }
  LogBothFiles();
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
  for (;;) PlayOneGame(random);
}
