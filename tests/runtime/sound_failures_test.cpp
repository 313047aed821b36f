// The mixer over an output that fails or has no device: diagnostic lines instead of an exit,
// silent channels, and bookkeeping that goes on as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "sound/sound_table.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"
#include "tools/simulator_tools.h"

namespace {

using tessaril::platform::AudioOutput;

// An output without a device that plays nothing, and whose buffer operations can be made to
// fail.
class BrokenAudio : public AudioOutput {
 public:
  // The switches are read at each call, so a test can turn a failure on and off between two calls
  // on the same channel.
  bool failStart = false;
  bool failRelease = false;
  // Counts successful starts minus successful releases; the channel number is ignored. A failed
  // call returns before it touches the count, so a difference from the expected number shows a
  // buffer that was not given back.
  int held = 0;  // channels holding a buffer
  bool Open() override { return false; }
  void Close() override {}
  bool StartEffect(int, const std::int16_t*, std::size_t, bool) override {
    if (failStart) return false;
    ++held;
    return true;
  }
  bool ReleaseEffect(int) override {
    if (failRelease) return false;
    --held;
    return true;
  }
  // Every effect counts as finished at once. The next frame therefore frees all channels, and
  // until that frame the mixer's own bookkeeping still holds them.
  bool EffectPlaying(int) override { return false; }
  void StartMusic(const std::uint8_t*, std::size_t, bool) override {}
  void StopMusic() override {}
  void SetVolume(int) override {}
};

// The headless backend with the broken output in place of its own.
class BrokenAudioBackend : public tessaril::platform::Backend {
 public:
  // The output is borrowed, not owned, and must outlive the runtime that holds this backend. The
  // fixture sees to that by shutting down in TearDown, before its members are destroyed.
  explicit BrokenAudioBackend(BrokenAudio* audio)
      : inner_(tessaril::platform::CreateHeadlessBackend()), audio_(audio) {}
  const char* Name() const override { return inner_->Name(); }
  std::string ExecutableFolder() override { return inner_->ExecutableFolder(); }
  bool OpenWindow(const char* t, int w, int h) override { return inner_->OpenWindow(t, w, h); }
  void ShowWindow() override { inner_->ShowWindow(); }
  void CloseWindow() override { inner_->CloseWindow(); }
  std::uint32_t Milliseconds() override { return inner_->Milliseconds(); }
  void Wait(std::uint32_t ms) override { inner_->Wait(ms); }
  bool PollEvent(tessaril::platform::Event* e) override { return inner_->PollEvent(e); }
  void Present(const std::uint8_t* p, int s, int w, int h) override { inner_->Present(p, s, w, h); }
  void SetShape(const tessaril::platform::ShapeRect* r, int n) override { inner_->SetShape(r, n); }
  void BeginWindowDrag() override { inner_->BeginWindowDrag(); }
  void SetDragTest(DragTest test) override { inner_->SetDragTest(test); }
  void ShowMessageBox(const char* c, const char* t) override { inner_->ShowMessageBox(c, t); }
  void DebugOutput(const char* text) override { inner_->DebugOutput(text); }
  AudioOutput& Audio() override { return *audio_; }
  // Not part of the Backend interface, so the fixture needs a pointer to this concrete class to
  // move the clock.
  void Advance(std::uint32_t ms) { inner_->AdvanceClock(ms); }

 private:
  // Held by its concrete type because Advance needs AdvanceClock; the other calls would do with
  // the interface.
  std::unique_ptr<tessaril::platform::HeadlessBackend> inner_;
  BrokenAudio* audio_;
};

// Runs the real mixer over the broken output. The runtime owns the backend, while the test keeps
// the output itself and flips its switches between calls.
class BrokenOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testapp::MakeTempFolder("broken-audio");
    ASSERT_TRUE(testapp::StartHeadless(folder_));  // installs the recording sinks
    // The first runtime was needed for its sinks; it has to end before the second one starts with
    // the other backend.
    HostShutdown();
    auto backend = std::make_unique<BrokenAudioBackend>(&audio_);
    // Taken before the move, which leaves the unique_ptr empty. The pointer is good until the
    // runtime is shut down, so Frame() must not be called after that.
    backend_ = backend.get();
    tessaril::InstallSimulatorTools();
    ASSERT_TRUE(tessaril::StartRuntime(std::move(backend), folder_));
    std::filesystem::create_directories(folder_ + "Assets/Sounds");
    for (const char* name : {"Sounds/a.snd", "Sounds/b.snd"}) {
      // Format 1 and count 4 as little-endian 32-bit numbers, then four code bytes, which decode
      // to eight samples.
      const char bytes[] = {1, 0, 0, 0, 4, 0, 0, 0, 0x17, 0x17, 0x17, 0x17};
      std::ofstream(folder_ + "Assets/" + name, std::ios::binary).write(bytes, sizeof bytes);
    }
  }
  void TearDown() override {
    // One test has already shut the runtime down itself, so this can be the second call in a row.
    tessaril::ShutdownRuntime();
    std::filesystem::remove_all(folder_);
  }
  // Moves the clock by one 33 ms period before the step, so a frame is due when the step looks at
  // the time.
  void Frame() {
    backend_->Advance(33);
    tessaril::FrameStep();
  }
  BrokenAudio audio_;
  BrokenAudioBackend* backend_ = nullptr;
  std::string folder_;
};

// Before the frame, sound a still holds channel 1 and a second play reuses it. After the frame
// both channels are free, and b gets channel 1, the lowest, although it was on 2 before.
TEST_F(BrokenOutput, AnOutputThatPlaysNothingKeepsTheChannelRules) {
  const int a = SoundAdd("Sounds/a.snd");
  const int b = SoundAdd("Sounds/b.snd");
  ASSERT_TRUE(a == 1 && b == 2);
  EXPECT_EQ(SoundPlay(a), 1);
  EXPECT_EQ(SoundLoop(b), 2);
  EXPECT_EQ(SoundPlay(a), 1);
  Frame();
  EXPECT_EQ(tessaril::SoundAt(a).channel, 0);
  EXPECT_EQ(SoundPlay(b), 1);
  EXPECT_EQ(MusicLoop(a), 1);
  EXPECT_EQ(MusicStop(), 0);
  EXPECT_TRUE(testapp::Diagnostics().empty());
  SoundSetVolume(30);
}

TEST_F(BrokenOutput, AFailedStartOrReleaseWritesALineAndLeavesTheChannelSilent) {
  const int a = SoundAdd("Sounds/a.snd");
  const int b = SoundAdd("Sounds/b.snd");
  audio_.failStart = true;
  // The channel number is returned even though the output refused the start; the failure shows in
  // the diagnostic line alone.
  EXPECT_EQ(SoundPlay(a), 1);
  EXPECT_EQ(SoundLoop(b), 2);
  EXPECT_EQ(testapp::Diagnostics(),
            (std::vector<std::string>{"SoundPlay - cannot start the effect on channel 1\n",
                                      "SoundLoop - cannot start the effect on channel 2\n"}));
  EXPECT_EQ(audio_.held, 0);
  Frame();  // nothing plays, so both channels are free again
  EXPECT_EQ(tessaril::SoundAt(b).channel, 0);

  audio_.failStart = false;
  EXPECT_EQ(SoundPlay(a), 1);
  EXPECT_EQ(audio_.held, 1);
  audio_.failRelease = true;
  // Drops the two lines of the failed starts, so the comparison below sees just the line of the
  // failed release.
  testapp::ClearRecords();
  EXPECT_EQ(SoundPlay(a), 1);  // the restart needs the old buffer released first
  EXPECT_EQ(
      testapp::Diagnostics(),
      std::vector<std::string>{"SoundPlay - cannot release the effect buffer of channel 1\n"});
  audio_.failRelease = false;
  EXPECT_EQ(SoundPlay(a), 1);  // the channel is usable again
  EXPECT_EQ(audio_.held, 2);   // the buffer that failed to go is still counted by the output
}

// No frame runs between the play and the shutdown: it would find the effect finished and free
// channel 1, and there would be nothing left to release at exit. The line begins with SoundExit,
// which tells this failure from one during a restart.
TEST_F(BrokenOutput, AFailedReleaseAtExitIsReportedToo) {
  const int a = SoundAdd("Sounds/a.snd");
  EXPECT_EQ(SoundPlay(a), 1);
  audio_.failRelease = true;
  testapp::ClearRecords();
  tessaril::ShutdownRuntime();
  EXPECT_EQ(
      testapp::Diagnostics(),
      std::vector<std::string>{"SoundExit - cannot release the effect buffer of channel 1\n"});
}

}  // namespace
