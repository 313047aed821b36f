// The generated asset set as the game will use it: every name loads through the runtime.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/asset_names.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

namespace names = cakeline::assets;

// The expected file is 7 entries of 28 bytes, 196 in all. Of each entry the test below reads the
// first 4 bytes as the score and the next 15 as the name.
constexpr int kScoreEntries = 7;
constexpr int kScoreEntryBytes = 28;
constexpr int kScoreFileBytes = kScoreEntries * kScoreEntryBytes;
constexpr int kNameBytes = 15;

// The size check comes first because a shorter s would make the subtraction wrap around, and
// compare would throw for a start past the end.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

class GameAssets : public ::testing::Test {
 protected:
  // A folder whose Assets/ is the generated one, so the game's own names resolve.
  void SetUp() override {
    folder_ = testapp::MakeTempFolder("game-assets");
    // The link's path is joined without a separator, so the folder's name has to end in one for
    // the link to lie inside it.
    std::filesystem::create_directory_symlink(TESSARIL_ASSETS_DIR, folder_ + "Assets");
    ASSERT_TRUE(testapp::StartHeadless(folder_));
  }
  void TearDown() override {
    HostShutdown();
    // remove_all deletes the symbolic link itself and does not follow it, so the generated assets
    // survive.
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(GameAssets, EveryPictureLoads) {
  int loaded = 0;
  for (const std::string& name : names::AllAssetNames()) {
    if (!EndsWith(name, ".png")) continue;
    EXPECT_GT(ImageAdd(name.c_str()), 0) << name;
    ++loaded;
  }
  // Without a minimum count, a name list with no pictures in it would pass the loop unnoticed.
  EXPECT_GT(loaded, 150);
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(GameAssets, EveryEffectAndMusicLoadsAndPlays) {
  for (const std::string& name : names::AllAssetNames()) {
    if (EndsWith(name, ".snd")) {
      const int sound = SoundAdd(name.c_str());
      EXPECT_GT(sound, 0) << name;
      EXPECT_GT(SoundPlay(sound), 0) << name;
    } else if (EndsWith(name, ".mp3")) {
      const int music = MusicAdd(name.c_str());
      EXPECT_GT(music, 0) << name;
      EXPECT_EQ(MusicLoop(music), 1) << name;
    }
  }
  HostRunFrames(5);
  EXPECT_TRUE(testapp::MessageBoxes().empty());
  EXPECT_EQ(testapp::AllDiagnostics(), "");
}

TEST_F(GameAssets, DefaultScoreTableHoldsSevenAscendingEntries) {
  const int file = AssetOpen(names::kDefaultScores);
  ASSERT_GT(file, 0);
  unsigned char table[kScoreFileBytes + 1] = {};
  // One byte more than the table is asked for, so that a file longer than 196 bytes shows up as a
  // count of 197.
  EXPECT_EQ(DocRead(file, table, kScoreFileBytes + 1), kScoreFileBytes);
  DocClose(file);
  std::int32_t previous = INT32_MIN;
  for (int r = 0; r < kScoreEntries; ++r) {
    const unsigned char* entry = table + r * kScoreEntryBytes;
    std::int32_t score = 0;
    std::memcpy(&score, entry, sizeof score);
    // Equal neighbours pass. The first entry is compared with INT32_MIN, so it may hold any score.
    EXPECT_GE(score, previous) << "entry " << r;
    previous = score;
    // A terminator must lie in bytes 4 to 18 of the entry, which leaves a name at most 14
    // characters.
    EXPECT_NE(std::memchr(entry + 4, 0, kNameBytes), nullptr) << "entry " << r;
  }
}

}  // namespace
