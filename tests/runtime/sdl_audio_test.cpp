// The SDL audio output (the software mixer on an SDL device) on SDL's dummy driver: channels play
// for their length, loops go on, release stops them, and an output without a device answers every
// call harmlessly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace tessaril::platform {
std::unique_ptr<AudioOutput> CreateSdlAudio();
}

namespace {

using tessaril::platform::AudioOutput;

// 50 ms of a quiet 22050 Hz mono tone.
std::vector<std::int16_t> ShortEffect() { return std::vector<std::int16_t>(1102, 800); }

// Waits (at most a few seconds of real time) for the channel to stop playing.
bool EndsWithin(AudioOutput& out, int channel, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (!out.EffectPlaying(channel)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(SdlAudio, WithoutADeviceEveryCallIsHarmless) {
  auto out = tessaril::platform::CreateSdlAudio();
  const std::vector<std::int16_t> pcm = ShortEffect();
  std::vector<std::uint8_t> music(4000, 1);
  // Effects are timed as if they were heard: a loop goes on, a short effect ends.
  EXPECT_TRUE(out->StartEffect(1, pcm.data(), pcm.size() * 2, true));
  EXPECT_TRUE(out->StartEffect(2, pcm.data(), pcm.size() * 2, false));
  EXPECT_TRUE(out->EffectPlaying(2));
  EXPECT_TRUE(EndsWithin(*out, 2, std::chrono::seconds(5)));
  EXPECT_TRUE(out->EffectPlaying(1));
  EXPECT_TRUE(out->ReleaseEffect(1));
  EXPECT_FALSE(out->EffectPlaying(1));
  EXPECT_TRUE(out->StartEffect(3, pcm.data(), 0, false));
  EXPECT_FALSE(out->EffectPlaying(3));
  out->StartMusic(music.data(), music.size(), true);
  out->StopMusic();
  out->SetVolume(40);
  EXPECT_FALSE(out->StartEffect(-1, pcm.data(), pcm.size() * 2, false));
  EXPECT_FALSE(out->StartEffect(AudioOutput::kEffectChannels, pcm.data(), 4, false));
  out->Close();
}

// With no driver asked for, SDL's own choice opens, or (no sound card) the dummy driver does.
TEST(SdlAudio, OpensWithTheDefaultDriverOrTheFallback) {
  ::unsetenv("SDL_AUDIODRIVER");
  auto out = tessaril::platform::CreateSdlAudio();
  EXPECT_TRUE(out->Open());
  out->Close();
}

TEST(SdlAudio, DummyDriverPlaysEndsLoopsAndReleases) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // falls back to the dummy driver
  auto out = tessaril::platform::CreateSdlAudio();
  ASSERT_TRUE(out->Open());
  EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
  const std::vector<std::int16_t> pcm = ShortEffect();
  const std::size_t bytes = pcm.size() * 2;

  ASSERT_TRUE(out->StartEffect(3, pcm.data(), bytes, false));
  EXPECT_TRUE(out->EffectPlaying(3));
  EXPECT_TRUE(EndsWithin(*out, 3, std::chrono::seconds(5)));

  ASSERT_TRUE(out->StartEffect(4, pcm.data(), bytes, true));
  ASSERT_TRUE(out->StartEffect(5, pcm.data(), bytes, false));
  EXPECT_TRUE(EndsWithin(*out, 5, std::chrono::seconds(5)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(out->EffectPlaying(4));                          // a loop outlives its length
  ASSERT_TRUE(out->StartEffect(4, pcm.data(), bytes, false));  // restart replaces the copy
  EXPECT_TRUE(out->EffectPlaying(4));
  EXPECT_TRUE(out->ReleaseEffect(4));
  EXPECT_FALSE(out->EffectPlaying(4));

  std::vector<std::uint8_t> music(44100 * 4 / 10, 0);
  out->StartMusic(music.data(), music.size(), true);
  out->StartMusic(music.data(), 0, false);  // empty: nothing to play, no fault
  out->StartMusic(music.data(), music.size() - 1, false);
  out->SetVolume(30);
  out->StopMusic();
  out->Close();
  out->Close();
}

}  // namespace
