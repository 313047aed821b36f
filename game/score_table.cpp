// The score files' byte formats, their first-run copies, and reading and showing the table.
#include <algorithm>
#include <cstring>

#include "asset_names.h"
#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr const char* kScoresFile = "Scores.dat";
constexpr const char* kPersonalBestFile = "MyScore.dat";

// One high-score entry of "Scores.dat".
constexpr int kEntryBytes = 28;
constexpr int kEntryScore = 0, kEntryName = 4, kEntryPadding = 19, kEntryLevel = 20;
constexpr int kEntryCoins = 24;
// "MyScore.dat".
constexpr int kBestScore = 0, kBestFirstRun = 4, kBestName = 8, kBestPadding = 23;
constexpr int kBestLevel = 24, kBestCoins = 28;

constexpr char kUnprintable = '?';

void PutInt(unsigned char* at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetInt(const unsigned char* at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

void EntryToBytes(const HighScoreEntry& e, unsigned char* out) {
  PutInt(out + kEntryScore, e.score);
  std::memcpy(out + kEntryName, e.name, kNameBytes);
  out[kEntryPadding] = static_cast<unsigned char>(e.padding);
  PutInt(out + kEntryLevel, e.level);
  PutInt(out + kEntryCoins, e.coins);
}

void EntryFromBytes(const unsigned char* in, HighScoreEntry* e) {
  e->score = GetInt(in + kEntryScore);
  std::memcpy(e->name, in + kEntryName, kNameBytes);
  e->padding = static_cast<char>(in[kEntryPadding]);
  e->level = GetInt(in + kEntryLevel);
  e->coins = GetInt(in + kEntryCoins);
}

// Reads up to `size` bytes of a file into `bytes`; gives the count read, 0 when it is missing.
int ReadFile(int file, unsigned char* bytes, int size) {
  if (file == 0) return 0;
  const int count = DocRead(file, bytes, size);
  DocClose(file);
  return count;
}

// Creates a document and writes the bytes; a documents folder that cannot be written is left so.
void CreateFile(const char* name, const unsigned char* bytes, int size) {
  const int file = DocCreate(name);
  if (file == 0) return;
  DocWrite(file, bytes, size);
  DocClose(file);
}

// A name field as text to show: up to its zero byte and never past its 15 bytes, with bytes
// that are not printable shown as '?', so a damaged file cannot garble the screen.
void PrintableName(const char* field, char* out) {
  int n = 0;
  for (; n < kNameBytes && field[n] != '\0'; ++n) {
    const auto c = static_cast<unsigned char>(field[n]);
    out[n] = (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : kUnprintable;
  }
  out[n] = '\0';
}

}  // namespace

void HighScoresToBytes(unsigned char* out) {
  for (int r = 0; r < kHighScoreRows; ++r) {
    EntryToBytes(g_game.scores.highScores[static_cast<std::size_t>(r)], out + kEntryBytes * r);
  }
}

void HighScoresFromBytes(const unsigned char* in, int count) {
  // Lay the read bytes over the table's own image, so that whatever the read did not reach
  // stays as it was.
  unsigned char bytes[kScoresFileBytes];
  HighScoresToBytes(bytes);
  std::memcpy(bytes, in, static_cast<std::size_t>(std::clamp(count, 0, kScoresFileBytes)));
  for (int r = 0; r < kHighScoreRows; ++r) {
    EntryFromBytes(bytes + kEntryBytes * r, &g_game.scores.highScores[static_cast<std::size_t>(r)]);
  }
}

void PersonalBestToBytes(unsigned char* out) {
  const PersonalBest& b = g_game.scores.personalBest;
  PutInt(out + kBestScore, b.bestScore);
  PutInt(out + kBestFirstRun, b.firstRun);
  std::memcpy(out + kBestName, b.name, kNameBytes);
  out[kBestPadding] = static_cast<unsigned char>(b.padding);
  PutInt(out + kBestLevel, b.level);
  PutInt(out + kBestCoins, b.coins);
}

void PersonalBestFromBytes(const unsigned char* in, int count) {
  unsigned char bytes[kPersonalBestFileBytes];
  PersonalBestToBytes(bytes);
  std::memcpy(bytes, in, static_cast<std::size_t>(std::clamp(count, 0, kPersonalBestFileBytes)));
  PersonalBest& b = g_game.scores.personalBest;
  b.bestScore = GetInt(bytes + kBestScore);
  b.firstRun = GetInt(bytes + kBestFirstRun);
  std::memcpy(b.name, bytes + kBestName, kNameBytes);
  b.padding = static_cast<char>(bytes[kBestPadding]);
  b.level = GetInt(bytes + kBestLevel);
  b.coins = GetInt(bytes + kBestCoins);
}

void FirstRunFiles() {
  const int existing = DocOpen(kScoresFile);
  if (existing != 0) {
    DocClose(existing);
    return;
  }
  unsigned char scores[kScoresFileBytes] = {};
  HighScoresFromBytes(scores,
                      ReadFile(AssetOpen(assets::kDefaultScores), scores, kScoresFileBytes));
  HighScoresToBytes(scores);
  CreateFile(kScoresFile, scores, kScoresFileBytes);

  g_game.scores.personalBest = PersonalBest{};
  g_game.scores.personalBest.firstRun = 1;
  unsigned char best[kPersonalBestFileBytes] = {};
  PersonalBestToBytes(best);
  CreateFile(kPersonalBestFile, best, kPersonalBestFileBytes);
}

void ReadHighScores() {
  unsigned char bytes[kScoresFileBytes] = {};
  HighScoresFromBytes(bytes, ReadFile(DocOpen(kScoresFile), bytes, kScoresFileBytes));
}

void FillTable() {
  const Objects& o = g_game.objects;
  for (std::size_t r = 0; r < kHighScoreRows; ++r) {
    const HighScoreEntry& e = g_game.scores.highScores[r];
    char name[kNameBytes + 1];
    PrintableName(e.name, name);
    TextSetText(o.tableNameTexts[r], name);
    SetTextNumber(o.tableScoreTexts[r], "%3d", e.score);
    SetTextNumber(o.tableLevelTexts[r], "%3d", e.level);
    SetTextNumber(o.tableCoinsTexts[r], "%3d", e.coins);
  }
}

}  // namespace cakeline
