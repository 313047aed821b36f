// The game killed with SIGKILL at random moments while it plays and saves, 50 times, restarted
// each time on the same folder: both score files always hold the old content or the new one.
// The driver saves slowly, and the test counts the kills that left a save's copy beside the
// files: it fails unless some kills did land inside a save, or it would prove nothing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_fixture.h"

namespace gametest {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kKills = 50;
// With the driver's slow saves about a third of the kills land inside one; fewer than this
// means the kills no longer reach the saves.
constexpr int kLeastKillsInsideSaves = 3;
// Each run is killed at most this long after its start-up, within which it saves several games.
constexpr int kLongestRunMs = 150;
constexpr int kStartUpLimitMs = 20000;
constexpr int kPollMs = 2;
constexpr unsigned kSeed = 4242;
constexpr std::size_t kScoresBytes = 196;
constexpr std::size_t kBestBytes = 32;
constexpr std::size_t kEntryBytes = 28;
constexpr std::size_t kRows = 7;
constexpr std::size_t kEntryPaddingAt = 19;
constexpr std::size_t kBestFirstRunAt = 4;
constexpr std::size_t kBestPaddingAt = 23;

std::int32_t GetInt(const Bytes& bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

void PutInt(Bytes& bytes, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(bits >> (8 * i));
}

Bytes Entry(const Bytes& table, std::size_t row) {
  return Bytes(table.begin() + static_cast<long>(kEntryBytes * row),
               table.begin() + static_cast<long>(kEntryBytes * (row + 1)));
}

// The table after one more game entered it: entry 0 dropped, the entries up to the new row moved
// down one place, the new entry at its row in score order (keeping that row's padding byte), and
// every other byte as it was.
bool IsNextTable(const Bytes& old, const Bytes& now) {
  for (std::size_t row = 0; row < kRows; ++row) {
    bool same = true;
    for (std::size_t k = 0; k < kRows && same; ++k) {
      if (k < row) same = Entry(now, k) == Entry(old, k + 1);
      if (k > row) same = Entry(now, k) == Entry(old, k);
    }
    if (!same) continue;
    const std::int32_t score = GetInt(now, kEntryBytes * row);
    const bool inOrder = score > GetInt(old, kEntryBytes * row) &&
                         (row + 1 == kRows || score <= GetInt(old, kEntryBytes * (row + 1)));
    const std::size_t padding = kEntryBytes * row + kEntryPaddingAt;
    if (inOrder && now[padding] == old[padding]) return true;
  }
  return false;
}

// A new personal best: a higher score, the first-run flag cleared, the padding byte kept.
bool IsNextBest(const Bytes& old, const Bytes& now) {
  return GetInt(now, 0) > GetInt(old, 0) && GetInt(now, kBestFirstRunAt) == 0 &&
         now[kBestPaddingAt] == old[kBestPaddingAt];
}

Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

struct Logged {
  int lines = 0;
  Bytes scores, best;  // the last content logged for each file
};

// The complete lines of the driver's log; a line cut by the kill is left out.
Logged ReadLog(const std::string& path) {
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Logged logged;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    const std::string line = text.substr(start, end - start);
    ++logged.lines;
    if (line.rfind("S ", 0) == 0) logged.scores = FromHex(line.substr(2));
    if (line.rfind("M ", 0) == 0) logged.best = FromHex(line.substr(2));
  }
  return logged;
}

class SaveKillTest : public GameFixture {
 protected:
  // A table of low scores with a padding byte of its own per entry, and a personal best below it.
  void PrepareScoreFiles() {
    Bytes table(kScoresBytes, 0);
    for (std::size_t r = 0; r < kRows; ++r) {
      PutInt(table, kEntryBytes * r, 10 * static_cast<int>(r + 1));
      table[kEntryBytes * r + 4] = '-';
      table[kEntryBytes * r + kEntryPaddingAt] = static_cast<unsigned char>(0x40 + r);
    }
    Bytes best(kBestBytes, 0);
    PutInt(best, kBestFirstRunAt, 1);
    best[kBestPaddingAt] = 0x5A;
    std::filesystem::create_directories(folder_ + "Documents");
    WriteFile("Scores.dat", table);
    WriteFile("MyScore.dat", best);
  }

  void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(Document(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  pid_t Launch(const std::string& log, int run) {
    const std::string seed = std::to_string(kSeed + static_cast<unsigned>(run));
    const pid_t pid = fork();
    if (pid == 0) {
      execl(SAVE_KILL_DRIVER, SAVE_KILL_DRIVER, folder_.c_str(), log.c_str(), seed.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  // Waits until the driver has logged the files as it found them, i.e. has started up: the log
  // has grown by both lines.
  static bool WaitForStartUp(const std::string& log, std::uintmax_t sizeBefore) {
    constexpr std::uintmax_t kStartLines = 2 * 3 + 2 * kScoresBytes + 2 * kBestBytes;
    for (int ms = 0; ms < kStartUpLimitMs; ms += kPollMs) {
      std::error_code missing;
      const std::uintmax_t size = std::filesystem::file_size(log, missing);
      if (!missing && size >= sizeBefore + kStartLines) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return false;
  }

  // Copies being written that a killed run left beside the score files: the kill came after a
  // save had begun and before it was renamed into place. They are removed, so that each kill is
  // judged on what it left itself (the next save would write over them anyway).
  int TakeUnfinishedSaves() {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "Documents")) {
      if (entry.path().filename().string().find(".saving") == std::string::npos) continue;
      ++found;
      std::filesystem::remove(entry.path());
    }
    return found;
  }

  static std::uintmax_t LogSize(const std::string& log) {
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(log, missing);
    return missing ? 0 : size;
  }
};

TEST_F(SaveKillTest, ScoreFilesAreAlwaysTheOldOrTheNewContent) {
  PrepareScoreFiles();
  const std::string log = folder_ + "saves.log";
  std::mt19937 random(kSeed);
  int newContentFound = 0;
  int killsInsideSaves = 0;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("kill " + std::to_string(run + 1));
    const std::uintmax_t sizeBefore = LogSize(log);
    const pid_t pid = Launch(log, run);
    ASSERT_GT(pid, 0);
    const bool started = WaitForStartUp(log, sizeBefore);
    if (started) {
      const int delay = std::uniform_int_distribution<int>(0, kLongestRunMs)(random);
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started) << "the driver did not start";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the driver stopped by itself, status " << status;

    const Logged logged = ReadLog(log);
    const Bytes scores = ReadDocument("Scores.dat");
    const Bytes best = ReadDocument("MyScore.dat");
    ASSERT_EQ(scores.size(), kScoresBytes);
    ASSERT_EQ(best.size(), kBestBytes);
    const bool scoresOld = scores == logged.scores;
    const bool bestOld = best == logged.best;
    EXPECT_TRUE(scoresOld || IsNextTable(logged.scores, scores)) << "Scores.dat is torn";
    EXPECT_TRUE(bestOld || IsNextBest(logged.best, best)) << "MyScore.dat is torn";
    newContentFound += (scoresOld && bestOld) ? 0 : 1;
    killsInsideSaves += TakeUnfinishedSaves() > 0 ? 1 : 0;
  }
  const Logged logged = ReadLog(log);
  std::cout << "games saved and logged: " << (logged.lines - 2 * kKills) / 2
            << "; kills that found a save not yet logged: " << newContentFound
            << "; kills inside a save: " << killsInsideSaves << "\n";
  EXPECT_GE(killsInsideSaves, kLeastKillsInsideSaves)
      << "too few kills landed inside a save for the test to show anything";
}

}  // namespace
}  // namespace gametest
