// Plays the game as a person would, through taps and typed characters only, reading the state to
// time its presses, and keeps every input as a journal line ("FRAME tap X Y", "FRAME char CODE"),
// so that a played journey can be saved and replayed by `cakeline --replay`.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "play_fixture.h"
#include "tessaril.h"

namespace gametest {

// Grid buttons by dispenser (0 base, 1 cream, 2 topping) and ingredient kind 1..4.
inline Spot GridButton(int dispenser, int kind) {
  const int column = (kind - 1) % 2;
  const int row = (kind - 1) / 2;
  return Spot{82 + 120 * dispenser + 50 * column, 33 + 50 * row};
}

class JourneyFixture : public PlayFixture {
 protected:
  // Taps a button and notes it in the journal, in window coordinates.
  void PressButton(Spot spot) {
    const int x = spot.x + 10, y = spot.y + 10;
    journal_ << Frame() << " tap " << x + kScreenLeft << ' ' << y + kScreenTop << '\n';
    Tap(x, y);
  }
  void Key(int code) {
    journal_ << Frame() << " char " << code << '\n';
    HostChar(code, 0);
  }
  void TypeText(const std::string& text) {
    for (unsigned char c : text) Key(c);
  }
  void Comment(const std::string& text) { journal_ << "# " << text << '\n'; }

  static nlohmann::json Cake(int slot) { return State()["cakes"][slot]; }
  static int ActiveCake() {
    const nlohmann::json cakes = State()["cakes"];
    for (int i = 0; i < static_cast<int>(cakes.size()); ++i) {
      if (cakes[i]["active"] == 1) return i;
    }
    return -1;
  }
  static bool HazardAbout() {
    const nlohmann::json s = State();
    return s["badOneShown"] == 1 || s["bananaActive"] == 1 || s["bombActive"] == 1 ||
           s["plugActive"] == 1 || s["beltLocked"] == 1;
  }

  // Makes the front order: the base, the cream as the cake nears the cream dispenser and the
  // topping as it nears the topping dispenser. True if the order was served.
  bool ServeFrontOrder() {
    const nlohmann::json order = State()["orders"][0];
    const int served = State()["ordersServed"];
    PressButton(GridButton(0, order[0]));
    Frames(1);
    const int slot = ActiveCake();
    if (slot < 0) return false;
    bool cream = false, topping = false;
    for (int i = 0; i < 400 && Cake(slot)["active"] == 1; ++i) {
      const int x = Cake(slot)["x"];
      if (!cream && Cake(slot)["y"] >= 211 && x >= 196) {
        PressButton(GridButton(1, order[1]));
        cream = true;
      }
      if (!topping && x >= 330) {
        PressButton(GridButton(2, order[2]));
        topping = true;
      }
      Frames(1);
    }
    return State()["ordersServed"] > served;
  }

  // Bare bases, one every 25 frames, fail at the end of the belt.
  void FailCakes(int count) {
    const int fails = State()["failCount"];
    for (int i = 0; i < count; ++i) {
      PressButton(GridButton(0, 1));
      Frames(25);
    }
    Until([fails, count] { return State()["failCount"] >= fails + count || ActiveCake() < 0; },
          400);
    Frames(1);
  }

  // All of the level's hazards have come and gone (a bomb rolls on until it is off the screen).
  static bool HazardsOver() {
    const nlohmann::json s = State();
    const bool bombGone = s["bombActive"] == 0 || ViewGetx(Game().objects.bombView) > 480;
    return s["hazardsLeft"] == 0 && s["badOneShown"] == 0 && s["bananaActive"] == 0 &&
           s["plugActive"] == 0 && s["beltLocked"] == 0 && bombGone;
  }

  // Waits out the level's hazards, so that they cannot spoil the cakes made afterwards.
  void MeetTheHazards() {
    ASSERT_TRUE(Until([] { return HazardAbout(); }, 600));
    ASSERT_TRUE(Until([] { return HazardsOver(); }, 1200));
  }

  // From the main menu through New and Start to the first frame of play.
  void NewGame() {
    PressButton(kNewButton);
    ASSERT_TRUE(Until([] { return OnScreen(cakeline::Screen::Ready, 0); }, 30));
    PressButton(kStartButton);
    ASSERT_TRUE(
        Until([] { return OnScreen(cakeline::Screen::Round, 0) && Game().menu.frozen == 0; }, 60));
  }

  // Saves the journal under CAKELINE_JOURNAL_DIR when that is set (to refresh tests/journeys).
  void SaveJournal(const std::string& name, const std::string& about) {
    const char* dir = std::getenv("CAKELINE_JOURNAL_DIR");
    if (dir == nullptr) return;
    std::ofstream out(std::string(dir) + "/" + name);
    out << "# " << about << '\n' << "# frames " << Frame() << '\n' << journal_.str();
  }

  std::ostringstream journal_;
};

}  // namespace gametest
