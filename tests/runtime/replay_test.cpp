// Journals through the host interface, headless: replay at the stamped frames, recording,
// record-then-replay, snapshots at frames and repeatable screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/headless_fixture.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// The screen's place in the window in landscape.
constexpr int kScreenX = 131;
constexpr int kScreenY = 30;
constexpr int kHomeX = 660;  // inside the landscape home button
constexpr int kHomeY = 192;
constexpr int kEscape = 27;

// What the app heard: the frame count when it arrived, and the event.
struct Heard {
  // The frame is HostFrameCount() at the moment of the call. The position is relative to the
  // screen, not the window: a tap at window 141, 40 is heard at 141 - 131 = 10 and 40 - 30 = 10.
  int frame, event, x, y;
  bool operator==(const Heard&) const = default;
};
// Globals, because the touch handlers are plain functions. They outlive a restart of the runtime,
// so a test that starts the app twice has to clear them itself.
std::vector<Heard> g_heard;
// Stays -1 until the exit hook runs, so a test can tell no exit from an exit at frame 0.
int g_exitFrame = -1;

int Record(int, int event, int x, int y) {
  g_heard.push_back({HostFrameCount(), event, x, y});
  return 0;
}

// A view that follows the last touch, so that the screen shows where the input went.
int g_marker = 0;
// The event is noted first, then the marker moves, so a screen taken after a touch differs from
// one taken before it.
int Follow(int value, int event, int x, int y) {
  Record(value, event, x, y);
  ViewSetxy(g_marker, x, y);
  return 0;
}

// Keeps the text alive after StateWithCount returns; the pointer it hands out is good until the
// next call.
std::string g_state;
const char* StateWithCount() {
  g_state = "{\"frame\":" + std::to_string(HostFrameCount()) +
            ",\"heard\":" + std::to_string(g_heard.size()) + "}";
  return g_state.c_str();
}

// A landscape app with one touch area over the whole screen and a marker view.
void StartApp() {
  LandscapeSet();
  TouchAdd(0, 0, 480, 320, Follow, 0);
  // StartApp runs at each start, so the handle that Follow uses belongs to the current run.
  g_marker = ViewAdd(0, 0, 0);
  HostSetStateProvider(StateWithCount);
}

// A file that cannot be opened reads as an empty string and not as an error, so comparing two
// files proves something only if one is known to have content.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Replay : public testapp::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    g_heard.clear();
    g_exitFrame = -1;
  }
  void StartReplayApp() {
    Start(StartApp);
    testapp::Current().exit = [] { g_exitFrame = HostFrameCount(); };
  }
  std::string Journal(const std::string& text) {
    const std::string path = folder_ + "journal.txt";
    // The temporary stream is closed at the end of this statement, so the journal is complete on
    // disk before its path is returned. A second call in the same test overwrites the first
    // journal.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(Replay, EventsReachTheAppAfterTheirFrame) {
  StartReplayApp();
  const std::string journal = Journal(
      "0 tap 141 40\n"
      "3 press 231 130\n"
      "3 move 241 135\n"
      "5 release 251 140\n"
      "9 char 27\n");
  // Nothing has run yet, so the tap stamped 0 is delivered inside this call. It is heard as two
  // events, 1 for the press and 3 for the release.
  ASSERT_EQ(HostReplayJournal(journal.c_str()), 1) << HostJournalError();
  EXPECT_EQ(HostJournalLastFrame(), 9);
  const std::vector<Heard> beforeFirstFrame = {{0, 1, 10, 10}, {0, 3, 10, 10}};
  EXPECT_EQ(g_heard, beforeFirstFrame) << "frame 0 events arrive before the first frame";
  HostRunFrames(3);
  EXPECT_EQ(g_heard.size(), 4u) << "the events of frame 3 arrive right after frame 3";
  // Together with the 3 frames before, this asks for 23, but the count stops at 9, where the
  // Escape character ends the run.
  HostRunFrames(20);
  const std::vector<Heard> all = {
      {0, 1, 10, 10}, {0, 3, 10, 10}, {3, 1, 100, 100}, {3, 2, 110, 105}, {5, 3, 120, 110}};
  EXPECT_EQ(g_heard, all);
  EXPECT_EQ(g_exitFrame, 9) << "Escape takes the exit path after frame 9";
  EXPECT_EQ(HostFrameCount(), 9) << "no frame runs after the exit path";
}

TEST_F(Replay, ABadJournalIsRefusedWithItsLine) {
  const std::string journal = Journal("1 tap 1 1\n2 dance 1 1\n");
  EXPECT_EQ(HostReplayJournal(journal.c_str()), 0);
  // The message gives the path as it was passed and counts lines from 1. The good first line does
  // not save the journal.
  EXPECT_EQ(std::string(HostJournalError()),
            "journal " + journal +
                ", line 2: unknown word 'dance' (expected tap, press, move, release or char)");
}

TEST_F(Replay, AddedLinesArriveLikeAJournalFilesLines) {
  // The same events once from a file and once added live as the frames go by.
  const std::string lines = "2 press 231 130\n4 move 241 135\n4 release 251 140\n";
  StartReplayApp();
  ASSERT_EQ(HostReplayJournal(Journal(lines).c_str()), 1);
  HostRunFrames(6);
  const std::vector<Heard> fromFile = g_heard;
  ASSERT_EQ(fromFile.size(), 3u);
  // The first run's events were copied to fromFile above; the list is then emptied so that the
  // second run starts from nothing.
  HostShutdown();
  g_heard.clear();

  StartReplayApp();
  HostRunFrames(2);
  // Two frames have run and the line is stamped 2, so its event arrives during this call, without
  // another frame.
  ASSERT_EQ(HostAddJournal("2 press 231 130\n"), 1) << HostJournalError();
  EXPECT_EQ(g_heard.size(), 1u) << "stamped with the current frame: delivered at once";
  // The line starting with # is accepted and gives no event. Both events wait for frame 4, which
  // the next frames reach.
  ASSERT_EQ(HostAddJournal("4 move 241 135\n# later\n4 release 251 140\n"), 1);
  EXPECT_EQ(HostJournalLastFrame(), 4);
  HostRunFrames(4);
  EXPECT_EQ(g_heard, fromFile);
}

TEST_F(Replay, AddedLinesThatGoBackAreRefusedWhole) {
  StartReplayApp();
  HostRunFrames(5);
  // The tap waits for frame 8, and that moves the earliest stamp that can be added from the
  // current frame 5 to 8.
  ASSERT_EQ(HostAddJournal("8 tap 200 100\n"), 1);
  struct Case {
    const char* text;
    const char* error;
  };
  // The first case clashes with the tap still waiting at frame 8. The other two have a good line
  // at frame 9 before the bad one, and that good line must not be kept.
  const Case cases[] = {
      {"4 tap 200 100\n",
       "journal text, line 1: frame 4 is over (events can be added from frame 8 on)"},
      {"9 tap 1 1\n7 tap 1 1\n",
       "journal text, line 2: frame 7 goes back (the line before has frame 9)"},
      {"9 tap 1 1\n9 hop 1 1\n",
       "journal text, line 2: unknown word 'hop' (expected tap, press, move, release or char)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostAddJournal(c.text), 0) << c.text;
    EXPECT_EQ(std::string(HostJournalError()), c.error);
  }
  EXPECT_EQ(HostJournalLastFrame(), 8) << "a refused text adds nothing";
  // Runs up to frame 10, past the 9 of the refused lines. Had one of their taps been kept, four
  // events would be heard instead of two.
  HostRunFrames(5);
  EXPECT_EQ(g_heard.size(), 2u) << "only the tap at frame 8";
  // With nothing left waiting, the limit falls back to the current frame, so a stamp of 10 is
  // accepted at frame 10.
  ASSERT_EQ(HostAddJournal("10 tap 200 100\n"), 1) << "once delivered, the current frame counts";
}

TEST_F(Replay, RecordingWritesWhatReachesTheRuntimeAndReplaysTheSame) {
  StartReplayApp();
  const std::string recorded = folder_ + "recorded.txt";
  ASSERT_EQ(HostRecordJournal(recorded.c_str()), 1);
  HostMouse(2, 300, 100);  // a move with no button held is not written
  HostRunFrames(2);
  HostMouse(1, kScreenX + 5, kScreenY + 6);
  HostMouse(2, kScreenX + 7, kScreenY + 8);
  HostRunFrames(1);
  HostMouse(3, kScreenX + 9, kScreenY + 10);
  // The click count of 2 is written as a third number after the position. Presses sent through
  // HostMouse have no such number in their lines.
  HostMouseClicks(1, kScreenX + 9, kScreenY + 10, 2);
  HostMouse(3, kScreenX + 9, kScreenY + 10);
  HostChar('A', 1);
  HostRunFrames(4);
  // Frame 3 plus 4 more gives the stamp 7. The press is recorded even though it ends the run,
  // because the replay needs it to leave at the same frame.
  HostMouse(1, kHomeX, kHomeY);  // the home button: the exit path
  EXPECT_EQ(ReadFile(recorded),
            "2 press 136 36\n"
            "2 move 138 38\n"
            "3 release 140 40\n"
            "3 press 140 40 2\n"
            "3 release 140 40\n"
            "3 char 65 1\n"
            "7 press 660 192\n")
      << "every line is in the file as soon as the event arrived";
  // Only touches on the app's area are in this list. The character and the home button leave no
  // entry, which is why the exit frame is compared as well.
  const std::vector<Heard> live = g_heard;
  const int liveExit = g_exitFrame;
  ASSERT_EQ(liveExit, 7);

  // A fresh run fed with the recording hears the same events at the same frames.
  HostShutdown();
  g_heard.clear();
  g_exitFrame = -1;
  StartReplayApp();
  ASSERT_EQ(HostReplayJournal(recorded.c_str()), 1) << HostJournalError();
  // More frames are asked for than the recording has; the replayed home press ends the run at
  // frame 7.
  HostRunFrames(20);
  EXPECT_EQ(g_heard, live);
  EXPECT_EQ(g_exitFrame, liveExit);
}

TEST_F(Replay, SnapshotsShowTheFrameBeforeItsEvents) {
  StartReplayApp();
  const std::string journal = Journal("3 tap 200 100\n");
  ASSERT_EQ(HostReplayJournal(journal.c_str()), 1);
  HostStateAt(0, (folder_ + "s0.json").c_str());
  HostStateAt(3, (folder_ + "s3.json").c_str());
  HostStateAt(4, (folder_ + "s4.json").c_str());
  HostScreenshotAt(3, (folder_ + "a3.png").c_str());
  HostScreenshotAt(4, (folder_ + "a4.png").c_str());
  HostScreenshotAt(50, (folder_ + "late.png").c_str());
  HostRunFrames(5);
  // Asked for after start-up: frame 0 had passed, so it counts as never reached.
  EXPECT_EQ(ReadFile(folder_ + "s3.json"), "{\"frame\":3,\"heard\":0}\n");
  EXPECT_EQ(ReadFile(folder_ + "s4.json"), "{\"frame\":4,\"heard\":2}\n");
  EXPECT_NE(ReadFile(folder_ + "a3.png"), ReadFile(folder_ + "a4.png"))
      << "the marker moved with the tap after frame 3";
  EXPECT_EQ(HostReportSnapshotFailures("test"), 2) << "frame 0 had passed, frame 50 never came";
  EXPECT_FALSE(std::filesystem::exists(folder_ + "late.png"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "s0.json"));
}

TEST_F(Replay, SnapshotsAskedForBeforeStartTakeFrameZero) {
  // The host's own start (the fixture's start shuts down first, which forgets snapshots).
  HostShutdown();
  // The hooks are set by hand because the fixture's Start is bypassed here. StartApp also sets the
  // state provider, which the frame 0 snapshot needs.
  testapp::Current() = testapp::Hooks{StartApp, {}, {}};
  HostStateAt(0, (folder_ + "s0.json").c_str());
  HostScreenshotAt(0, (folder_ + "a0.png").c_str());
  // Both snapshots are written during the start itself; no HostRunFrames follows.
  ASSERT_EQ(HostStartHeadless(folder_.c_str()), 1);
  EXPECT_EQ(ReadFile(folder_ + "s0.json"), "{\"frame\":0,\"heard\":0}\n");
  EXPECT_TRUE(std::filesystem::exists(folder_ + "a0.png"));
  EXPECT_EQ(HostReportSnapshotFailures("test"), 0);
}

TEST_F(Replay, OneJournalTwiceGivesTheSameScreensAndWindow) {
  const std::string journal = Journal("2 press 200 100\n4 move 300 200\n6 release 320 210\n");
  std::string screens[2], windows[2];
  for (int run = 0; run < 2; ++run) {
    StartReplayApp();
    ASSERT_EQ(HostReplayJournal(journal.c_str()), 1);
    // Both runs share one folder, so the run number in the file names keeps the second from
    // overwriting the first.
    const std::string tag = std::to_string(run);
    // Frame 5 comes after the press and the move but before the release, so the screen shows the
    // marker where the move left it.
    HostScreenshotAt(5, (folder_ + "a" + tag + ".png").c_str());
    HostRunFrames(10);
    // The window is written before HostShutdown, while the run's last picture is still there.
    ASSERT_EQ(HostWriteWindowPng((folder_ + "w" + tag + ".png").c_str()), 1);
    screens[run] = ReadFile(folder_ + "a" + tag + ".png");
    windows[run] = ReadFile(folder_ + "w" + tag + ".png");
    HostShutdown();
  }
  // A missing file reads as empty, and two missing screens would count as equal. For the window,
  // loading the PNG below does the same job.
  EXPECT_FALSE(screens[0].empty());
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_EQ(windows[0], windows[1]);
  tessaril::platform::Picture window;
  ASSERT_TRUE(tessaril::platform::LoadPictureFile(folder_ + "w0.png",
                                                  tessaril::platform::ImageHint::kPng, &window));
  EXPECT_EQ(window.width, 728);
  EXPECT_EQ(window.height, 383) << "the landscape skin with the screen inside";
}

}  // namespace
