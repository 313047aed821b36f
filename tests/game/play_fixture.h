// A game fixture that also walks the menus into a round and reaches into the game's state to set
// up situations that play would take long to reach (a level's end, a final score).
#pragma once

#include <functional>

#include "game_fixture.h"
#include "game_state.h"

namespace gametest {

// Where the buttons lie on the screen (their pictures' top-left corners).
struct Spot {
  int x;
  int y;
};
inline constexpr Spot kNewButton{250, 30};
inline constexpr Spot kHighsButton{250, 100};
inline constexpr Spot kOptionsButton{250, 170};
inline constexpr Spot kAboutButton{250, 240};
inline constexpr Spot kHelpButton{11, 8};
inline constexpr Spot kStartButton{30, 255};
inline constexpr Spot kPauseButton{74, 297};
inline constexpr Spot kRoundMenuButton{103, 297};
inline constexpr Spot kResumeButton{160, 180};
inline constexpr Spot kQuitButton{370, 10};
inline constexpr Spot kContinueButton{270, 260};
inline constexpr Spot kResultButton{395, 40};
inline constexpr Spot kGameOverButton{250, 248};
inline constexpr Spot kNameOkButton{380, 200};
inline constexpr Spot kWarningOkButton{175, 198};
inline constexpr Spot kNameField{110, 104};
inline constexpr Spot kFirstBaseButton{82, 33};

class PlayFixture : public GameFixture {
 protected:
  static cakeline::GameState& Game() { return cakeline::g_game; }

  // A tap a little inside a button's picture.
  static void TapAt(Spot spot) { Tap(spot.x + 10, spot.y + 10); }

  // Runs frames until the condition holds; false if it did not within the limit.
  static bool Until(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }

  static bool OnScreen(cakeline::Screen screen, int phase) {
    return Game().menu.screen == screen && Game().menu.phase == phase;
  }

  // From the start: the main menu, New, Start, and the countdown up to the first frame of play.
  void StartGameToPlay() {
    Start();
    Frames(1);
    TapAt(kNewButton);
    ASSERT_TRUE(Until([] { return OnScreen(cakeline::Screen::Ready, 0); }, 30));
    TapAt(kStartButton);
    ASSERT_TRUE(Until([] { return OnScreen(cakeline::Screen::Round, 8); }, 30));
    PlayUntilUnfrozen();
  }

  static void PlayUntilUnfrozen() {
    ASSERT_TRUE(
        Until([] { return OnScreen(cakeline::Screen::Round, 0) && Game().menu.frozen == 0; }, 40));
  }

  // Ends the level at once: well done when every order counts as served, else time over.
  static void EndLevel(int unserved, int secondsLeft) {
    cakeline::RoundState& r = Game().round;
    r.ordersServed = r.ordersTotal - unserved;
    r.timeLeft = unserved > 0 ? 0 : secondsLeft;
    Frames(1);
    ASSERT_EQ(r.roundOver, 1);
  }
};

}  // namespace gametest
