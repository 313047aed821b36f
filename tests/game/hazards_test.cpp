// Hazards met in play: the bad one's timing, and what the plug, padlock, banana and bomb do.
// Hazards are random, seeded by the frame the round starts in: each test tries start frames until
// the first hazard is the one it wants.
#include <functional>
#include <set>

#include "round_driver.h"

namespace gametest {
namespace {

constexpr int kFramesToFirstHazard = 120;
constexpr int kBadOneFrames = 90;

class HazardsTest : public RoundFixture {
 protected:
  // Plays `script` (called with the play frame, 0 first) until the first hazard appears and
  // returns whether `wanted` holds then; the game is left running at that frame.
  bool FirstHazardIs(int delay, const std::function<void(int)>& script,
                     const std::function<bool(const nlohmann::json&)>& wanted) {
    if (Frame() > 0) HostShutdown();
    StartRound(delay);
    for (int frame = 0; frame < kFramesToFirstHazard + 5; ++frame) {
      const nlohmann::json s = State();
      if (s["badOneShown"] == 1) return wanted(s);
      script(frame);
      Frames(1);
    }
    ADD_FAILURE() << "no hazard appeared";
    return false;
  }

  // Tries start frames until the first hazard is the wanted one; fails the test when none is.
  bool FindFirstHazard(const std::function<void(int)>& script,
                       const std::function<bool(const nlohmann::json&)>& wanted) {
    for (int delay = 0; delay < 80; ++delay) {
      if (FirstHazardIs(delay, script, wanted)) return true;
    }
    ADD_FAILURE() << "no start frame gave the wanted hazard";
    return false;
  }

  static int Count(const nlohmann::json& s, const char* key) { return s[key].get<int>(); }
};

TEST_F(HazardsTest, LevelOneHasExactlyTwoHazardsAtTheirTimes) {
  StartRound();
  EXPECT_EQ(State()["hazardsLeft"], 2);
  std::vector<int> spawns;
  int shown = 0;
  for (int frame = 1; frame <= 900; ++frame) {
    Frames(1);
    const nlohmann::json s = State();
    if (s["badOneShown"] == 1 && shown == 0) spawns.push_back(frame);
    shown = s["badOneShown"];
  }
  // Four seconds to the first; it stays three; the next comes four seconds after it went.
  EXPECT_EQ(spawns,
            (std::vector<int>{kFramesToFirstHazard, 2 * kFramesToFirstHazard + kBadOneFrames}));
  EXPECT_EQ(State()["hazardsLeft"], 0);
}

TEST_F(HazardsTest, ThePlugBlocksExactlyItsDispenserForItsTime) {
  std::set<int> seen;
  for (int delay = 0; delay < 80 && seen.size() < 3; ++delay) {
    if (!FirstHazardIs(
            delay, [](int) {}, [](const nlohmann::json& s) { return s["plugActive"] == 1; })) {
      continue;
    }
    const int plugX = State()["plugX"];
    if (!seen.insert(plugX).second) continue;
    SCOPED_TRACE("plug at x " + std::to_string(plugX));
    ASSERT_TRUE(plugX == 102 || plugX == 241 || plugX == 360);
    const nlohmann::json before = State();
    Base(1);
    Cream(1);
    Topping(1);
    const nlohmann::json after = State();
    EXPECT_EQ(Count(after, "cakesActive"), plugX == 102 ? 0 : 1);
    EXPECT_EQ(Count(after, "creamsActive"), plugX == 241 ? 0 : 1);
    EXPECT_EQ(Count(after, "toppingsActive"), plugX == 360 ? 0 : 1);
    // The plug's timer counts from its spawn; at 90 the plug is taken away.
    const nlohmann::json gone = RunUntil(
        [](const nlohmann::json& s) { return s["plugActive"] == 0; }, 100, "the plug to go");
    EXPECT_EQ(gone["plugFrames"], 90);
    EXPECT_EQ(gone["plugX"], -200);
    const int cakes = gone["cakesActive"];
    const int creams = gone["creamsActive"];
    const int toppings = gone["toppingsActive"];
    Base(2);
    Cream(2);
    Topping(2);
    EXPECT_EQ(Count(State(), "cakesActive"), cakes + 1);
    EXPECT_EQ(Count(State(), "creamsActive"), creams + 1);
    EXPECT_EQ(Count(State(), "toppingsActive"), toppings + 1);
  }
  EXPECT_FALSE(seen.empty());
}

TEST_F(HazardsTest, ThePadlockStopsTheBeltAndTheBaseButtonsUntilItsTimeIsUp) {
  const auto dropAtStart = [](int frame) {
    if (frame == 0) Base(1);
  };
  ASSERT_TRUE(
      FindFirstHazard(dropAtStart, [](const nlohmann::json& s) { return s["beltLocked"] == 1; }));
  const nlohmann::json locked = State();
  EXPECT_EQ(locked["plugX"], 102);
  EXPECT_EQ(locked["padlockFrames"], 2);  // counted at the spawn and by the frame's play step
  const int cakeX = locked["cakes"][0]["x"];
  const int beltFrame = locked["beltFrame"];
  for (int frame = 1; frame <= 87; ++frame) {
    Base(2);
    Frames(1);
    const nlohmann::json s = State();
    ASSERT_EQ(s["beltLocked"], 1) << frame;
    EXPECT_EQ(s["cakes"][0]["x"], cakeX) << frame;
    EXPECT_EQ(s["beltFrame"], beltFrame) << frame;
    EXPECT_EQ(s["cakesActive"], 1) << frame;
  }
  Frames(1);
  const nlohmann::json s = State();
  EXPECT_EQ(s["padlockFrames"], 90);
  EXPECT_EQ(s["beltLocked"], 0);
  EXPECT_EQ(s["plugX"], -200);
  EXPECT_EQ(s["cakes"][0]["x"], cakeX + 2);
  Base(2);
  EXPECT_EQ(State()["cakesActive"], 2);
}

TEST_F(HazardsTest, ABananaSquashesOneCakeWhichThenFails) {
  // Two cakes: the front one far ahead, the rear one in the banana's path from the left spot.
  const auto twoCakes = [](int frame) {
    if (frame == 30) Base(1);
    if (frame == 58) Base(1);
  };
  ASSERT_TRUE(FindFirstHazard(twoCakes, [](const nlohmann::json& s) {
    return s["bananaActive"] == 1 && s["badOneX"] == 170;
  }));
  const auto front = OrderAt(State(), 0);
  // The rear cake (slot 1) gets the front order's cream before the banana arrives.
  DriveCakeTo(1, 210);
  Cream(front[1]);
  Frames(3);
  ASSERT_EQ(Cake(1)["creamKind"], front[1]);
  const nlohmann::json squashed = RunUntil(
      [](const nlohmann::json& s) { return s["cakes"][1]["baseKind"] == 10; }, 100, "the squash");
  EXPECT_EQ(squashed["bananaActive"], 0);
  EXPECT_EQ(squashed["bananaX"], -400);
  EXPECT_EQ(squashed["cakes"][0]["baseKind"], 1);
  EXPECT_EQ(squashed["cakes"][1]["blown"], 0);
  // Given its ordered topping, the squashed cake still fails: its base matches nothing.
  DriveCakeTo(1, 344);
  Topping(front[2]);
  Frames(3);
  ASSERT_EQ(Cake(1)["topped"], 1);
  SetSpeed(2);
  nlohmann::json before = State();
  nlohmann::json judged = before;
  for (int frame = 0; frame < 100 && judged["cakes"][1]["active"] == 1; ++frame) {
    before = judged;
    Frames(1);
    judged = State();
  }
  ASSERT_EQ(judged["cakes"][1]["active"], 0);
  EXPECT_EQ(judged["ordersServed"], 0);
  EXPECT_EQ(Count(judged, "failCount"), Count(before, "failCount") + 1);
  EXPECT_EQ(Count(judged, "lives"), Count(before, "lives") - 1);
  EXPECT_EQ(judged["cakes"][0]["baseKind"], 1);
}

TEST_F(HazardsTest, ABombBlowsAwaySeveralCakesEachCostingALifeAsItLeaves) {
  const auto threeCakes = [](int frame) {
    if (frame == 40 || frame == 55 || frame == 70) Base(2);
  };
  ASSERT_TRUE(FindFirstHazard(threeCakes, [](const nlohmann::json& s) {
    return s["bombActive"] == 1 && s["badOneX"] == 170;
  }));
  ASSERT_EQ(State()["lives"], 5);
  int lost = 0;
  for (int frame = 0; frame < 200 && lost < 3; ++frame) {
    const nlohmann::json before = State();
    Frames(1);
    const nlohmann::json after = State();
    int gone = 0;
    for (int i = 0; i < 3; ++i) {
      const bool flying = before["cakes"][i]["active"] == 1 && before["cakes"][i]["blown"] == 1;
      if (flying && after["cakes"][i]["active"] == 0) ++gone;
      EXPECT_EQ(after["cakes"][i]["judged"], 0) << "cake " << i << " reached the judging line";
    }
    EXPECT_EQ(Count(before, "lives") - Count(after, "lives"), gone) << frame;
    lost += gone;
  }
  const nlohmann::json s = State();
  EXPECT_EQ(lost, 3);
  EXPECT_EQ(s["lives"], 2);
  EXPECT_EQ(s["cakesActive"], 0);
  EXPECT_EQ(s["failCount"], 0);
  EXPECT_EQ(s["bombActive"], 1);  // the bomb rolls on until the round is reset
}

}  // namespace
}  // namespace gametest
