// The game fixture with the menu screens' tap points and helpers that follow a slide frame by
// frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game_state.h"
#include "tessaril.h"
#include "wav_capture.h"

namespace gametest {

// Centres of the menu controls, from the button pictures' places and sizes.
struct Point {
  int x, y;
};
inline constexpr Point kNew{355, 58};
inline constexpr Point kHighs{355, 128};
inline constexpr Point kOptions{355, 198};
inline constexpr Point kAbout{355, 268};
inline constexpr Point kHelp{30, 27};
inline constexpr Point kBack{420, 30};  // every back button shares this place
inline constexpr Point kStart{110, 282};
inline constexpr Point kReadyBack = kBack;
inline constexpr Point kGlobal{135, 98};
inline constexpr Point kLocal{255, 98};
inline constexpr Point kHelpNext{415, 42};
inline constexpr Point kHelpPrev{230, 42};
inline constexpr Point kHelpQuit{446, 13};
inline constexpr Point kSound{300, 158};
inline constexpr Point kLivesDown{288, 273};
inline constexpr Point kLivesUp{398, 273};
inline constexpr Point kVolumeDown{228, 218};
inline constexpr Point kVolumeUp{433, 218};

// Frames a panel takes to come in; they are the game's own figures.
inline constexpr int kPanelRiseFrames = 7;
inline constexpr int kReadyInFrames = 10;

class MenuFixture : public GameFixture {
 protected:
  // Starts the game and runs the first frame, which builds the main menu.
  void StartAtMainMenu() {
    Start();
    Frames(1);
  }

  static void Tap(Point p) { GameFixture::Tap(p.x, p.y); }

  // Runs single frames until the state satisfies `done`; gives the number of frames run, or -1
  // when `limit` frames were not enough.
  static int FramesUntil(const std::function<bool(const nlohmann::json&)>& done, int limit = 60) {
    for (int n = 1; n <= limit; ++n) {
      Frames(1);
      if (done(State())) return n;
    }
    return -1;
  }

  static bool Idle(const nlohmann::json& s) { return s["phase"] == 0; }

  // Taps a control and runs frames until its screen is idle again.
  static int TapAndSettle(Point p) {
    Tap(p);
    return FramesUntil(Idle);
  }

  static std::string Text(int text) {
    char buffer[128] = {};
    TextGetText(text, buffer);
    return buffer;
  }

  // Runs the game from the start with audio captured, the options panel up after frame 8, then
  // `script`; gives the captured samples.
  std::vector<std::int16_t> CaptureOptionsRun(const std::string& wav,
                                              const std::function<void()>& script) {
    Restart();
    EXPECT_EQ(HostAudioCaptureStart(wav.c_str()), 1);
    Frames(1);
    Tap(kOptions);
    Frames(kPanelRiseFrames);
    script();
    HostAudioCaptureStop();
    return ReadWavSamples(wav);
  }

  static const cakeline::Objects& Objects() { return cakeline::g_game.objects; }
};

}  // namespace gametest
