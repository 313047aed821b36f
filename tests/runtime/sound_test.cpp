// Loading .snd effects: the sound table, every loader message, and the ADPCM decoding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sound/sound_table.h"
#include "support/snd_fixture.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// "f1", "f2", ... (built by appending: GCC 12 misreports "literal" + std::string).
std::string FileName(int i) {
  std::string name = "f";
  name += std::to_string(i);
  return name;
}

// Joins the entry's bytes into 16-bit samples, low byte first, whatever the byte order of the
// machine. The bytes 0x0B 0x00 give 11. The cast turns values from 0x8000 up into negative
// samples.
std::vector<std::int16_t> Samples(int handle) {
  const tessaril::SoundEntry& entry = tessaril::SoundAt(handle);
  std::vector<std::int16_t> out(entry.pcm.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::int16_t>(entry.pcm[2 * i] | entry.pcm[2 * i + 1] << 8);
  }
  return out;
}

// Each test gets an empty sound folder and a freshly started runtime, so its first successful load
// has handle 1. The files are written after the start, which works because SoundAdd reads them
// when it is called.
class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testapp::MakeTempFolder("sound");
    ASSERT_TRUE(testapp::StartHeadless(folder_));
    std::filesystem::create_directories(folder_ + "Assets/Sounds");
  }
  void TearDown() override {
    HostShutdown();
    std::filesystem::remove_all(folder_);
  }
  // The name is relative to Assets. The stream closes on return, so the bytes are on disk before
  // the test loads the file.
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(folder_ + "Assets/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::string folder_;
};

TEST_F(SoundFiles, SameNameGivesTheSameHandleWithoutReadingAgain) {
  Write("Sounds/Ok.snd", testapp::SndFile(1, 2, {0x07, 0x00}));
  const int ok = SoundAdd("Sounds/Ok.snd");
  EXPECT_EQ(ok, 1);
  // With the file gone, a second read would fail with a line and a message box. The same handle
  // and empty records prove that the name was found in the table.
  std::filesystem::remove(folder_ + "Assets/Sounds/Ok.snd");
  EXPECT_EQ(SoundAdd("Sounds/Ok.snd"), ok);
  EXPECT_TRUE(testapp::Diagnostics().empty());
  EXPECT_TRUE(testapp::MessageBoxes().empty());
}

// The two files must exist side by side, so this needs a file system that keeps the case of names
// apart. Their contents differ in nibble order: the low nibble is decoded first, so 0x07 jumps by
// 11 at once, while 0x70 gives a 0 first.
TEST_F(SoundFiles, NamesAreCaseSensitive) {
  Write("Sounds/Ok.snd", testapp::SndFile(1, 1, {0x07}));
  Write("Sounds/ok.snd", testapp::SndFile(1, 1, {0x70}));
  EXPECT_EQ(SoundAdd("Sounds/Ok.snd"), 1);
  EXPECT_EQ(SoundAdd("Sounds/ok.snd"), 2);
  EXPECT_EQ(Samples(1), (std::vector<std::int16_t>{11, 13}));
  EXPECT_EQ(Samples(2), (std::vector<std::int16_t>{0, 11}));
}

TEST_F(SoundFiles, BadFilesGiveTheirLineTheBoxAndGiveTheHandleBack) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;  // empty: the file is not written
    const char* line;
  };
  // The cases follow the order of the loader's checks: opening, the 8-byte header, format and
  // count, then the data. A code byte becomes two samples, 4 bytes of PCM, so a count of
  // 0x40000000 would need exactly 2^32 bytes and is refused. 0x3FFFFFF0 needs 0xFFFFFFC0, passes
  // the check, and fails because the data is not there.
  const std::vector<Case> cases = {
      {"Sounds/Missing.snd", {}, "AdpcmLoad - File not found: Sounds/Missing.snd\n"},
      {"Sounds/Seven.snd",
       {1, 0, 0, 0, 0, 0, 0},
       "AdpcmLoad - File not found - too short: Sounds/Seven.snd\n"},
      {"Sounds/Format2.snd", testapp::SndFile(2, 1, {0x07}),
       "Adpcm - invalid SND file format: Sounds/Format2.snd\n"},
      {"Sounds/Short.snd", testapp::SndFile(1, 100, std::vector<std::uint8_t>(50, 0x11)),
       "SndAddSnd - read error: Sounds/Short.snd\n"},
      {"Sounds/Negative.snd", testapp::SndFile(1, -4, {0x07}),
       "Adpcm - invalid SND file format: Sounds/Negative.snd\n"},
      {"Sounds/Huge.snd", testapp::SndFile(1, 0x40000000, {0x07}),
       "Adpcm - invalid SND file format: Sounds/Huge.snd\n"},
      {"Sounds/Promises.snd", testapp::SndFile(1, 0x3FFFFFF0, {0x07}),
       "SndAddSnd - read error: Sounds/Promises.snd\n"},
  };
  // Occupies handle 1, so the load after the loop shows whether a failed attempt used up handle 2.
  Write("Sounds/Good.snd", testapp::SndFile(1, 1, {0x07}));
  ASSERT_EQ(SoundAdd("Sounds/Good.snd"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testapp::ClearRecords();
    if (!c.bytes.empty()) Write(c.name, c.bytes);
    EXPECT_EQ(SoundAdd(c.name), 0);
    EXPECT_EQ(testapp::Diagnostics(), std::vector<std::string>{c.line});
    // The box has the same text for every cause and gives the full path; the diagnostic line alone
    // tells the causes apart.
    std::string box = "SoundAdd Error|File not found: ";
    box += folder_;
    box += "Assets/";
    box += c.name;
    EXPECT_EQ(testapp::MessageBoxes(), std::vector<std::string>{box});
    // Loader and documents draw on the same file handles, and the lowest free one is given out. A
    // handle left open by the failed load would make this 2.
    EXPECT_EQ(DocCreate("probe.dat"), 1);  // the loader closed its file
    EXPECT_EQ(DocClose(1), 1);
  }
  Write("Sounds/Next.snd", testapp::SndFile(1, 1, {0x07}));
  EXPECT_EQ(SoundAdd("Sounds/Next.snd"), 2);  // the failed loads used no handle
  EXPECT_EQ(SoundPlay(3), 0);
}

TEST_F(SoundFiles, CountZeroLoadsAnEmptySoundAndTrailingBytesAreIgnored) {
  Write("Sounds/Empty.snd", testapp::SndFile(1, 0, {}));
  Write("Sounds/Trailing.snd", testapp::SndFile(1, 1, {0x07, 0xFF, 0xFF}));
  const int empty = SoundAdd("Sounds/Empty.snd");
  ASSERT_EQ(empty, 1);
  // An empty sound has no samples, so hasData is what marks the entry as loaded.
  EXPECT_TRUE(tessaril::SoundAt(empty).hasData);
  EXPECT_TRUE(Samples(empty).empty());
  ASSERT_EQ(SoundAdd("Sounds/Trailing.snd"), 2);
  // The count of 1 covers just the first code byte, so two samples result and the 0xFF bytes are
  // not decoded.
  EXPECT_EQ(Samples(2), (std::vector<std::int16_t>{11, 13}));
}

TEST_F(SoundFiles, FirstSamplesAndTheStepIndexClamp) {
  // 0x07: code 7 then 0. 0x08 first: the sign bit alone gives 0 and the index stays at 0,
  // so the following 0x07 decodes exactly as at the very start.
  Write("Sounds/Seven.snd", testapp::SndFile(1, 1, {0x07}));
  Write("Sounds/Sign.snd", testapp::SndFile(1, 2, {0x08, 0x07}));
  Write("Sounds/Climb.snd", testapp::SndFile(1, 3, {0x77, 0x77, 0x88}));
  ASSERT_EQ(SoundAdd("Sounds/Seven.snd"), 1);
  ASSERT_EQ(SoundAdd("Sounds/Sign.snd"), 2);
  ASSERT_EQ(SoundAdd("Sounds/Climb.snd"), 3);
  EXPECT_EQ(Samples(1), (std::vector<std::int16_t>{11, 13}));
  EXPECT_EQ(Samples(2), (std::vector<std::int16_t>{0, 0, 11, 13}));
  // Steps 7, 16, 34, 73 (index 0, 8, 16, 24); then code 8 takes away step >> 3 and the index
  // falls by one each time.
  EXPECT_EQ(Samples(3), (std::vector<std::int16_t>{11, 41, 104, 240, 221, 204}));
}

// The step index rises by 8 a code and reaches its top, 88, after eleven. The 80 codes then push
// far beyond 16 bits, and without the clamp the value would wrap and change sign. Code 15 is code
// 7 with the sign bit, so the second file tests the lower end.
TEST_F(SoundFiles, LoudCodesClampThePredictor) {
  Write("Sounds/Loud.snd", testapp::SndFile(1, 40, std::vector<std::uint8_t>(40, 0x77)));
  ASSERT_EQ(SoundAdd("Sounds/Loud.snd"), 1);
  const std::vector<std::int16_t> s = Samples(1);
  EXPECT_EQ(s.back(), 32767);
  Write("Sounds/Deep.snd", testapp::SndFile(1, 40, std::vector<std::uint8_t>(40, 0xFF)));
  ASSERT_EQ(SoundAdd("Sounds/Deep.snd"), 2);
  EXPECT_EQ(Samples(2).back(), -32768);
}

// The same code stream wrapped as one block of a WAV IMA ADPCM file (its header holds
// predictor 0 and index 0, and it is the first sample), decoded by sox.
TEST_F(SoundFiles, DecodingAgreesWithSox) {
  if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is missing";
  constexpr std::uint32_t kCodes = 6000;
  // The fixed seed gives the same codes on every run, so a mismatch can be reproduced.
  std::mt19937 random(7);
  std::vector<std::uint8_t> codes(kCodes);
  for (auto& c : codes) c = static_cast<std::uint8_t>(random());
  // The low nibble, 8, would take the index from 0 to -1, which must clamp to 0; the 7 that
  // follows then uses step 7 as at the start.
  codes[0] = 0x78;  // reach the clamp of the step index at once
  Write("Sounds/Noise.snd", testapp::SndFile(1, kCodes, codes));
  ASSERT_EQ(SoundAdd("Sounds/Noise.snd"), 1);

  std::vector<std::uint8_t> wav;
  // Appends the low bytes of the value first, as WAV requires, and drops what doesn't fit the
  // given width.
  auto put = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto text = [&wav](const char* four) { wav.insert(wav.end(), four, four + 4); };
  // 6004 bytes and 12001 samples. Both go into 16-bit fields below, so kCodes can't be raised
  // above 32767.
  const std::uint32_t block = 4 + kCodes, samples = 2 * kCodes + 1;
  text("RIFF");
  // The size counts what follows this field: "WAVE" 4, the fmt chunk 8 + 20, the fact chunk 8 + 4,
  // the data header 8 and the block, 6056 in all.
  put(4 + 28 + 12 + 8 + block, 4);
  text("WAVE");
  text("fmt ");
  put(20, 4);
  put(0x11, 2);  // IMA ADPCM
  put(1, 2);
  put(22050, 4);
  // The average byte rate: 22050 * 6004 / 12001, cut to 11031.
  put(22050 * block / samples, 4);
  put(block, 2);
  put(4, 2);
  put(2, 2);
  put(samples, 2);
  text("fact");
  put(4, 4);
  put(samples, 4);
  text("data");
  put(block, 4);
  put(0, 4);  // predictor 0, step index 0
  wav.insert(wav.end(), codes.begin(), codes.end());
  const std::string in = folder_ + "codes.wav", out = folder_ + "sox.raw";
  // Write puts names under Assets, so "../" brings the file to the path held in `in`.
  Write("../codes.wav", wav);
  ASSERT_EQ(std::system(("sox '" + in + "' -t raw -e signed -b 16 -L '" + out + "'").c_str()), 0);

  std::ifstream raw(out, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(raw)), {});
  ASSERT_EQ(bytes.size(), 2u * samples);
  std::vector<std::int16_t> sox(samples - 1);
  for (std::size_t i = 0; i < sox.size(); ++i) {
    // Starts at byte 2 to skip the header's predictor, which sox gives out as the first sample.
    // The casts to unsigned matter where char is signed: a low byte such as 0x80 would otherwise
    // fill the high byte with ones.
    sox[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i + 2]) |
                                       static_cast<std::uint8_t>(bytes[2 * i + 3]) << 8);
  }
  EXPECT_EQ(Samples(1), sox);
}

TEST_F(SoundFiles, WithEveryFileHandleTakenTheLoadFails) {
  Write("Sounds/Ok.snd", testapp::SndFile(1, 1, {0x07}));
  // Takes all 29 file handles. The load then fails with the same line as for a missing file,
  // although the file is there.
  for (int i = 1; i <= 29; ++i) ASSERT_EQ(DocCreate(FileName(i).c_str()), i);
  EXPECT_EQ(SoundAdd("Sounds/Ok.snd"), 0);
  EXPECT_EQ(testapp::AllDiagnostics(), "AdpcmLoad - File not found: Sounds/Ok.snd\n");
  ASSERT_EQ(testapp::MessageBoxes().size(), 1u);
  ASSERT_EQ(DocClose(12), 1);
  // Handle 12 is the one free slot, so the load has to borrow it and return it for the last check
  // to get 12 again.
  EXPECT_EQ(SoundAdd("Sounds/Ok.snd"), 1);
  EXPECT_EQ(DocCreate("again"), 12);  // the loader's handle was given back
}

TEST_F(SoundFiles, AFullTableRefusesSilentlyEvenKnownNames) {
  const std::vector<std::uint8_t> empty = testapp::SndFile(1, 0, {});
  // Handle 0 means failure, so a full table holds kMaxSounds - 1 sounds.
  for (int i = 1; i < tessaril::kMaxSounds; ++i) {
    std::string name = "Sounds/s";
    name += std::to_string(i);
    name += ".snd";
    Write(name, empty);
    ASSERT_EQ(SoundAdd(name.c_str()), i);
  }
  testapp::ClearRecords();
  // This name is in the table, yet the answer is 0: the check for a full table comes before the
  // search by name.
  EXPECT_EQ(SoundAdd("Sounds/s1.snd"), 0);
  EXPECT_EQ(SoundAdd("Sounds/missing.snd"), 0);
  EXPECT_EQ(MusicAdd("Sounds/s2.snd"), 0);
  EXPECT_TRUE(testapp::Diagnostics().empty());
  EXPECT_TRUE(testapp::MessageBoxes().empty());
  // The last handle is usable, and even a sound without samples is given a channel.
  EXPECT_EQ(SoundPlay(tessaril::kMaxSounds - 1), 1);
  EXPECT_EQ(SoundPlay(tessaril::kMaxSounds), 0);
}

}  // namespace
