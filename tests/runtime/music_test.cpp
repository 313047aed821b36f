// Music loading: MP3 decoding against the mpg123 command-line decoder, the read and output
// limits, broken and empty files, and the music calls' handle rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_fixtures.h"
#include "sound/sound_table.h"
#include "support/png_fixture.h"
#include "support/snd_fixture.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// These three are the tests' own copies of the loader's limits. The tests build files whose ends
// fall on either side of them, so a changed limit in the loader has to be changed here too.
constexpr std::size_t kMaxInputBytes = 6000000;
constexpr std::size_t kMaxPcmBytes = 50000000;
// Slack below the PCM limit: a decode that hits the limit must end above 50,000,000 - 8,192 =
// 49,991,808 bytes.
constexpr std::size_t kStepBytes = 8192;

// The shell gives a nonzero status when the program is not found, so a machine without it skips
// the comparison instead of failing it.
bool HaveMpg123() { return std::system("mpg123 --version > /dev/null 2>&1") == 0; }

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testapp::MakeTempFolder("music");
    // A failed assertion here makes gtest skip the test body, so no test runs against a runtime
    // that did not start.
    ASSERT_TRUE(testapp::StartHeadless(folder_));
    std::filesystem::create_directories(folder_ + "Assets/Sounds");
  }
  void TearDown() override {
    // The runtime is shut down while its folder still exists; only then is the folder removed.
    HostShutdown();
    std::filesystem::remove_all(folder_);
  }
  std::string Asset(const std::string& name) { return folder_ + "Assets/" + name; }
  // The assertion returns from this helper only. The test goes on after a failed write, though it
  // is marked as failed.
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(testapp::WriteBytes(Asset(name), bytes));
  }
  // What `mpg123 -s` writes for the asset: raw 16-bit samples as the stream has them.
  std::vector<std::uint8_t> CommandLineDecode(const std::string& name) {
    // Each call overwrites the same raw file, which works because the bytes are read back into a
    // vector before the call returns.
    const std::string out = folder_ + "cli.raw";
    const std::string command = "mpg123 -q -s '" + Asset(name) + "' > '" + out + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testapp::ReadBytes(out);
  }
  static const std::vector<std::uint8_t>& Pcm(int handle) { return tessaril::SoundAt(handle).pcm; }
  std::string folder_;
};

TEST_F(Music, DecodesAsTheCommandLineDecoderDoes) {
  if (!HaveMpg123()) GTEST_SKIP() << "mpg123 is missing";
  Write("Sounds/Stereo.mp3",
        fixtures::EncodeMp3(fixtures::Tone(1.5, 44100, 2, 440, 0.3), 44100, 2));
  Write("Sounds/Mono.mp3",
        fixtures::EncodeMp3(fixtures::Tone(1.0, 22050, 1, 300, 0.3), 22050, 1, {.kbps = 64}));
  Write("Sounds/Gapless.mp3", fixtures::EncodeMp3(fixtures::Tone(1.0, 44100, 2, 500, 0.3), 44100, 2,
                                                  {.infoFrame = true}));
  const int stereo = MusicAdd("Sounds/Stereo.mp3");
  const int mono = MusicAdd("Sounds/Mono.mp3");
  const int gapless = MusicAdd("Sounds/Gapless.mp3");
  // Handles are given out from 1 in the order of the calls, so these also show that three names
  // took three handles.
  ASSERT_EQ(stereo, 1);
  ASSERT_EQ(mono, 2);
  ASSERT_EQ(gapless, 3);
  // With the Info frame, delay and padding are cut: exactly the samples that were encoded.
  EXPECT_EQ(Pcm(gapless).size(), 44100u * 4);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole of both buffers, which
  // EXPECT_EQ would try to do.
  EXPECT_TRUE(Pcm(gapless) == CommandLineDecode("Sounds/Gapless.mp3"));
  const std::vector<std::uint8_t> cli = CommandLineDecode("Sounds/Stereo.mp3");
  // The full tone is 1.5 * 44100 * 4 = 264,600 bytes and the bound is 246,960. Without it, two
  // empty results would pass the comparison below.
  EXPECT_GT(cli.size(), 1.4 * 44100 * 4);
  EXPECT_TRUE(Pcm(stereo) == cli);
  // A mono 22050 Hz file comes out as two channels at 44100 Hz: four times the bytes.
  EXPECT_NEAR(Pcm(mono).size(), 22050.0 * 2 * 4, 0.1 * 22050 * 2 * 4);
  EXPECT_TRUE(testapp::Diagnostics().empty());
}

TEST_F(Music, SameNameOnceAndNamesSharedWithEffects) {
  Write("Sounds/Menu.mp3", fixtures::EncodeMp3(fixtures::Tone(0.3, 44100, 2, 440, 0.3), 44100, 2));
  Write("Sounds/Ok.snd", testapp::SndFile(1, 1, {0x07}));
  const int menu = MusicAdd("Sounds/Menu.mp3");
  ASSERT_EQ(menu, 1);
  // With the file gone, only a lookup by name can still give the handle. A second load would
  // return 0 and show the message box.
  std::filesystem::remove(Asset("Sounds/Menu.mp3"));
  EXPECT_EQ(MusicAdd("Sounds/Menu.mp3"), menu);
  // The name is found from the effects' call too, and in the other direction for Ok.snd below:
  // both calls look in one table.
  EXPECT_EQ(SoundAdd("Sounds/Menu.mp3"), menu);
  const int ok = SoundAdd("Sounds/Ok.snd");
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(MusicAdd("Sounds/Ok.snd"), ok);
  EXPECT_TRUE(testapp::MessageBoxes().empty());
}

TEST_F(Music, AMissingFileShowsTheBoxAndUsesNoHandle) {
  EXPECT_EQ(MusicAdd("Sounds/Missing.mp3"), 0);
  // The box carries SoundAdd in its title even though MusicAdd was called, and its text has the
  // full path, not the asset name that was passed.
  EXPECT_EQ(testapp::MessageBoxes(), std::vector<std::string>{"SoundAdd Error|File not found: " +
                                                              Asset("Sounds/Missing.mp3")});
  EXPECT_TRUE(testapp::Diagnostics().empty());
  Write("Sounds/Here.mp3", {});
  // Handle 1 is still free after the failure. An empty file is enough here, because a file that
  // exists gets a handle even with nothing to decode.
  EXPECT_EQ(MusicAdd("Sounds/Here.mp3"), 1);
}

TEST_F(Music, FilesWithoutAudioGiveASilentValidHandle) {
  Write("Sounds/Empty.mp3", {});
  // An MP3 frame starts with a 0xFF byte, and a run of the letter a has none, so no frame can be
  // found in the text.
  Write("Sounds/Text.mp3", std::vector<std::uint8_t>(5000, 'a'));
  for (const char* name : {"Sounds/Empty.mp3", "Sounds/Text.mp3"}) {
    SCOPED_TRACE(name);
    const int handle = MusicAdd(name);
    ASSERT_NE(handle, 0);
    // Loaded and silent is a state of its own: hasData is set while the PCM is empty. It is
    // hasData that tells this from an unused handle.
    EXPECT_TRUE(tessaril::SoundAt(handle).hasData);
    EXPECT_TRUE(Pcm(handle).empty());
    EXPECT_EQ(MusicLoop(handle), 1);
    // Frames are run while the empty sound is set to loop, since a loop of length zero must not
    // keep them from finishing.
    HostRunFrames(2);
  }
  EXPECT_TRUE(testapp::MessageBoxes().empty());
}

TEST_F(Music, ADamagedFileKeepsWhatCameBefore) {
  const std::vector<std::uint8_t> whole =
      fixtures::EncodeMp3(fixtures::Tone(2.0, 44100, 2, 440, 0.3), 44100, 2);
  std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
  std::vector<std::uint8_t> damaged = cut;
  damaged.insert(damaged.end(), 3000, 0xFF);  // a run of false sync words
  Write("Sounds/Whole.mp3", whole);
  Write("Sounds/Cut.mp3", cut);
  Write("Sounds/Damaged.mp3", damaged);
  const int w = MusicAdd("Sounds/Whole.mp3");
  const int c = MusicAdd("Sounds/Cut.mp3");
  const int d = MusicAdd("Sounds/Damaged.mp3");
  ASSERT_TRUE(w != 0 && c != 0 && d != 0);
  // Guards for the comparisons below: the cut file has to give some audio, and less than the
  // whole, or the checks on the common part would show nothing.
  ASSERT_GT(Pcm(c).size(), 0u);
  ASSERT_LT(Pcm(c).size(), Pcm(w).size());
  for (int part : {c, d}) {
    // 4608 bytes is one decoded frame: 1152 samples * 2 channels * 2 bytes. Two frames are allowed
    // for what the break in the stream spoils. The cut decode has to be longer than 9216 bytes, as
    // the difference is unsigned.
    EXPECT_GE(Pcm(part).size(), Pcm(c).size() - 2 * 4608);
    EXPECT_LE(Pcm(part).size(), Pcm(w).size());
    // The decoded part is the start of the whole decode, apart from the last frame or two.
    const std::size_t common = Pcm(c).size() - 2 * 4608;
    EXPECT_TRUE(std::equal(Pcm(w).begin(), Pcm(w).begin() + common, Pcm(part).begin()));
  }
}

// An ID3v2 tag that the decoder skips puts the first audio frames just before the
// 6,000,000-byte mark, so the file's end lies beyond what is read.
TEST_F(Music, OnlyTheFirstSixMillionBytesAreRead) {
  const std::vector<std::uint8_t> mp3 =
      fixtures::EncodeMp3(fixtures::Tone(3.0, 44100, 2, 440, 0.3), 44100, 2);
  // Header (10 bytes) plus tag body end half an MP3 before the limit. With an MP3 of 48,000 bytes
  // the body is 5,975,990 long, the audio starts at 5,976,000 and the file ends at 6,024,000.
  const std::size_t tagBody = kMaxInputBytes - mp3.size() / 2 - 10;
  std::vector<std::uint8_t> file = {'I', 'D', '3', 3, 0, 0};
  // ID3v2 stores the size as four groups of 7 bits, highest first, without counting the 10-byte
  // header. 5,975,990 becomes 2, 108, 95, 54.
  for (int shift : {21, 14, 7, 0})
    file.push_back(static_cast<std::uint8_t>((tagBody >> shift) & 0x7F));
  file.resize(10 + tagBody, 0);
  file.insert(file.end(), mp3.begin(), mp3.end());
  ASSERT_GT(file.size(), kMaxInputBytes);
  Write("Sounds/Long.mp3", file);
  // Cut exactly at the limit, this file holds just the bytes that should be read from the long
  // one, so both must decode alike.
  file.resize(kMaxInputBytes);
  Write("Sounds/FirstPart.mp3", file);
  Write("Sounds/Plain.mp3", mp3);
  const int longer = MusicAdd("Sounds/Long.mp3");
  const int first = MusicAdd("Sounds/FirstPart.mp3");
  const int plain = MusicAdd("Sounds/Plain.mp3");
  ASSERT_TRUE(longer != 0 && first != 0 && plain != 0);
  EXPECT_GT(Pcm(longer).size(), 0u);
  EXPECT_TRUE(Pcm(longer) == Pcm(first));
  // About half of the audio lies before the limit. A loader that read on to the end would give as
  // much PCM as the plain file and fail here.
  EXPECT_LT(Pcm(longer).size(), Pcm(plain).size() * 3 / 4);
}

// Copies of a file encoded without the bit reservoir join into one stream of about 53 MB of
// PCM, of which decoding keeps just under 50,000,000 bytes.
TEST_F(Music, DecodingStopsBeforeFiftyMillionBytes) {
  // Without the reservoir a frame needs no data from earlier frames, so decoding can run on across
  // the joins.
  const std::vector<std::uint8_t> piece = fixtures::EncodeMp3(
      fixtures::Tone(10.0, 44100, 2, 440, 0.3), 44100, 2, {.kbps = 32, .reservoir = false});
  std::vector<std::uint8_t> file;
  for (int i = 0; i < 30; ++i) file.insert(file.end(), piece.begin(), piece.end());
  // At 32 kbit/s ten seconds take about 40,000 bytes, so thirty copies are near 1.2 MB. The input
  // limit stays out of play and only the PCM limit can end the decode.
  ASSERT_LT(file.size(), kMaxInputBytes);
  Write("Sounds/Endless.mp3", file);
  const int handle = MusicAdd("Sounds/Endless.mp3");
  ASSERT_NE(handle, 0);
  EXPECT_LE(Pcm(handle).size(), kMaxPcmBytes);
  EXPECT_GT(Pcm(handle).size(), kMaxPcmBytes - kStepBytes);
}

TEST_F(Music, PlayingNeedsALoadedHandleAndStopIsHarmless) {
  Write("Sounds/Menu.mp3", fixtures::EncodeMp3(fixtures::Tone(0.3, 44100, 2, 440, 0.3), 44100, 2));
  EXPECT_EQ(MusicStop(), 0);
  const int menu = MusicAdd("Sounds/Menu.mp3");
  ASSERT_EQ(menu, 1);
  // The failure value, a negative number, the next handle not yet given out, and the first number
  // past the table.
  for (int handle : {0, -1, 2, tessaril::kMaxSounds}) {
    EXPECT_EQ(MusicLoop(handle), 0);
    EXPECT_EQ(MusicPlay(handle), 0);
  }
  EXPECT_EQ(MusicPlay(menu), 1);
  EXPECT_EQ(MusicLoop(menu), 1);
  EXPECT_EQ(MusicLoop(menu), 1);
  // MusicStop gives 0 both with music playing and with none, so its result says nothing about
  // success.
  EXPECT_EQ(MusicStop(), 0);
  EXPECT_EQ(MusicStop(), 0);
}

}  // namespace
