// Checks the asset folder the build generates: every name the game loads exists and decodes,
// pictures have the sizes their places on the screen require, and generation is repeatable.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/asset_names.h"
#include "sound/adpcm.h"

namespace {

namespace fs = std::filesystem;
namespace names = cakeline::assets;

const std::string kAssets = TESSARIL_ASSETS_DIR;

std::string PathOf(const std::string& name) { return kAssets + "/" + name; }

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size& o) const { return w == o.w && h == o.h; }
};

std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.w << "x" << s.h; }

// Decodes a PNG with cairo; a size of 0x0 means it did not decode.
Size PngSize(const std::string& name) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(PathOf(name).c_str());
  Size size;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    size = Size{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  }
  cairo_surface_destroy(surface);
  return size;
}

std::string Released(const char* prefix) { return std::string(prefix) + names::kReleasedSuffix; }

TEST(GeneratedAssets, EveryNameTheGameLoadsExists) {
  std::vector<std::string> missing;
  for (const std::string& name : names::AllAssetNames()) {
    if (!fs::is_regular_file(PathOf(name))) missing.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST(GeneratedAssets, EveryPictureDecodesAsPng) {
  std::vector<std::string> names = names::AllPictureNames();
  const std::vector<std::string> buttons = names::AllButtonPictureNames();
  names.insert(names.end(), buttons.begin(), buttons.end());
  for (const std::string& name : names) {
    const Size size = PngSize(name);
    EXPECT_GT(size.w, 0) << name;
    EXPECT_GT(size.h, 0) << name;
  }
}

TEST(GeneratedAssets, PicturesHaveTheSizesTheirPlacesRequire) {
  const Size screen{480, 320};
  std::map<std::string, Size> expected;
  for (const char* name :
       {names::kMenuImage, names::kGameImage, names::kCountImage, names::kCloudsA, names::kCloudsB,
        names::kTitle, names::kTimeOver, names::kWellDone, names::kPause, names::kLevelResult,
        names::kRoundMenu, names::kGameOver, names::kInputHigh, names::kReady, names::kAbout,
        names::kOptions, names::kHighScores}) {
    expected[name] = screen;
  }
  for (const char* name : names::kHelpPages) expected[name] = screen;
  for (const char* name : names::kSplashFrames) expected[name] = screen;
  for (const char* name : names::kCountdownFrames) expected[name] = screen;
  expected[names::kWarning] = Size{289, 179};
  for (const char* prefix : names::kGridButtons) {
    expected[Released(prefix)] = Size{50, 50};
    expected[std::string(prefix) + names::kPressedSuffix] = Size{50, 50};
  }
  // A base rests at y 211 on the belt that starts at y 242.
  for (const char* name : names::kBaseImages) expected[name].h = 31;
  for (const auto& [name, size] : expected) {
    const Size actual = PngSize(name);
    if (size.w != 0) {
      EXPECT_EQ(actual.w, size.w) << name;
    }
    EXPECT_EQ(actual.h, size.h) << name;
  }
}

TEST(GeneratedAssets, FamiliesShareOneSize) {
  const std::vector<std::vector<std::string>> families = {
      {names::kBaseImages.begin(), names::kBaseImages.end()},
      {names::kCreamImages.begin(), names::kCreamImages.end()},
      {names::kToppingImages.begin(), names::kToppingImages.end()},
      {names::kBeltFrames.begin(), names::kBeltFrames.end()},
      {names::kLeverFrames.begin(), names::kLeverFrames.end()},
      {names::kArrowFrames.begin(), names::kArrowFrames.end()},
      {names::kBaseImages[0], names::kSquashedBase},
      {names::kLessReleased, names::kLessPressed, names::kMoreReleased, names::kMorePressed},
      {names::kSoundOnIcon, names::kSoundOffIcon},
      {names::kLife, names::kLifeLost},
  };
  std::vector<std::vector<std::string>> all = families;
  std::vector<std::string> splats;
  for (int kind = 1; kind <= 4; ++kind) {
    for (int n = 1; n <= names::kCreamSplatFrames; ++n)
      splats.push_back(names::CreamSplatFrame(kind, n));
  }
  all.push_back(splats);
  for (const char* prefix : names::kButtonPrefixes) {
    all.push_back({Released(prefix), std::string(prefix) + names::kPressedSuffix});
  }
  for (const auto& family : all) {
    const Size first = PngSize(family.front());
    for (const std::string& name : family) EXPECT_EQ(PngSize(name), first) << name;
  }
}

TEST(GeneratedAssets, CakePartsStackIntoOneCake) {
  // The cream is drawn 4 pixels left of the base, so it is 8 wider to stay centred; the
  // topping, drawn at the base's x, is as wide as the base.
  const Size base = PngSize(names::kBaseImages[0]);
  EXPECT_EQ(PngSize(names::kCreamImages[0]).w, base.w + 8);
  EXPECT_EQ(PngSize(names::kToppingImages[0]).w, base.w);
  // The order column shows the parts at 23x15, 27x24 and 20x18: keep those proportions.
  const std::vector<std::pair<std::string, double>> ratios = {
      {names::kBaseImages[0], 23.0 / 15},
      {names::kCreamImages[0], 27.0 / 24},
      {names::kToppingImages[0], 20.0 / 18}};
  for (const auto& [name, ratio] : ratios) {
    const Size s = PngSize(name);
    EXPECT_NEAR(static_cast<double>(s.w) / s.h, ratio, ratio * 0.06) << name;
  }
}

TEST(GeneratedAssets, ControlsFitWhereTheyArePlaced) {
  struct Placement {
    std::string name;
    int x, y;           // where the game puts it
    int right, bottom;  // what it must not pass
  };
  const std::vector<Placement> placements = {
      // The warning's button lies inside the pop-up at (95, 80).
      {Released(names::kButtonWarningOk), 175, 198, 95 + 289, 80 + 179},
      // Bar buttons stay on the screen and do not overlap each other.
      {Released(names::kButtonPause), 74, 297, 103, 320},
      {Released(names::kButtonRoundMenu), 103, 297, 174, 320},
      // Menu buttons 70 pixels apart.
      {Released(names::kButtonNew), 250, 30, 480, 100},
      // Dispenser buttons on their 50-pixel grid.
      {Released(names::kGridButtons[0]), 82, 33, 132, 83},
      // The lever stays above the belt.
      {names::kLeverFrames[0], 59, 165, 103, 242},
      // Volume controls around the knob's run from x 270 to 387.
      {names::kLessReleased, 210, 200, 270, 320},
  };
  for (const Placement& p : placements) {
    const Size s = PngSize(p.name);
    EXPECT_LE(p.x + s.w, p.right) << p.name;
    EXPECT_LE(p.y + s.h, p.bottom) << p.name;
  }
}

TEST(GeneratedAssets, EffectsParseDecodeAndStayQuiet) {
  for (const char* name : names::kSoundEffects) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> file = ReadBytes(PathOf(name));
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(Le32(file, 0), 1u);
    const std::uint32_t count = Le32(file, 4);
    ASSERT_EQ(file.size(), 8u + count);
    std::vector<std::int16_t> pcm(2 * count);
    tessaril::sound::AdpcmDecode(file.data() + 8, count, pcm.data());
    const double seconds = pcm.size() / 22050.0;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 3.0);
    int peak = 0;
    for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // About a quarter of full scale so nine mixed effects rarely clip.
    EXPECT_LE(peak, 32767 * 0.3);
    EXPECT_GE(peak, 32767 * 0.05) << "too quiet to hear";
  }
}

// Walks the MPEG frames of a file: sample rate, channel mode, and the number of frames.
struct Mp3Summary {
  int frames = 0;
  bool all_44100 = true;
  bool any_mono = false;
  bool layer3 = true;
};

Mp3Summary ScanMp3(const std::vector<std::uint8_t>& b) {
  static const int kBitrates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                    112, 128, 160, 192, 224, 256, 320, 0};
  Mp3Summary summary;
  std::size_t at = 0;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) break;
    const int version = (b[at + 1] >> 3) & 3;  // 3: MPEG-1
    const int layer = (b[at + 1] >> 1) & 3;    // 1: layer III
    const int bitrate = kBitrates[b[at + 2] >> 4];
    const int rate_index = (b[at + 2] >> 2) & 3;
    const int padding = (b[at + 2] >> 1) & 1;
    const int mode = b[at + 3] >> 6;  // 3: single channel
    if (version != 3 || layer != 1 || bitrate == 0) {
      summary.layer3 = false;
      break;
    }
    summary.all_44100 = summary.all_44100 && rate_index == 0;
    summary.any_mono = summary.any_mono || mode == 3;
    at += 144 * bitrate * 1000 / 44100 + padding;
    ++summary.frames;
  }
  return summary;
}

TEST(GeneratedAssets, MusicIsStereo44100Mp3OfHalfAMinuteToAMinute) {
  for (const char* name : {names::kMenuMusic, names::kPlayMusic}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> file = ReadBytes(PathOf(name));
    ASSERT_GT(file.size(), 4u);
    EXPECT_NE(std::string(file.begin(), file.begin() + 3), "ID3") << "no ID3 tag wanted";
    const Mp3Summary mp3 = ScanMp3(file);
    EXPECT_TRUE(mp3.layer3);
    EXPECT_TRUE(mp3.all_44100);
    EXPECT_FALSE(mp3.any_mono);
    const double seconds = mp3.frames * 1152 / 44100.0;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 61.0);
  }
}

TEST(GeneratedAssets, DefaultScoresAreSevenAscendingEntries) {
  const std::vector<std::uint8_t> file = ReadBytes(PathOf(names::kDefaultScores));
  ASSERT_EQ(file.size(), 196u);
  for (int r = 0; r < 7; ++r) {
    const std::size_t at = static_cast<std::size_t>(r) * 28;
    const auto score = static_cast<std::int32_t>(Le32(file, at));
    if (r > 0) {
      EXPECT_GE(score, static_cast<std::int32_t>(Le32(file, at - 28))) << r;
    }
    const auto name_end = std::find(file.begin() + at + 4, file.begin() + at + 19, 0);
    EXPECT_NE(name_end, file.begin() + at + 19) << "name of row " << r << " has no zero byte";
    EXPECT_GT(name_end - (file.begin() + at + 4), 0) << "row " << r << " has an empty name";
  }
}

// A scratch path of the running test alone, since the tests may run side by side.
fs::path ScratchPath(const std::string& leaf) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return fs::temp_directory_path() /
         ("assetgen_" + test + "_" + std::to_string(::getpid()) + "_" + leaf);
}

std::string RunGenerator(const std::string& args) {
  const std::string log = ScratchPath("stderr.txt").string();
  const int status =
      std::system((std::string(ASSETGEN_EXECUTABLE) + " " + args + " >/dev/null 2>" + log).c_str());
  std::string text;
  {
    std::ifstream in(log);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  fs::remove(log);
  // "0:" or "1:" for success or failure, then what the generator wrote to stderr.
  return std::to_string(status == 0 ? 0 : 1) + ":" + text;
}

// A second run, this time also writing the contact sheet, must give the very same files.
TEST(Generator, SecondRunWritesTheSameBytesAndTheContactSheet) {
  const fs::path again = ScratchPath("again");
  const fs::path sheet = ScratchPath("sheet.png");
  fs::remove_all(again);
  fs::remove(sheet);
  ASSERT_EQ(RunGenerator("--contact-sheet " + sheet.string() + " " + again.string()).substr(0, 2),
            "0:");
  for (const std::string& name : names::AllAssetNames()) {
    EXPECT_EQ(ReadBytes((again / name).string()), ReadBytes(PathOf(name))) << name;
  }
  cairo_surface_t* surface = cairo_image_surface_create_from_png(sheet.string().c_str());
  EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  fs::remove_all(again);
  fs::remove(sheet);
}

TEST(Generator, FailsClearlyWhenTheFolderCannotBeWritten) {
  const fs::path blocker = ScratchPath("blocker");
  fs::remove_all(blocker);
  std::ofstream(blocker.string()) << "a file where a folder should be";
  const std::string result = RunGenerator((blocker / "Assets").string());
  EXPECT_EQ(result.substr(0, 2), "1:");
  EXPECT_NE(result.find("cannot create folder"), std::string::npos) << result;
  fs::remove(blocker);
}

TEST(Generator, RefusesBadArguments) {
  for (const char* args : {"", "--contact-sheet", "--bogus /tmp/x", "/tmp/a /tmp/b"}) {
    const std::string result = RunGenerator(args);
    EXPECT_EQ(result.substr(0, 2), "1:") << args;
    EXPECT_NE(result.find("usage:"), std::string::npos) << args;
  }
}

}  // namespace
