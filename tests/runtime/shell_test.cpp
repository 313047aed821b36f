// The shell: frame clock and catch-up, the exit path, restarts, folders and the host contract.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/frame_clock.h"
#include "support/headless_fixture.h"
#include "tessaril.h"

namespace {

using testapp::HeadlessFixture;

// The start is 21 ms short of the 32-bit wrap, so start + 33 comes out as 12. The clock must
// therefore work on unsigned differences: comparing the raw values would put the due time in the
// past.
TEST(FrameClock, DueEveryThirtyThreeMillisecondsAcrossTheWrap) {
  tessaril::FrameClock clock;
  const std::uint32_t start = 0xFFFFFFFFu - 20;
  clock.Start(start);
  EXPECT_EQ(clock.MsUntilDue(start), 33u);
  EXPECT_EQ(clock.MsUntilDue(start + 32), 1u);
  EXPECT_EQ(clock.MsUntilDue(start + 33), 0u) << "start + 33 has wrapped past zero";
  // The next period is measured from the time given here, so the full 33 ms are ahead again and
  // last() holds the wrapped value.
  clock.Advance(start + 33);
  EXPECT_EQ(clock.MsUntilDue(start + 33), 33u);
  EXPECT_EQ(clock.last(), start + 33);
}

// An empty subclass gives these tests their own suite name while they use the shared fixture as it
// stands.
class ShellTest : public HeadlessFixture {};

// At 32 ms the idle pass must do nothing, and at 33 ms the first of the two passes runs the frame.
// The second pass finds the clock unmoved and adds none.
TEST_F(ShellTest, FirstFrameComesThirtyThreeMillisecondsAfterStart) {
  Start();
  HostAdvanceClock(32);
  HostIdle();
  EXPECT_EQ(HostFrameCount(), 0);
  HostAdvanceClock(1);
  HostIdle();
  HostIdle();
  EXPECT_EQ(HostFrameCount(), 1) << "one idle pass runs at most one frame";
}

// The second frame moves the clock by 100 ms from inside its own callback, so the debt arises
// while a frame is running. The ten idle passes that follow don't move the clock; they outnumber
// the three owed frames, which shows that catching up stops by itself.
TEST_F(ShellTest, StalledFrameIsMadeUpBackToBack) {
  int frames = 0;
  Start({}, [&frames] {
    if (++frames == 2) HostAdvanceClock(100);  // this frame takes 100 ms
  });
  HostRunFrames(2);
  EXPECT_EQ(HostFrameCount(), 2);
  for (int i = 0; i < 10; ++i) HostIdle();
  // 33 * 2 + 100 = 166 ms since start: 5 whole periods.
  EXPECT_EQ(HostFrameCount(), 5);
  HostRunFrames(1);
  EXPECT_EQ(HostFrameCount(), 6);
}

// 5000 ms hold 151 whole periods, and 400 passes would be enough to run them all, so the count of
// ten comes from the limit and not from too few passes. The two last steps show that the dropped
// debt also leaves no remainder: 32 ms later nothing is due yet.
TEST_F(ShellTest, ALongStallIsMadeUpByTenFramesOnly) {
  Start();
  HostRunFrames(3);
  HostAdvanceClock(5000);  // the process was stopped for five seconds
  for (int i = 0; i < 400; ++i) HostIdle();
  EXPECT_EQ(HostFrameCount(), 3 + 10) << "the rest of the debt is dropped";
  HostAdvanceClock(32);
  HostIdle();
  EXPECT_EQ(HostFrameCount(), 13) << "the next frame is due a whole period after the last";
  HostAdvanceClock(1);
  HostIdle();
  EXPECT_EQ(HostFrameCount(), 14);
}

TEST(FrameClock, DebtIsCutToTenFrames) {
  struct Case {
    std::uint32_t stallMs;
    int frames;
  };
  // 33 * 10 = 330 ms of debt is made up in full; beyond it, ten frames and no more.
  const Case cases[] = {{32, 0}, {33, 1}, {329, 9}, {330, 10}, {331, 10}, {100000, 10}};
  for (const Case& c : cases) {
    tessaril::FrameClock clock;
    const std::uint32_t start = 0xFFFFFFFFu - 100;  // across the wrap, too
    clock.Start(start);
    const std::uint32_t now = start + c.stallMs;
    int frames = 0;
    // The time stands still while frames are taken, as in a burst of catching up. The bound of
    // 1000 ends the loop with a failed expectation if the debt never runs out.
    while (clock.MsUntilDue(now) == 0 && frames < 1000) {
      clock.Advance(now);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << "stall of " << c.stallMs << " ms";
  }
}

TEST_F(ShellTest, WrappingMillisecondClockKeepsFramesComing) {
  // The wrap is 41 ms away: the first frame falls due before it, at 33 ms, and the second after
  // it, at 66 ms.
  HostSetClock(0xFFFFFFFFu - 40);
  Start();
  HostRunFrames(10);
  EXPECT_EQ(HostFrameCount(), 10);
}

// The second plain Escape and the three further frames come after the runtime has stopped. Both
// must be ignored, so the exit count stays at 1 and the frame count at 2.
TEST_F(ShellTest, EscapeTakesTheExitPathOnceAndStopsEverything) {
  Start([] { LandscapeSet(); });
  HostRunFrames(2);
  HostChar(27, 1);  // Shift+Escape is a character, not the exit
  EXPECT_EQ(testapp::ExitCalls(), 0);
  HostChar(27, 0);
  EXPECT_EQ(testapp::ExitCalls(), 1);
  EXPECT_EQ(HostRunning(), 0);
  HostChar(27, 0);
  HostRunFrames(3);
  EXPECT_EQ(testapp::ExitCalls(), 1);
  EXPECT_EQ(HostFrameCount(), 2) << "no frame runs after the window closed";
}

TEST_F(ShellTest, HomeButtonExitsOnThePressAlone) {
  Start([] { LandscapeSet(); });
  // The exit is counted before the second mouse call is made. That call then reaches a closed
  // shell and must not count a second exit.
  HostMouse(1, 624, 157);
  EXPECT_EQ(testapp::ExitCalls(), 1);
  HostMouse(3, 624, 157);
  HostShutdown();
  HostShutdown();  // safe twice, and closing this way does not call AppExit
  EXPECT_EQ(testapp::ExitCalls(), 1);
}

// The first run leaves traces in the handle tables, the random sequence and the screen
// orientation. The second must show none of them: handles begin at 1 again, and the first random
// number is the fixed 25 although the earlier run had already drawn one.
TEST_F(ShellTest, RestartGivesAFreshRuntime) {
  testapp::WriteSolidPng(Asset("a.png"), 2, 2, {1, 2, 3, 255});
  Start([] {
    LandscapeSet();
    ViewAddFile("a.png", 0, 0);
    TouchAdd(0, 0, 5, 5, nullptr, 0);
    RandomGet(10);
  });
  HostRunFrames(4);
  HostShutdown();
  // The values start at -1 so that a start callback that doesn't run can't pass for one that made
  // valid handles.
  int view = -1, touch = -1, image = -1, random = -1;
  Start([&] {
    image = ImageAdd("a.png");
    view = ViewAdd(image, 0, 0);
    touch = TouchAdd(0, 0, 5, 5, nullptr, 0);
    random = RandomGet(100);
  });
  EXPECT_EQ(std::vector<int>({image, view, touch, random}), std::vector<int>({1, 1, 1, 25}));
  EXPECT_EQ(HostFrameCount(), 0);
  int w = 0, h = 0;
  ScreenSize(&w, &h);
  EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({320, 480})) << "back in portrait";
  EXPECT_EQ(Pixel(0, 0), (testapp::Rgb{0, 0, 0})) << "the screen is valid and black at start";
}

TEST_F(ShellTest, TableSizesFollowWhatTheApplicationMakesAndTheFilesItHoldsOpen) {
  HostTableSizes sizes{};
  // A value that can't be a size shows that the call really writes zeros when no runtime is up.
  sizes.views = -1;
  HostGetTableSizes(&sizes);
  EXPECT_EQ(sizes.views, 0) << "nothing is counted before start";
  testapp::WriteSolidPng(Asset("a.png"), 2, 2, {1, 2, 3, 255});
  int document = 0;
  Start([&] {
    const int image = ImageAdd("a.png");
    ViewAdd(image, 0, 0);
    ViewAdd(image, 5, 5);
    TouchAdd(0, 0, 5, 5, nullptr, 0);
    EditAdd(10, 10, 100);
    document = DocCreate("probe.dat");
  });
  HostGetTableSizes(&sizes);
  // Each table's next handle: the edit field also made a view and a touch area of its own.
  const HostTableSizes made = sizes;
  // A table with one entry reports 2 and an empty one reports 1, because handles begin at 1.
  // openDocuments is different: it counts the files open now, so it drops to 0 after DocClose.
  EXPECT_EQ(made.images, 2);
  EXPECT_GE(made.views, 3);
  EXPECT_GE(made.touches, 2);
  EXPECT_EQ(made.edits, 2);
  EXPECT_EQ(made.buttons, 1);
  EXPECT_EQ(made.sounds, 1);
  EXPECT_EQ(made.openDocuments, 1);
  DocClose(document);
  HostRunFrames(3);
  HostGetTableSizes(&sizes);
  EXPECT_EQ(sizes.openDocuments, 0);
  EXPECT_EQ(sizes.views, made.views) << "frames make nothing";
  EXPECT_EQ(sizes.touches, made.touches);
  HostShutdown();
  HostGetTableSizes(&sizes);
  // After shutdown the size is 0, not the 1 of an empty table in a running application.
  EXPECT_EQ(sizes.images, 0);
}

TEST_F(ShellTest, FoldersAreCreatedAndDeepFoldersWork) {
  std::string deep = folder_;
  // Each level adds 28 characters, 280 for the ten, and the folder of the fixture has to supply
  // the rest to get past 300.
  for (int i = 0; i < 10; ++i) deep += "a-rather-long-folder-name-" + std::to_string(i) + "/";
  ASSERT_GT(deep.size(), 300u);
  testapp::WriteSolidPng(deep + "Assets/deep.png", 3, 3, {9, 9, 9, 255});
  int image = 0;
  ASSERT_TRUE(testapp::StartHeadless(deep, [&image] { image = ImageAdd("deep.png"); }));
  EXPECT_EQ(image, 1) << testapp::AllDiagnostics();
  EXPECT_TRUE(std::filesystem::is_directory(deep + "Documents"));
}

TEST_F(ShellTest, DebugPrintCutsAt255CharactersAndReachesTheSinkOnce) {
  Start();
  testapp::ClearRecords();
  // The formatted text would have 302 characters. The cut falls inside the run of z, so the "-7"
  // is lost and no newline is put in its place.
  DebugPrint("%s-%d", std::string(300, 'z').c_str(), 7);
  ASSERT_EQ(testapp::Diagnostics().size(), 1u);
  EXPECT_EQ(testapp::Diagnostics()[0], std::string(255, 'z'));
  Vibrate();
  EXPECT_EQ(LcdStayOn(5), 5);
  EXPECT_EQ(LcdStayOn(0), 0);
  EXPECT_EQ(testapp::Diagnostics()[1], "Vibrate()\n");
  EXPECT_EQ(testapp::Diagnostics()[2], "LCD will now stay on\n");
  EXPECT_EQ(testapp::Diagnostics()[3], "LCD will dim after timeout when not touched\n");
}

}  // namespace
