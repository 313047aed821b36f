// The menu screens driven as a player would: the main menu, its slides, options, help, high
// scores and the ready screen.
#include <functional>
#include <vector>

#include "display/views.h"
#include "menu_fixture.h"
#include "wav_capture.h"

namespace gametest {
namespace {

using MenusTest = MenuFixture;
using nlohmann::json;

constexpr int kHelpRestX = 320;  // where the help pages wait off the screen

bool On(const json& s, const char* screen, int phase) {
  return s["screen"] == screen && s["phase"] == phase;
}

TEST_F(MenusTest, FirstFrameShowsTheMenuAndStartsItsMusic) {
  Start();
  const std::string wav = folder_ + "menu.wav";
  ASSERT_EQ(HostAudioCaptureStart(wav.c_str()), 1);
  const int backgroundAtNew = Pixel(kNew.x, kNew.y);
  Frames(1);
  json s = State();
  EXPECT_TRUE(On(s, "MainMenu", 0));
  EXPECT_EQ(s["menuMusicStarted"], 1);
  EXPECT_EQ(s["frozen"], 1);
  EXPECT_NE(Pixel(kNew.x, kNew.y), backgroundAtNew);
  Frames(30);
  HostAudioCaptureStop();
  EXPECT_GT(Loudness(ReadWavSamples(wav), 1, 30), 300.0) << "the menu music is not heard";
}

// Frames from the tap until the slide has ended, for each way in and out of a menu screen.
struct Slide {
  const char* name;
  Point open;
  const char* screen;
  int framesIn;
  Point close;
  int framesOut;  // until the main menu is built again (phase 1)
};

TEST_F(MenusTest, EverySlideTakesItsFrames) {
  const Slide slides[] = {
      {"options", kOptions, "Options", 7, kBack, 8},      {"about", kAbout, "About", 7, kBack, 8},
      {"high scores", kHighs, "HighScores", 7, kBack, 8}, {"help", kHelp, "Help", 7, kHelpQuit, 8},
      {"ready", kNew, "Ready", 10, kReadyBack, 14},
  };
  StartAtMainMenu();
  for (const Slide& slide : slides) {
    SCOPED_TRACE(slide.name);
    Tap(slide.open);
    EXPECT_EQ(State()["screen"], slide.screen);
    const bool usesBusy = std::string(slide.screen) != "Help";
    EXPECT_EQ(State()["menuBusy"], usesBusy ? 1 : 0);
    EXPECT_EQ(FramesUntil(Idle), slide.framesIn);
    // A risen panel keeps menuBusy until it has fallen again; its own buttons do not look at it.
    if (std::string(slide.screen) == "Ready") {
      EXPECT_EQ(State()["menuBusy"], 0);
    }
    Tap(slide.close);
    EXPECT_EQ(State()["menuBusy"], usesBusy ? 1 : 0);
    EXPECT_EQ(FramesUntil([](const json& s) { return s["screen"] == "MainMenu"; }),
              slide.framesOut);
    EXPECT_EQ(State()["phase"], 1);
    EXPECT_EQ(State()["menuBusy"], 0);
    Frames(1);
  }
}

TEST_F(MenusTest, StartLeavesForTheRoundAfterTwelveFrames) {
  StartAtMainMenu();
  EXPECT_EQ(TapAndSettle(kNew), kReadyInFrames);
  EXPECT_EQ(State()["lives"], 5);
  Tap(kStart);
  EXPECT_EQ(State()["phase"], 4);
  Frames(11);
  EXPECT_TRUE(On(State(), "Ready", 4));
  Frames(1);
  EXPECT_TRUE(On(State(), "Round", 1));
}

TEST_F(MenusTest, SecondNewDuringTheSlideIsDropped) {
  StartAtMainMenu();
  Tap(kNew);
  Frames(3);
  Tap(kNew);  // the menu buttons are still shown while the ready panel slides in
  EXPECT_EQ(FramesUntil(Idle), kReadyInFrames - 3);
  // And the buttons of the other menus wait as well.
  Tap(kReadyBack);
  Frames(1);
  Tap(kOptions);
  EXPECT_EQ(State()["screen"], "Ready");
}

TEST_F(MenusTest, LivesOptionStopsAtOneAndFiveLives) {
  StartAtMainMenu();
  ASSERT_EQ(TapAndSettle(kOptions), kPanelRiseFrames);
  const int livesText = Objects().livesText;
  EXPECT_EQ(Text(livesText), "  5");
  struct Step {
    Point tap;
    int option;
    const char* text;
  };
  const Step steps[] = {{kLivesDown, 2, "  3"}, {kLivesDown, 1, "  1"}, {kLivesDown, 1, "  1"},
                        {kLivesUp, 2, "  3"},   {kLivesUp, 3, "  5"},   {kLivesUp, 3, "  5"},
                        {kLivesDown, 2, "  3"}, {kLivesDown, 1, "  1"}};
  for (const Step& step : steps) {
    Tap(step.tap);
    Frames(1);
    EXPECT_EQ(State()["livesOption"], step.option);
    EXPECT_EQ(Text(livesText), step.text);
  }
  Tap(kBack);
  EXPECT_EQ(Text(livesText), "");
  Frames(9);
  // A new game starts with the chosen lives.
  EXPECT_EQ(TapAndSettle(kNew), kReadyInFrames);
  EXPECT_EQ(State()["lives"], 1);
}

TEST_F(MenusTest, VolumeKnobFollowsTheControlsAndStopsAtTheEnds) {
  StartAtMainMenu();
  ASSERT_EQ(TapAndSettle(kOptions), kPanelRiseFrames);
  Press(kVolumeDown.x, kVolumeDown.y);
  Frames(10);
  EXPECT_EQ(State()["volume"], 80);
  EXPECT_EQ(State()["volumeKnobX"], 80 * 117 / 100 + 270);
  Frames(60);
  EXPECT_EQ(State()["volume"], 0);
  EXPECT_EQ(State()["volumeKnobX"], 270);
  // The lift ends the movement wherever it happens.
  Move(20, 20);
  Release(20, 20);
  EXPECT_EQ(State()["volumeStep"], 0);
  Press(kVolumeUp.x, kVolumeUp.y);
  Frames(17);
  EXPECT_EQ(State()["volume"], 34);
  EXPECT_EQ(State()["volumeKnobX"], 34 * 117 / 100 + 270);
  Frames(60);
  EXPECT_EQ(State()["volume"], 100);
  EXPECT_EQ(State()["volumeKnobX"], 387);
  Release(kVolumeUp.x, kVolumeUp.y);
  Frames(5);
  EXPECT_EQ(State()["volume"], 100);
}

TEST_F(MenusTest, CapturedAudioFollowsTheVolume) {
  Start();
  // The same run twice, once with the volume lowered from frame 8 + 1 for 25 frames (to 50),
  // then to 0: the music alone is compared.
  const auto plain = CaptureOptionsRun(folder_ + "plain.wav", [] { Frames(120); });
  const auto lowered = CaptureOptionsRun(folder_ + "lowered.wav", [] {
    Press(kVolumeDown.x, kVolumeDown.y);
    Frames(25);
    Release(kVolumeDown.x, kVolumeDown.y);
    Frames(45);
    Press(kVolumeDown.x, kVolumeDown.y);
    Frames(50);
  });
  ASSERT_EQ(plain.size(), lowered.size());
  const double full = Loudness(plain, 40, 70);
  ASSERT_GT(full, 300.0);
  EXPECT_NEAR(Loudness(lowered, 40, 70) / full, 0.5, 0.05);
  EXPECT_EQ(Loudness(lowered, 110, 128), 0.0);
}

TEST_F(MenusTest, SoundToggleClicksOnlyWhenTurningOff) {
  Start();
  // Two runs alike but for the toggles: whatever differs is the click.
  const auto quiet = CaptureOptionsRun(folder_ + "quiet.wav", [] { Frames(60); });
  const auto toggled = CaptureOptionsRun(folder_ + "toggled.wav", [] {
    Tap(kSound);  // off: clicks
    EXPECT_EQ(State()["soundOn"], 0);
    Frames(30);
    Tap(kSound);  // on: silent
    EXPECT_EQ(State()["soundOn"], 1);
    Frames(30);
  });
  ASSERT_EQ(quiet.size(), toggled.size());
  std::vector<std::int16_t> difference(quiet.size());
  for (std::size_t i = 0; i < quiet.size(); ++i) {
    difference[i] = static_cast<std::int16_t>(toggled[i] - quiet[i]);
  }
  EXPECT_GT(Loudness(difference, 8, 16), 100.0);
  EXPECT_EQ(Loudness(difference, 38, 68), 0.0);
}

TEST_F(MenusTest, HelpPagesWrapAndReopenOnTheFirstPage) {
  StartAtMainMenu();
  ASSERT_EQ(TapAndSettle(kHelp), 7);
  const int expected[] = {2, 3, 1};
  for (int page : expected) {
    Tap(kHelpNext);
    EXPECT_EQ(State()["helpPage"], page);
  }
  Tap(kHelpPrev);
  EXPECT_EQ(State()["helpPage"], 3);
  Tap(kHelpQuit);
  ASSERT_EQ(FramesUntil([](const json& s) { return s["screen"] == "MainMenu"; }), 8);
  Frames(1);
  EXPECT_EQ(TapAndSettle(kHelp), 7);
  EXPECT_EQ(State()["helpPage"], 1);
}

// The menu buttons stay shown while the help pages slide in and again while they slide out. A
// press then puts the help away at its resting place before the button acts, so that no help
// page is left standing over the next screen and the help opens again from the right.
TEST_F(MenusTest, AMenuPressWhileTheHelpSlidesPutsTheHelpAway) {
  StartAtMainMenu();
  const int help = Objects().helpView;
  struct Case {
    const char* when;
    std::function<void()> slide;
  };
  const Case cases[] = {
      {"sliding in", [] { Tap(kHelp), Frames(2); }},
      {"sliding out",
       [] {
         ASSERT_EQ(TapAndSettle(kHelp), 7);
         Tap(kHelpQuit);
         Frames(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    c.slide();
    ASSERT_EQ(State()["screen"], "Help");
    Tap(kNew);
    EXPECT_TRUE(On(State(), "Ready", 2));
    EXPECT_EQ(tessaril::ViewAt(help).visible, 0);
    EXPECT_EQ(ViewGetx(help), kHelpRestX);
    ASSERT_GE(FramesUntil([](const json& s) { return On(s, "Ready", 0); }), 0);
    EXPECT_EQ(tessaril::ViewAt(help).visible, 0);
    Tap(kReadyBack);
    ASSERT_GE(FramesUntil([](const json& s) { return On(s, "MainMenu", 0); }), 0);
    EXPECT_EQ(TapAndSettle(kHelp), 7) << "the help comes in from its resting place";
    Tap(kHelpQuit);
    ASSERT_GE(FramesUntil([](const json& s) { return On(s, "MainMenu", 0); }), 0);
  }
}

TEST_F(MenusTest, GlobalEmptiesTheTableAndLocalBringsItBack) {
  StartAtMainMenu();
  ASSERT_EQ(TapAndSettle(kHighs), kPanelRiseFrames);
  const cakeline::Objects& o = Objects();
  const std::string topScore = Text(o.tableScoreTexts[6]);
  ASSERT_FALSE(topScore.empty());
  ASSERT_FALSE(Text(o.tableNameTexts[6]).empty());
  const int notAvailableX = 220, notAvailableY = 237;  // inside the not-available picture
  const int tableBackdrop = Pixel(notAvailableX, notAvailableY);

  Tap(kGlobal);
  Frames(1);
  for (std::size_t r = 0; r < cakeline::kHighScoreRows; ++r) {
    for (int text :
         {o.tableNameTexts[r], o.tableScoreTexts[r], o.tableLevelTexts[r], o.tableCoinsTexts[r]}) {
      EXPECT_EQ(Text(text), "");
    }
  }
  EXPECT_NE(Pixel(notAvailableX, notAvailableY), tableBackdrop);

  Tap(kLocal);
  Frames(1);
  EXPECT_EQ(Text(o.tableScoreTexts[6]), topScore);
  EXPECT_EQ(Pixel(notAvailableX, notAvailableY), tableBackdrop);
}

TEST_F(MenusTest, CloudsDriftAndWrapFrom310) {
  StartAtMainMenu();
  EXPECT_EQ(State()["cloudAY"], 1);
  EXPECT_EQ(State()["cloudBY"], -319);
  Frames(309);
  EXPECT_EQ(State()["cloudAY"], 310);
  Frames(1);
  EXPECT_EQ(State()["cloudAY"], -320);
  EXPECT_EQ(State()["cloudBY"], -9);
}

}  // namespace
}  // namespace gametest
