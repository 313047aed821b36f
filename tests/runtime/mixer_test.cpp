// The effect mixer: channel choice, takeover, per-frame release and looping, on the
// headless output whose effects advance with the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/sound_table.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

constexpr int kCodesPer100Ms = 1103;  // 2206 samples at 22050 Hz

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testapp::MakeTempFolder("mixer");
    ASSERT_TRUE(testapp::StartHeadless(folder_));
    std::filesystem::create_directories(folder_ + "Assets/Sounds");
  }
  void TearDown() override {
    HostShutdown();
    std::filesystem::remove_all(folder_);
  }
  // Loads a quiet effect of about `tenths` times 100 ms under a fresh name.
  int Effect(int tenths) {
    std::string name = "Sounds/e";  // built by appending: GCC 12 misreports "a" + std::string
    name += std::to_string(++made_);
    name += ".snd";
    const std::int32_t count = tenths * kCodesPer100Ms;
    std::vector<char> bytes(8 + static_cast<std::size_t>(count), 0x19);
    bytes[0] = 1;
    bytes[1] = bytes[2] = bytes[3] = 0;
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(count >> (8 * i));
    std::ofstream(folder_ + "Assets/" + name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return SoundAdd(name.c_str());
  }
  static int ChannelOf(int sound) { return tessaril::SoundAt(sound).channel; }
  std::string folder_;
  int made_ = 0;
};

TEST_F(Mixer, BadHandlesGiveZero) {
  const int a = Effect(1);
  ASSERT_EQ(a, 1);
  for (int handle : {0, -1, 2, tessaril::kMaxSounds}) {
    EXPECT_EQ(SoundPlay(handle), 0);
    EXPECT_EQ(SoundLoop(handle), 0);
  }
  EXPECT_EQ(SoundPlay(a), 1);
}

TEST_F(Mixer, TheSameEffectTwiceRestartsOnOneChannel) {
  const int a = Effect(1);
  EXPECT_EQ(SoundPlay(a), 1);
  HostRunFrames(2);  // 66 ms played
  EXPECT_EQ(SoundPlay(a), 1);
  HostRunFrames(2);  // 66 ms after the restart: still playing, though 132 ms since the start
  EXPECT_EQ(ChannelOf(a), 1);
  HostRunFrames(2);
  EXPECT_EQ(ChannelOf(a), 0);
}

TEST_F(Mixer, AnEffectEndsAfterAboutThreeFramesAndIsFreedAtTheNextTick) {
  const int a = Effect(1);
  const int b = Effect(1);
  ASSERT_EQ(SoundPlay(a), 1);
  HostRunFrames(3);  // 99 ms
  EXPECT_EQ(ChannelOf(a), 1);
  HostAdvanceClock(33);  // it ends now, but only the next frame's release frees the channel
  EXPECT_EQ(ChannelOf(a), 1);
  EXPECT_EQ(SoundPlay(b), 2);
  HostIdle();
  EXPECT_EQ(ChannelOf(a), 0);
  EXPECT_EQ(ChannelOf(b), 2);
  EXPECT_EQ(SoundPlay(a), 1);
}

TEST_F(Mixer, AnEndedEffectPlayedBeforeTheTickRestartsOnItsChannel) {
  const int a = Effect(1);
  ASSERT_EQ(SoundPlay(a), 1);
  HostAdvanceClock(150);
  EXPECT_EQ(SoundPlay(a), 1);
  HostIdle();
  EXPECT_EQ(ChannelOf(a), 1);  // restarted, so still playing at the tick
}

TEST_F(Mixer, TheTenthEffectTakesChannelOne) {
  std::vector<int> sounds;
  for (int i = 0; i < 10; ++i) sounds.push_back(Effect(i == 4 ? 1 : 10));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(SoundPlay(sounds[i]), i + 1);
  EXPECT_EQ(SoundPlay(sounds[9]), 1);
  EXPECT_EQ(ChannelOf(sounds[0]), 0);
  EXPECT_EQ(ChannelOf(sounds[9]), 1);
  // The displaced sound looks for a free channel again: channel 5's short effect has ended.
  HostRunFrames(5);
  EXPECT_EQ(ChannelOf(sounds[4]), 0);
  EXPECT_EQ(SoundPlay(sounds[0]), 5);
  // With all nine busy again, channel 1 changes hands once more.
  EXPECT_EQ(SoundPlay(sounds[4]), 1);
  EXPECT_EQ(ChannelOf(sounds[9]), 0);
}

TEST_F(Mixer, AZeroLengthEffectGetsAChannelFreedAtTheNextTick) {
  const int empty = Effect(0);
  const int other = Effect(1);
  EXPECT_EQ(SoundPlay(empty), 1);
  EXPECT_EQ(SoundPlay(empty), 1);
  EXPECT_EQ(SoundLoop(empty), 1);
  HostRunFrames(1);
  EXPECT_EQ(ChannelOf(empty), 0);
  EXPECT_EQ(SoundPlay(other), 1);
  EXPECT_TRUE(testapp::Diagnostics().empty());
}

TEST_F(Mixer, ALoopingEffectIsNeverReleasedButChannelOneCanBeTaken) {
  const int loop = Effect(1);
  ASSERT_EQ(SoundLoop(loop), 1);
  HostRunFrames(60);
  EXPECT_EQ(ChannelOf(loop), 1);
  std::vector<int> others;
  for (int i = 0; i < 8; ++i) {
    others.push_back(Effect(10));
    EXPECT_EQ(SoundPlay(others.back()), i + 2);
  }
  const int last = Effect(1);
  EXPECT_EQ(SoundPlay(last), 1);
  EXPECT_EQ(ChannelOf(loop), 0);
  HostRunFrames(5);  // the loop is gone: its replacement ends and is freed normally
  EXPECT_EQ(ChannelOf(last), 0);
}

TEST_F(Mixer, SoundCallsAfterShutdownAndRestartStartClean) {
  const int a = Effect(1);
  ASSERT_EQ(SoundLoop(a), 1);
  HostShutdown();
  EXPECT_EQ(SoundPlay(a), 0);
  EXPECT_EQ(MusicLoop(a), 0);
  SoundSetVolume(50);
  ASSERT_TRUE(testapp::StartHeadless(folder_));
  EXPECT_EQ(SoundPlay(1), 0);  // the table starts empty
  made_ = 0;
  EXPECT_EQ(Effect(1), 1);
  EXPECT_EQ(SoundPlay(1), 1);
}

}  // namespace
