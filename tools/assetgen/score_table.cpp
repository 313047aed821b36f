// Builds the default "Scores.dat" that the game copies on its first run.
#include "score_table.h"

#include <stdexcept>

#include "file_util.h"

namespace assetgen {

std::vector<ScoreEntry> DefaultScoreEntries() {
  // Modest scores so a first good game can enter the table.
  return {
      {1500, "Crumbs", 1, 2},       {3000, "Sprinkles", 2, 4}, {5000, "Marzipan", 2, 7},
      {7500, "Meringue", 3, 10},    {10000, "Ganache", 4, 14}, {14000, "Praline", 5, 19},
      {20000, "Chef Tessa", 6, 25},
  };
}

std::vector<std::uint8_t> BuildScoreFile(const std::vector<ScoreEntry>& entries) {
  if (entries.size() != kScoreEntries) {
    throw std::invalid_argument("the score table needs exactly 7 entries");
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kScoreFileBytes);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ScoreEntry& entry = entries[i];
    if (entry.name.size() >= kScoreNameBytes) {
      throw std::invalid_argument("score name too long: " + entry.name);
    }
    if (i > 0 && entry.score < entries[i - 1].score) {
      throw std::invalid_argument("score entries must ascend");
    }
    PutLe32(bytes, entry.score);
    for (int k = 0; k < kScoreNameBytes; ++k) {
      bytes.push_back(k < static_cast<int>(entry.name.size())
                          ? static_cast<std::uint8_t>(entry.name[static_cast<std::size_t>(k)])
                          : 0);
    }
    bytes.push_back(0);  // padding byte after the name
    PutLe32(bytes, entry.level);
    PutLe32(bytes, entry.coins);
  }
  return bytes;
}

}  // namespace assetgen
