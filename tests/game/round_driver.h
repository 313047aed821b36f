// Drives a round as a player would: starts a game, taps the dispensers and the speed lever, and
// steers a cake to an exact x by choosing the belt speed frame by frame.
#pragma once

#include <array>
#include <string>

#include "game_fixture.h"

namespace gametest {

// Button values of the first button of each dispenser; kinds 1..4 follow in order.
inline constexpr int kBaseButton = 10;
inline constexpr int kCreamButton = 14;
inline constexpr int kToppingButton = 18;

class RoundFixture : public GameFixture {
 protected:
  static constexpr int kGridButtonSize = 50;
  static constexpr int kReadySlideFrames = 10;
  static constexpr int kOptionsSlideFrames = 7;
  static constexpr int kPanelFallFrames = 8;

  // Starts the game, waits `delay` frames on the ready screen, presses Start and waits for play.
  // `lifeOption` 1, 2 or 3 is chosen in the options first when it is not the default 3.
  void StartRound(int delay = 0, int lifeOption = 3) {
    Start();
    Frames(1);
    if (lifeOption != 3) ChooseLives(lifeOption);
    Tap(355, 58);  // New
    Frames(kReadySlideFrames);
    ASSERT_EQ(State()["screen"], "Ready");
    ASSERT_EQ(State()["menuBusy"], 0);
    Frames(delay);
    BeforeStart();
    Tap(110, 282);  // Start
    WaitForPlay();
  }

  // Runs frames until the round has begun play.
  void WaitForPlay() {
    for (int n = 0; n < 100; ++n) {
      const nlohmann::json s = State();
      if (s["screen"] == "Round" && s["phase"] == 0 && s["frozen"] == 0) return;
      Frames(1);
    }
    FAIL() << "play did not begin";
  }

  // A hook for tests that set something up on the ready screen.
  virtual void BeforeStart() {}

  void ChooseLives(int option) {
    Tap(355, 198);  // Options
    Frames(kOptionsSlideFrames + 1);
    for (int n = 3; n > option; --n) Tap(288, 273);  // fewer lives
    Tap(420, 30);                                    // back
    Frames(kPanelFallFrames + 2);
    ASSERT_EQ(State()["livesOption"], option);
  }

  // Taps grid button `value` (10..21).
  static void Button(int value) {
    static constexpr int kX[] = {82, 132, 82, 132};
    static constexpr int kY[] = {33, 33, 83, 83};
    static constexpr int kDispenserDx[] = {0, 120, 240};
    const int index = value - kBaseButton;
    const int dispenser = index / 4;
    const int kind = index % 4;
    Tap(kX[kind] + kDispenserDx[dispenser] + kGridButtonSize / 2, kY[kind] + kGridButtonSize / 2);
  }
  static void Base(int kind) { Button(kBaseButton + kind - 1); }
  static void Cream(int kind) { Button(kCreamButton + kind - 1); }
  static void Topping(int kind) { Button(kToppingButton + kind - 1); }

  static void Lever() { Tap(59 + 18, 165 + 36); }
  static void SetSpeed(int speed) {
    for (int n = 0; n < 3 && State()["beltSpeed"] != speed; ++n) Lever();
  }

  static nlohmann::json Cake(int slot) { return State()["cakes"][slot]; }

  // Runs frames, choosing the belt speed each frame, until cake `slot` stands exactly at `x`;
  // then sets the belt to its slowest speed. Other cakes ride along.
  static void DriveCakeTo(int slot, int x) {
    constexpr int kRidesNextFrame = 208;  // from this y the next fall lands and rides at once
    constexpr int kSteps[] = {2, 3, 4};
    for (int n = 0; n < 400; ++n) {
      const nlohmann::json cake = Cake(slot);
      const int cakeX = cake["x"];
      if (cakeX == x) {
        SetSpeed(0);
        return;
      }
      if (cake["y"].get<int>() >= kRidesNextFrame) {
        const int left = x - cakeX;
        int speed = -1;
        for (int s = 2; s >= 0; --s) {
          const int rest = left - kSteps[s];
          if (rest == 0 || rest >= 2) {
            speed = s;
            break;
          }
        }
        ASSERT_GE(speed, 0) << "cake " << slot << " cannot reach x " << x << " from " << cakeX;
        SetSpeed(speed);
      }
      Frames(1);
    }
    FAIL() << "cake " << slot << " did not reach x " << x;
  }

  // Runs frames until `done(state)` holds; fails after `limit` frames.
  template <typename Predicate>
  static nlohmann::json RunUntil(Predicate done, int limit, const std::string& what) {
    for (int n = 0; n < limit; ++n) {
      const nlohmann::json s = State();
      if (done(s)) return s;
      Frames(1);
    }
    ADD_FAILURE() << "timed out waiting for " << what;
    return State();
  }

  // Lets every hazard of the level come and go: afterwards none is left and none runs.
  static void WaitOutHazards() {
    RunUntil(
        [](const nlohmann::json& s) {
          return s["hazardsLeft"] == 0 && s["badOneShown"] == 0 && s["bananaActive"] == 0 &&
                 s["plugActive"] == 0 && s["beltLocked"] == 0 &&
                 (s["bombActive"] == 0 || s["bombX"].get<int>() > 520);
        },
        2000, "the hazards to pass");
  }

  // Builds a cake of the three kinds (topping 0: none) in the first free slot and lets it ride to
  // the end of the belt at full speed; returns the state once it has been judged (served, or
  // failed and gone).
  static nlohmann::json ServeCake(int base, int cream, int topping) {
    int slot = 0;
    while (Cake(slot)["active"] == 1) ++slot;
    Base(base);
    DriveCakeTo(slot, 210);
    Cream(cream);
    Frames(3);  // caught at x 216
    DriveCakeTo(slot, 344);
    if (topping != 0) Topping(topping);
    Frames(3);  // caught at x 350
    SetSpeed(2);
    return RunUntil(
        [slot](const nlohmann::json& s) {
          return s["cakes"][slot]["verdict"] == 1 || s["cakes"][slot]["active"] == 0;
        },
        100, "the cake to be judged");
  }

  static std::array<int, 3> OrderAt(const nlohmann::json& s, int k) {
    const nlohmann::json& o = s["orders"][k];
    return {o[0].get<int>(), o[1].get<int>(), o[2].get<int>()};
  }
};

}  // namespace gametest
