// The default score table's byte layout and the refusal of tables the game could not read.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "score_table.h"

namespace assetgen {
namespace {

// Pins down the score file format by building files from the default table and decoding them by
// hand. Le32 reads a little-endian 32-bit number, so the bytes 1, 2, 0, 0 give 513; its top byte
// is widened to unsigned first because shifting 128 or more left by 24 would overflow an int. The
// round-trip test compares each record with its source entry, and the other two tests fix the
// limits on what BuildScoreFile takes.
std::int32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

TEST(ScoreTable, DefaultEntriesRoundTripThroughTheFileLayout) {
  const std::vector<ScoreEntry> entries = DefaultScoreEntries();
  const std::vector<std::uint8_t> bytes = BuildScoreFile(entries);
  // Seven records of 28 bytes. ASSERT stops the test on a mismatch, so the indexing below stays
  // inside the vector.
  ASSERT_EQ(bytes.size(), 196u);
  for (std::size_t r = 0; r < entries.size(); ++r) {
    SCOPED_TRACE(r);
    const std::size_t at = r * kScoreEntryBytes;
    EXPECT_EQ(Le32(bytes, at), entries[r].score);
    const std::string name(reinterpret_cast<const char*>(&bytes[at + 4]));
    EXPECT_EQ(name, entries[r].name);
    EXPECT_EQ(bytes[at + 4 + kScoreNameBytes - 1], 0) << "name field must end in a zero byte";
    EXPECT_EQ(Le32(bytes, at + 20), entries[r].level);
    EXPECT_EQ(Le32(bytes, at + 24), entries[r].coins);
  }
}

TEST(ScoreTable, RefusesTablesTheGameCannotUse) {
  struct Case {
    const char* what;
    std::vector<ScoreEntry> entries;
  };
  std::vector<ScoreEntry> too_long = DefaultScoreEntries();
  too_long[3].name = "FifteenLetters!";
  std::vector<ScoreEntry> descending = DefaultScoreEntries();
  // Each bad table differs from the default in one respect, so a refusal points to that rule
  // alone.
  std::swap(descending[0].score, descending[6].score);
  std::vector<ScoreEntry> six = DefaultScoreEntries();
  six.pop_back();
  const std::vector<Case> cases = {
      {"15-character name", too_long}, {"not ascending", descending}, {"six entries", six}};
  for (const Case& c : cases) {
    EXPECT_THROW(BuildScoreFile(c.entries), std::invalid_argument) << c.what;
  }
}

TEST(ScoreTable, AcceptsFourteenCharacterNames) {
  std::vector<ScoreEntry> entries = DefaultScoreEntries();
  // With the 15-character refusal above, this fixes the limit at exactly 14.
  entries[0].name = "FourteenLetter";
  const std::vector<std::uint8_t> bytes = BuildScoreFile(entries);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "FourteenLetter");
}

}  // namespace
}  // namespace assetgen
