// The game among damaged assets, in an awkward folder and with a documents folder it cannot
// write: every case reports what the runtime reports and the game goes on being playable.
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "round_driver.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

enum class Damage { kMissing, kTruncated, kGarbage };

struct DamageCase {
  const char* name;
  Damage damage;
  // What the runtime says about it: a diagnostic line or a message box, "" for neither.
  const char* diagnostic;
  const char* box;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class HostileAssets : public RoundFixture, public ::testing::WithParamInterface<DamageCase> {
 protected:
  // The game's own copy of the assets, so that one file can be damaged.
  void SetUp() override {
    RoundFixture::SetUp();
    fs::remove(folder_ + "Assets");
    fs::copy(TESSARIL_ASSETS_DIR, folder_ + "Assets", fs::copy_options::recursive);
  }

  void DamageFile(const std::string& name, Damage damage) {
    const std::string path = folder_ + "Assets/" + name;
    if (damage == Damage::kMissing) {
      fs::remove(path);
      return;
    }
    if (damage == Damage::kTruncated) {
      fs::resize_file(path, fs::file_size(path) / 3);
      return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919 + 13) & 0xff));
  }
};

TEST_P(HostileAssets, TheGameReportsTheFileAndStaysPlayable) {
  const DamageCase& c = GetParam();
  DamageFile(c.name, c.damage);
  StartRound();
  const std::string path = folder_ + "Assets/" + c.name;
  if (*c.diagnostic != '\0') {
    EXPECT_NE(std::find(Diagnostics().begin(), Diagnostics().end(),
                        std::string(c.diagnostic) + path + "\n"),
              Diagnostics().end());
  }
  if (*c.box != '\0') {
    EXPECT_NE(std::find(MessageBoxes().begin(), MessageBoxes().end(), std::string(c.box) + path),
              MessageBoxes().end());
  }
  // A cake still rides the belt and the clock still runs.
  Base(1);
  Frames(60);
  const nlohmann::json s = State();
  EXPECT_EQ(s["screen"], "Round");
  EXPECT_EQ(s["cakesActive"], 1);
  EXPECT_GT(s["cakes"][0]["x"].get<int>(), 102);
  EXPECT_LT(s["timeLeft"].get<int>(), 60);
}

std::string DamageCaseName(const ::testing::TestParamInfo<DamageCase>& info) {
  static const char* const kDamage[] = {"Missing", "Truncated", "Garbage"};
  std::string name = kDamage[static_cast<int>(info.param.damage)];
  for (const char* c = std::strrchr(info.param.name, '/') + 1; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    DamagedFiles, HostileAssets,
    ::testing::Values(
        DamageCase{"Images/Game.png", Damage::kMissing, "ImageAdd - File not found: ", ""},
        DamageCase{"Images/Game.png", Damage::kTruncated, "ImageAdd - File not found: ", ""},
        DamageCase{"Images/Graphs/cinta3.png", Damage::kGarbage, "ImageAdd - File not found: ", ""},
        DamageCase{"Sounds/Cake_Dispenser.snd", Damage::kMissing, "",
                   "SoundAdd Error|File not found: "},
        DamageCase{"Sounds/Cake_Dispenser.snd", Damage::kTruncated, "", ""},
        DamageCase{"Sounds/Click.snd", Damage::kGarbage, "", "SoundAdd Error|File not found: "},
        DamageCase{"Sounds/Play.mp3", Damage::kMissing, "", "SoundAdd Error|File not found: "},
        DamageCase{"Sounds/Play.mp3", Damage::kTruncated, "", ""},
        DamageCase{"Sounds/Menu.mp3", Damage::kGarbage, "", ""}),
    DamageCaseName);

// A folder whose path is long and holds spaces and bytes outside ASCII.
class AwkwardFolder : public RoundFixture {
 protected:
  void SetUp() override {
    RoundFixture::SetUp();
    std::string deep = folder_;
    while (deep.size() < 320) deep += "a folder with spaces \xc3\xa9\xc3\xbc\xe2\x82\xac/";
    fs::create_directories(deep);
    fs::create_directory_symlink(TESSARIL_ASSETS_DIR, deep + "Assets");
    original_ = folder_;
    folder_ = deep;
  }
  void TearDown() override {
    folder_ = original_;
    RoundFixture::TearDown();
  }
  std::string original_;
};

TEST_F(AwkwardFolder, TheGameRunsAndKeepsItsFilesThere) {
  ASSERT_GT(folder_.size(), 300u);
  StartRound();
  EXPECT_TRUE(Diagnostics().empty()) << Diagnostics().front();
  EXPECT_TRUE(MessageBoxes().empty());
  EXPECT_EQ(fs::file_size(folder_ + "Documents/Scores.dat"), 196u);
  EXPECT_EQ(fs::file_size(folder_ + "Documents/MyScore.dat"), 32u);
}

// Needs a user that file permissions bind: run as root, chmod does not stop writes, so the test
// is also registered to run as an unprivileged user.
TEST_F(RoundFixture, AReadOnlyDocumentsFolderLeavesTheGamePlayable) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  fs::create_directories(folder_ + "Documents");
  fs::permissions(folder_ + "Documents", fs::perms::owner_read | fs::perms::owner_exec);
  StartRound();
  EXPECT_FALSE(fs::exists(folder_ + "Documents/Scores.dat"));
  Base(1);
  Frames(40);
  EXPECT_EQ(State()["cakesActive"], 1);
  EXPECT_EQ(State()["screen"], "Round");
}

}  // namespace
}  // namespace gametest
