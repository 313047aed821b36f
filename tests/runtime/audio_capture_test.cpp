// What the headless output mixes, heard through its WAV capture: effects and music at the
// right place, sample for sample, the master volume, clipping, and music switching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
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

// Output frames per second. A frame here is one left and one right sample, so frame f starts at
// index 2 * f of the interleaved WAV samples.
constexpr int kRate = 44100;
constexpr int kFrameMs = 33;

// Joins the sound's bytes, low byte first, into signed 16-bit samples: 0x34, 0x12 becomes 0x1234.
// The tests use the result as the reference for what the capture must hold.
std::vector<std::int16_t> Samples(int handle) {
  const std::vector<std::uint8_t>& pcm = tessaril::SoundAt(handle).pcm;
  std::vector<std::int16_t> out(pcm.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
  }
  return out;
}

// Keeps a clock beside the host's. A test notes now_ before each call that starts or changes a
// sound, calls Stop once at the end, and turns the noted times into WAV positions with FrameAt.
class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testapp::MakeTempFolder("capture");
    std::filesystem::create_directories(folder_ + "Assets/Sounds");
    ASSERT_TRUE(testapp::StartHeadless(folder_));
    wav_ = folder_ + "capture.wav";
    // Starts before any frame has run, so that frame 0 of the WAV matches now_ == 0.
    ASSERT_EQ(HostAudioCaptureStart(wav_.c_str()), 1);
  }
  void TearDown() override {
    HostShutdown();
    std::filesystem::remove_all(folder_);
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // A failed ASSERT here leaves only Write: Music and Effect still go on to add the file, so
    // tests also check the handles they need.
    ASSERT_TRUE(testapp::WriteBytes(folder_ + "Assets/" + name, bytes));
  }
  int Music(const std::string& name, double seconds, double frequency, double amplitude) {
    Write(name,
          fixtures::EncodeMp3(fixtures::Tone(seconds, kRate, 2, frequency, amplitude), kRate, 2));
    return MusicAdd(name.c_str());
  }
  int Effect(const std::string& name, const std::vector<std::uint8_t>& codes) {
    Write(name, testapp::SndFile(1, static_cast<std::int32_t>(codes.size()), codes));
    return SoundAdd(name.c_str());
  }
  // Tests must advance time through this helper; a direct HostRunFrames call would leave now_
  // behind and shift the positions expected after it.
  void Run(int frames) {
    HostRunFrames(frames);
    now_ += frames * kFrameMs;
  }
  // The output frame that the clock reading `ms` falls on.
  static std::size_t FrameAt(int ms) { return static_cast<std::size_t>(ms) * kRate / 1000; }
  fixtures::Wav Stop() {
    HostAudioCaptureStop();
    fixtures::Wav wav;
    EXPECT_TRUE(fixtures::ReadWav(wav_, &wav));
    EXPECT_EQ(wav.rate, kRate);
    EXPECT_EQ(wav.channels, 2);
    // Two samples for each output frame of the time run. Silent relies on this length, as it does
    // not check its range against the samples.
    EXPECT_EQ(wav.samples.size(), 2 * FrameAt(now_));
    return wav;
  }
  // Looks at both sides in frames [from, to). An empty range counts as silent, so callers need
  // from < to for the check to mean anything.
  static bool Silent(const fixtures::Wav& wav, std::size_t from, std::size_t to) {
    return std::all_of(wav.samples.begin() + static_cast<std::ptrdiff_t>(2 * from),
                       wav.samples.begin() + static_cast<std::ptrdiff_t>(2 * to),
                       [](std::int16_t s) { return s == 0; });
  }
  // True when the capture from frame `at` holds the stereo PCM, scaled by `percent`.
  static bool Holds(const fixtures::Wav& wav, std::size_t at, const std::vector<std::int16_t>& pcm,
                    int percent = 100) {
    if (2 * at + pcm.size() > wav.samples.size()) return false;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
      // Integer division drops the fraction towards zero: at 50 percent, 3 becomes 1 and -3
      // becomes -1. The mixer has to round the same way for an exact match.
      if (wav.samples[2 * at + i] != pcm[i] * percent / 100) return false;
    }
    return true;
  }
  std::string folder_;
  std::string wav_;
  int now_ = 0;
};

TEST_F(Capture, AnEffectAndAMusicAreHeardWhereTheyPlay) {
  std::mt19937 random(3);
  std::vector<std::uint8_t> codes(1103);
  for (auto& c : codes) c = static_cast<std::uint8_t>(random());
  const int effect = Effect("Sounds/Ok.snd", codes);
  const int music = Music("Sounds/Menu.mp3", 0.4, 440, 0.3);
  ASSERT_TRUE(effect != 0 && music != 0);

  Run(3);
  const int effectStart = now_;
  EXPECT_EQ(SoundPlay(effect), 1);
  Run(7);
  const int musicStart = now_;
  EXPECT_EQ(MusicPlay(music), 1);
  Run(20);
  const fixtures::Wav wav = Stop();

  // The effect: each 22050 Hz sample twice, on both sides.
  std::vector<std::int16_t> effectFrames;
  // Four copies are two output frames of two sides each, which takes 22050 Hz mono to 44100 Hz
  // stereo.
  for (std::int16_t s : Samples(effect)) effectFrames.insert(effectFrames.end(), 4, s);
  const std::vector<std::int16_t> musicFrames = Samples(music);
  const std::size_t effectAt = FrameAt(effectStart), musicAt = FrameAt(musicStart);
  const std::size_t effectEnd = effectAt + effectFrames.size() / 2;
  const std::size_t musicEnd = musicAt + musicFrames.size() / 2;
  // These two checks keep the silent stretches after the effect and after the music from being
  // empty or reversed.
  ASSERT_LT(effectEnd, musicAt);
  ASSERT_LT(musicEnd, FrameAt(now_));
  EXPECT_TRUE(Silent(wav, 0, effectAt));
  EXPECT_TRUE(Holds(wav, effectAt, effectFrames));
  EXPECT_TRUE(Silent(wav, effectEnd, musicAt));
  EXPECT_TRUE(Holds(wav, musicAt, musicFrames));
  EXPECT_TRUE(Silent(wav, musicEnd, FrameAt(now_)));
  // Guards against music decoded to silence, for which Holds would pass by comparing zeros with
  // zeros.
  EXPECT_GT(*std::max_element(musicFrames.begin(), musicFrames.end()), 8000);
}

TEST_F(Capture, MasterVolumeScalesAndLoudSumsClip) {
  const int music = Music("Sounds/Menu.mp3", 0.3, 440, 0.3);
  ASSERT_NE(music, 0);
  SoundSetVolume(50);
  EXPECT_EQ(MusicPlay(music), 1);
  // 396 ms outlasts the 0.3 s music, so all of it is mixed at half volume before the volume goes
  // back up.
  Run(12);
  SoundSetVolume(100);
  // Two loud effects together pass full scale and are clipped.
  const int up = Effect("Sounds/Up.snd", std::vector<std::uint8_t>(2000, 0x77));
  const int upToo = Effect("Sounds/UpToo.snd", std::vector<std::uint8_t>(2000, 0x77));
  const int down = Effect("Sounds/Down.snd", std::vector<std::uint8_t>(2000, 0xFF));
  const int downToo = Effect("Sounds/DownToo.snd", std::vector<std::uint8_t>(2000, 0xFF));
  const int loudAt = now_;
  SoundPlay(up);
  SoundPlay(upToo);
  Run(6);  // the rising effects last 181 ms
  const int deepAt = now_;
  SoundPlay(down);
  SoundPlay(downToo);
  // 66 ms is 2910 frames or so, which puts the sample checked 2000 frames after deepAt before the
  // volume change. The effects are then still playing, so the silence that follows comes from the
  // volume.
  Run(2);
  SoundSetVolume(-20);  // below the range: silence, not inverted sound
  Run(4);
  const fixtures::Wav wav = Stop();

  EXPECT_TRUE(Holds(wav, 0, Samples(music), 50));
  EXPECT_EQ(wav.samples[2 * (FrameAt(loudAt) + 2000)], 32767);
  EXPECT_EQ(wav.samples[2 * (FrameAt(deepAt) + 2000)], -32768);
  EXPECT_TRUE(Silent(wav, FrameAt(deepAt + 2 * kFrameMs), FrameAt(now_)));
}

TEST_F(Capture, MusicSwitchesRestartsAndPlaysOnceOrLooping) {
  // The two tones differ in pitch and loudness, so a switch that kept the wrong music fails the
  // sample comparison.
  const int a = Music("Sounds/A.mp3", 0.15, 440, 0.3);
  const int b = Music("Sounds/B.mp3", 0.15, 660, 0.2);
  ASSERT_TRUE(a != 0 && b != 0);
  const std::vector<std::int16_t> pa = Samples(a), pb = Samples(b);
  const std::size_t lengthA = pa.size() / 2;

  EXPECT_EQ(MusicLoop(a), 1);
  Run(6);  // 198 ms: more than one pass of a
  const int sameAt = now_;
  EXPECT_EQ(MusicLoop(a), 1);  // the same handle starts again from the beginning
  Run(3);
  const int switchAt = now_;
  EXPECT_EQ(MusicLoop(b), 1);
  EXPECT_EQ(MusicLoop(0), 0);  // refused: b plays on
  Run(3);
  const int onceAt = now_;
  EXPECT_EQ(MusicPlay(a), 1);
  Run(9);
  const int loopAt = now_;
  EXPECT_EQ(MusicLoop(a), 1);
  Run(12);
  const int stopAt = now_;
  EXPECT_EQ(MusicStop(), 0);
  Run(2);
  const fixtures::Wav wav = Stop();

  EXPECT_TRUE(Holds(wav, 0, pa));
  // The part of the second pass heard before the restart. The 198 ms run must be longer than one
  // pass, or this unsigned subtraction would wrap.
  std::vector<std::int16_t> secondPass(pa.begin(), pa.begin() + 2 * (FrameAt(sameAt) - lengthA));
  EXPECT_TRUE(Holds(wav, lengthA, secondPass));
  // Lengths are differences of two FrameAt positions, not FrameAt of the time between: from 198 to
  // 297 ms is 13097 - 8731 = 4366 frames, while FrameAt(99) is 4365.
  EXPECT_TRUE(Holds(wav, FrameAt(sameAt),
                    std::vector<std::int16_t>(
                        pa.begin(), pa.begin() + 2 * (FrameAt(switchAt) - FrameAt(sameAt)))));
  EXPECT_TRUE(Holds(wav, FrameAt(switchAt),
                    std::vector<std::int16_t>(
                        pb.begin(), pb.begin() + 2 * (FrameAt(onceAt) - FrameAt(switchAt)))));
  EXPECT_TRUE(Holds(wav, FrameAt(onceAt), pa));
  EXPECT_TRUE(Silent(wav, FrameAt(onceAt) + lengthA, FrameAt(loopAt)));
  EXPECT_TRUE(Holds(wav, FrameAt(loopAt), pa));
  // Starts exactly lengthA frames later, so a gap or overlap at the loop point would fail.
  EXPECT_TRUE(Holds(wav, FrameAt(loopAt) + lengthA, pa));  // and again
  EXPECT_TRUE(Silent(wav, FrameAt(stopAt), FrameAt(now_)));
}

TEST(CaptureCommandLine, CakelineWritesTheCaptureFile) {
  const std::string program = std::string(TESSARIL_BINARY_DIR) + "/cakeline";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "cakeline is not built";
  const std::string folder = testapp::MakeTempFolder("cakeline");
  const std::string wav = folder + "run.wav";
  const std::string command = "'" + program + "' --headless --frames 10 --folder '" + folder +
                              "' --audio-capture '" + wav + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  fixtures::Wav read;
  ASSERT_TRUE(fixtures::ReadWav(wav, &read));
  EXPECT_EQ(read.rate, kRate);
  EXPECT_EQ(read.channels, 2);
  // 10 frames are 330 ms, or 14553 output frames and 29106 samples.
  EXPECT_EQ(read.samples.size(), 2u * (10 * kFrameMs * kRate / 1000));
  std::filesystem::remove_all(folder);
}

}  // namespace

// Music of any rate and channel count plays at its true speed and pitch: the decoder delivers
// two channels at the output's rate for every file.
TEST_F(Capture, MusicOfAnyFormatKeepsItsPitchAndLength) {
  struct Case {
    const char* name;
    int rate;
    int channels;
  };
  // None of the rates is the output's 44100. Played unconverted, the 1000 Hz tone would come out
  // near 2000, 919 and 1378 Hz, all far outside the tolerance below.
  const Case cases[] = {{"Sounds/Mono22.mp3", 22050, 1},
                        {"Sounds/Stereo48.mp3", 48000, 2},
                        {"Sounds/Stereo32.mp3", 32000, 2}};
  constexpr double kSeconds = 1.0;
  constexpr double kTone = 1000.0;
  std::vector<int> starts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, fixtures::EncodeMp3(fixtures::Tone(kSeconds, c.rate, c.channels, kTone, 0.3),
                                      c.rate, c.channels));
    const int music = MusicAdd(c.name);
    ASSERT_NE(music, 0);
    // Length: a second of two-channel output, give or take the encoder's delay and padding (a wrong
    // speed would halve or double it).
    EXPECT_NEAR(Samples(music).size() / 2.0 / kRate, kSeconds, 0.1);
    starts.push_back(now_);
    EXPECT_EQ(MusicPlay(music), 1);
    // 1320 ms leaves room for the whole tone and its padding before the next one starts.
    Run(40);
    MusicStop();
  }
  // Pitch: rising zero crossings of the left side over the middle of each tone, as heard.
  const fixtures::Wav wav = Stop();
  for (int at : starts) {
    // Counts from 0.2 s to 0.8 s, away from the encoder's delay and padding at the ends.
    const std::size_t from = FrameAt(at) + kRate / 5;
    const std::size_t to = FrameAt(at) + kRate * 4 / 5;
    int crossings = 0;
    for (std::size_t f = from + 1; f < to; ++f) {
      // Negative followed by zero or more counts once per cycle, even when a sample is exactly
      // zero.
      if (wav.samples[2 * (f - 1)] < 0 && wav.samples[2 * f] >= 0) ++crossings;
    }
    // About 600 crossings in 0.6 s give 1000 Hz; the tolerance of 10 Hz allows six crossings
    // either way.
    EXPECT_NEAR(crossings / (static_cast<double>(to - from) / kRate), kTone, 10.0);
  }
}
