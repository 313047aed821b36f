// The default high-score table: seven 28-byte little-endian entries, lowest score first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kScoreEntries = 7;
inline constexpr int kScoreEntryBytes = 28;
inline constexpr int kScoreNameBytes = 15;  // up to 14 characters and a zero byte
inline constexpr int kScoreFileBytes = kScoreEntries * kScoreEntryBytes;

struct ScoreEntry {
  std::int32_t score;
  std::string name;
  std::int32_t level;
  std::int32_t coins;
};

// The entries the game ships with, ascending by score.
std::vector<ScoreEntry> DefaultScoreEntries();

// The 196-byte file image; throws std::invalid_argument for a bad table.
std::vector<std::uint8_t> BuildScoreFile(const std::vector<ScoreEntry>& entries);

}  // namespace assetgen
