// Round play driven as a player would: the start, the catch windows, serving and failing cakes,
// the time penalties, the piece limits and the three endings.
#include "../../game/game_state.h"
#include "round_driver.h"
#include "wav_capture.h"

namespace gametest {
namespace {

using RoundTest = RoundFixture;

// Repeats the menu path of StartRound by hand, because StartRound runs on until play has begun and
// would skip the states checked here. The count starts at the first state that shows the round, in
// phase 1: one frame into phase 8, thirteen more into phase 9, one more to phase 0, so 1 + 13 + 1
// = 15.
TEST_F(RoundTest, StartShowsSixPicturesThenTheCoverRisesAndPlayBeginsOnTheFifteenthFrame) {
  Start();
  Frames(1);
  Tap(355, 58);  // New
  Frames(RoundFixture::kReadySlideFrames);
  Tap(110, 282);  // Start
  RunUntil([](const nlohmann::json& s) { return s["screen"] == "Round"; }, 30, "the round");
  ASSERT_EQ(State()["phase"], 1);
  Frames(1);
  EXPECT_EQ(State()["phase"], 8);
  EXPECT_EQ(State()["countdownFrame"], 1);
  EXPECT_EQ(State()["frozen"], 1);
  Frames(13);
  EXPECT_EQ(State()["phase"], 9);
  EXPECT_EQ(State()["frozen"], 1);
  Frames(1);
  const nlohmann::json s = State();
  EXPECT_EQ(s["phase"], 0);
  EXPECT_EQ(s["frozen"], 0);
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["ordersTotal"], 6);
  EXPECT_EQ(s["ordersServed"], 0);
  EXPECT_EQ(s["timeLeft"], 60);
  EXPECT_EQ(s["hazardsLeft"], 2);
  EXPECT_EQ(s["beltSpeed"], 0);
  ASSERT_EQ(s["orders"].size(), 6u);
  for (const auto& order : s["orders"]) {
    for (int kind : order) {
      EXPECT_GE(kind, 1);
      EXPECT_LE(kind, 4);
    }
  }
}

// A round starts at speed 0, and the fourth tap shows that the cycle goes on after the wrap.
// SetSpeed depends on this wrap, since it can only tap forward: going from 1 to 0 takes two taps.
TEST_F(RoundTest, TheLeverCyclesThroughThreeSpeeds) {
  StartRound();
  for (int expected : {1, 2, 0, 1}) {
    Lever();
    EXPECT_EQ(State()["beltSpeed"], expected);
  }
}

// One edge of a catch window. The rows come in pairs a pixel apart, one caught and one not. As
// cakes only move right, the left edge is tried in the drop's last frame in the air, when a cake
// short of it gets no later chance, and the right edge in the first frame in reach, when a cake
// beyond it has already passed.
struct CatchCase {
  const char* what;
  bool cream;  // else a topping
  int cakeX;   // where the cake stands when the drop is in the frame of `frame`
  int frame;   // frames after the press
  bool caught;
};

// A cream is in the air and catchable 3 to 11 frames after its press, a topping 3 to 28.
constexpr CatchCase kCatchCases[] = {
    {"cream at 206, last frame in the air", true, 206, 11, true},
    {"cream at 205, last frame in the air", true, 205, 11, false},
    {"cream at 234, first frame in reach", true, 234, 3, true},
    {"cream at 235, first frame in reach", true, 235, 3, false},
    {"topping at 349, last frame in the air", false, 349, 28, true},
    {"topping at 348, last frame in the air", false, 348, 28, false},
    {"topping at 352, first frame in reach", false, 352, 3, true},
    {"topping at 353, first frame in reach", false, 353, 3, false},
};

TEST_F(RoundTest, CreamsAndToppingsLandOnlyInsideTheirCatchWindows) {
  for (const CatchCase& c : kCatchCases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh game; on the first pass no frame has run yet, so there is nothing to
    // shut down.
    if (Frame() > 0) HostShutdown();
    StartRound();
    Base(1);
    const int slowest = 2;  // pixels a frame after the press
    // DriveCakeTo leaves the belt at speed 0, which moves cakes two pixels a frame, so the press
    // comes 2 * frame pixels early. For the cream at 206 in frame 11 that is 206 - 22 = 184; for
    // the topping at 349 in frame 28 it is 349 - 56 = 293.
    DriveCakeTo(0, c.cakeX - slowest * c.frame);
    if (c.cream) {
      Cream(3);
    } else {
      Topping(3);
    }
    const char* key = c.cream ? "creamKind" : "toppingKind";
    // Stopping one frame short proves that the catch happens in exactly the expected frame and not
    // before.
    Frames(c.frame - 1);
    EXPECT_EQ(Cake(0)[key], 0);
    Frames(1);
    EXPECT_EQ(Cake(0)["x"], c.cakeX);
    EXPECT_EQ(Cake(0)[key], c.caught ? 3 : 0);
    if (!c.cream) {
      EXPECT_EQ(Cake(0)["topped"], c.caught ? 1 : 0);
    }
    // Thirty more frames outlast the longest time in the air, 28 frames, so a drop that missed has
    // had its every chance to land late.
    Frames(30);
    EXPECT_EQ(State()["cakes"][0][key], c.caught ? 3 : 0);
  }
}

TEST_F(RoundTest, ACorrectCakeServesTheFrontOrderAndTheColumnMovesUp) {
  StartRound();
  const nlohmann::json before = State();
  const auto front = OrderAt(before, 0);
  const nlohmann::json judged = ServeCake(front[0], front[1], front[2]);
  EXPECT_EQ(judged["cakes"][0]["verdict"], 1);
  EXPECT_EQ(judged["score"], 500);
  EXPECT_EQ(judged["ordersServed"], 1);
  EXPECT_EQ(judged["lives"], 5);
  EXPECT_EQ(judged["arrowActive"], 1);
  EXPECT_EQ(judged["arrowFrame"], 0);
  // ServeCake returns in the frame of the verdict, while the orders still stand as they were; the
  // column moves up one frame later.
  Frames(1);
  const nlohmann::json after = State();
  EXPECT_EQ(after["orderDone"], 0);
  EXPECT_EQ(after["arrowFrame"], 1);  // the arrow's animation has begun
  for (int k = 0; k < 5; ++k) EXPECT_EQ(OrderAt(after, k), OrderAt(before, k + 1)) << k;
  EXPECT_EQ(OrderAt(after, 5), (std::array<int, 3>{0, 0, 0}));
  // The served cake rides off the screen one pixel a frame and frees its slot.
  RunUntil([](const nlohmann::json& s) { return s["cakesActive"] == 0; }, 120, "the cake to go");
  EXPECT_EQ(State()["cakes"][0]["x"], 500);
}

TEST_F(RoundTest, ACakeWithoutToppingOrForTheSecondOrderFailsAndCostsALife) {
  for (const bool secondOrder : {false, true}) {
    SCOPED_TRACE(secondOrder ? "right for the second order" : "no topping");
    // A cake made for the second order would also be right for the front one if the two were
    // alike, so the round is started again with a longer wait on the ready screen until they
    // differ.
    for (int delay = 0; delay < 10; ++delay) {
      if (Frame() > 0) HostShutdown();
      StartRound(delay);
      const nlohmann::json s = State();
      if (OrderAt(s, 0) != OrderAt(s, 1)) break;  // the two front orders must differ
    }
    const nlohmann::json before = State();
    const auto order = OrderAt(before, secondOrder ? 1 : 0);
    // Topping 0 makes ServeCake skip the topping press, so the first case sends an otherwise
    // correct cake to the end of the belt.
    const nlohmann::json after = ServeCake(order[0], order[1], secondOrder ? order[2] : 0);
    EXPECT_EQ(after["cakes"][0]["active"], 0);
    // The freed slot keeps its last x, which shows where on the belt the cake was judged.
    EXPECT_EQ(after["cakes"][0]["x"].get<int>(), 410);
    EXPECT_EQ(after["lives"], 4);
    EXPECT_EQ(after["failCount"], 1);
    EXPECT_EQ(after["ordersServed"], 0);
    EXPECT_EQ(after["score"], 0);
    EXPECT_EQ(after["splashActive"], 1);
    EXPECT_EQ(after["orders"], before["orders"]);
  }
}

// Both creams must meet the cake inside the cream window: it stands at 216 after the first three
// frames and at 222 after the next three, within 206 to 234.
TEST_F(RoundTest, ALaterCreamOrToppingReplacesTheFirst) {
  StartRound();
  Base(2);
  DriveCakeTo(0, 210);
  Cream(1);
  Frames(3);
  EXPECT_EQ(Cake(0)["creamKind"], 1);
  Cream(4);
  Frames(3);
  EXPECT_EQ(Cake(0)["creamKind"], 4);
  // From 343 the first topping lands three frames later at 343 + 6 = 349, the left edge of its
  // window, which leaves room for the second at 351.
  DriveCakeTo(0, 343);
  Topping(2);
  Frames(1);
  Topping(3);  // pressed a frame later: meets the cake at 351, one frame after the first at 349
  Frames(2);
  EXPECT_EQ(Cake(0)["toppingKind"], 2);
  Frames(1);
  EXPECT_EQ(Cake(0)["toppingKind"], 3);
  EXPECT_EQ(Cake(0)["topped"], 1);
  EXPECT_EQ(State()["toppingsActive"], 0);
}

// Time change over one frame, not counting the one-second clock's tick.
int PenaltyOver(const nlohmann::json& before, const nlohmann::json& after) {
  // The clock's counter is back at 0 in the frame that takes a second off. If the time falls from
  // 60 to 57 in such a frame, the penalty is 3 - 1 = 2.
  const int tick = after["secondFrames"] == 0 ? 1 : 0;
  return before["timeLeft"].get<int>() - after["timeLeft"].get<int>() - tick;
}

TEST_F(RoundTest, AMissedToppingCostsTwoSecondsAsItPassesTheBeltAndFliesOff) {
  StartRound();
  Topping(1);
  // Frame 28 is the last in which a cake could still catch the topping; the miss is counted in the
  // next one.
  Frames(28);
  nlohmann::json before = State();
  EXPECT_EQ(before["toppingDrops"][0]["y"], 217);
  EXPECT_EQ(before["toppingDrops"][0]["missed"], 0);
  Frames(1);
  nlohmann::json after = State();
  EXPECT_EQ(after["toppingDrops"][0]["missed"], 1);
  EXPECT_EQ(PenaltyOver(before, after), 2);
  // It tumbles up and to the right, five pixels a frame, and is freed past x 500.
  EXPECT_EQ(after["toppingDrops"][0]["x"], 358);
  RunUntil([](const nlohmann::json& s) { return s["toppingsActive"] == 0; }, 60, "the topping");
  EXPECT_EQ(State()["toppingDrops"][0]["active"], 0);
}

TEST_F(RoundTest, ACreamOnNothingCostsTwoSecondsAfterItsSplat) {
  StartRound();
  Cream(2);
  // Checked frame by frame, because PenaltyOver can allow for no more than one tick of the clock.
  for (int frame = 1; frame <= 21; ++frame) {
    const nlohmann::json before = State();
    Frames(1);
    EXPECT_EQ(PenaltyOver(before, State()), 0) << frame;
  }
  const nlohmann::json before = State();
  EXPECT_EQ(before["creamDrops"][0]["frame"], 11);
  Frames(1);
  const nlohmann::json after = State();
  EXPECT_EQ(PenaltyOver(before, after), 2);
  EXPECT_EQ(after["creamDrops"][0]["active"], 0);
  EXPECT_EQ(after["creamsActive"], 0);
}

TEST_F(RoundTest, TheTwentyFirstPieceIsIgnoredAndTimeBelowOneEndsTheRound) {
  StartRound();
  for (int n = 0; n < 20; ++n) Base(1 + n % 4);
  const nlohmann::json full = State();
  EXPECT_EQ(full["cakesActive"], 20);
  Base(1);
  // Comparing the whole state shows that the extra press changed nothing at all, not just the cake
  // count.
  EXPECT_EQ(State(), full);
  // Twenty missed toppings cost forty seconds; a further one is ignored.
  for (int n = 0; n < 20; ++n) Topping(1);
  const nlohmann::json toppings = State();
  EXPECT_EQ(toppings["toppingsActive"], 20);
  Topping(2);
  EXPECT_EQ(State(), toppings);
  // The slots must be free again before the second twenty, or those presses would be ignored. Two
  // lots of twenty misses cost up to eighty seconds, more than the sixty the round starts with.
  RunUntil([](const nlohmann::json& s) { return s["toppingsActive"] == 0; }, 100, "toppings");
  for (int n = 0; n < 20; ++n) Topping(1);
  const nlohmann::json over = RunUntil(
      [](const nlohmann::json& s) { return s["timeLeft"].get<int>() < 1; }, 100, "time to run out");
  // Time running out and the end of the round are one frame apart: this state already has no time
  // left but is not over yet.
  EXPECT_EQ(over["roundOver"], 0);
  Frames(1);
  const nlohmann::json s = State();
  EXPECT_EQ(s["roundOver"], 1);
  EXPECT_EQ(s["frozen"], 1);
  EXPECT_EQ(s["screen"], "Round");
  EXPECT_EQ(s["cakesActive"], 0);
  EXPECT_EQ(s["toppingsActive"], 0);
  EXPECT_EQ(s["lives"], 5);
  // Frozen: the clock stops and the controls are dead.
  const int timeLeft = s["timeLeft"];
  Frames(40);
  Base(1);
  EXPECT_EQ(State()["timeLeft"], timeLeft);
  EXPECT_EQ(State()["cakesActive"], 0);
}

// Subtracts sample by sample over the shorter length, which isolates a sound only if both
// recordings run in step from their first sample.
std::vector<std::int16_t> Difference(const std::vector<std::int16_t>& a,
                                     const std::vector<std::int16_t>& b) {
  std::vector<std::int16_t> out(std::min(a.size(), b.size()));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(a[i] - b[i]);
  return out;
}

TEST_F(RoundTest, TheTwentyFirstCakeMakesNoSound) {
  // Three runs alike but for one press after twenty cakes: whatever differs is that press's sound.
  const auto capture = [this](const std::string& name, void (*press)()) {
    if (HostRunning() == 1) HostShutdown();
    StartRound();
    for (int n = 0; n < 20; ++n) Base(1);
    // Keeps the twenty base presses themselves out of the recording, which starts only after these
    // frames.
    Frames(40);
    HostAudioCaptureStart((folder_ + name).c_str());
    press();
    Frames(30);
    HostAudioCaptureStop();
    return ReadWavSamples(folder_ + name);
  };
  const auto quiet = capture("quiet.wav", [] {});
  const auto ignored = capture("ignored.wav", [] { Base(2); });
  const auto cream = capture("cream.wav", [] { Cream(2); });
  // Without this check, empty recordings would compare as equal and the silence would prove
  // nothing.
  ASSERT_FALSE(quiet.empty());
  ASSERT_EQ(quiet.size(), ignored.size());
  EXPECT_EQ(Loudness(Difference(ignored, quiet), 0, 30), 0.0);
  // The counter-check: a press that is accepted does show up in the difference, so the zero above
  // means silence and not a deaf comparison.
  EXPECT_GT(Loudness(Difference(cream, quiet), 0, 30), 100.0);
}

TEST_F(RoundTest, ServingEveryOrderEndsInWellDone) {
  StartRound();
  // A bomb or a locked belt could spoil a cake on its way, so the serving starts only once the
  // hazards are over.
  WaitOutHazards();
  for (int served = 0; served < 6; ++served) {
    const auto front = OrderAt(State(), 0);
    // The cake served before may still be riding off, so ServeCake looks for a free slot each time
    // instead of using slot 0.
    const nlohmann::json s = ServeCake(front[0], front[1], front[2]);
    ASSERT_EQ(s["ordersServed"], served + 1);
    Frames(1);  // the column moves up in the next frame
  }
  const nlohmann::json s = State();
  EXPECT_EQ(s["roundOver"], 1);
  EXPECT_EQ(s["frozen"], 1);
  EXPECT_EQ(s["score"], 3000);
  EXPECT_EQ(s["lives"], 5);
  EXPECT_GE(s["timeLeft"].get<int>(), 1);
}

// With no frame run between the two presses, the cakes ride side by side and fail together. Both
// failures are counted, so one life becomes 1 - 2 = -1, and the game-over screen follows a frame
// later.
TEST_F(RoundTest, TwoCakesFailingInOneFrameWithOneLifeLeftEndTheGame) {
  StartRound(0, 1);
  ASSERT_EQ(State()["lives"], 1);
  Base(1);
  Base(2);
  SetSpeed(2);
  const nlohmann::json failed = RunUntil(
      [](const nlohmann::json& s) { return s["failCount"] != 0; }, 120, "the cakes to fail");
  EXPECT_EQ(failed["failCount"], 2);
  EXPECT_EQ(failed["lives"], -1);
  EXPECT_EQ(failed["screen"], "Round");
  Frames(1);
  EXPECT_EQ(State()["screen"], "GameOver");
  EXPECT_EQ(State()["frozen"], 1);
}

// Levels above 25 need more orders than the usual table holds; the table grows with the level.
class HighLevelTest : public RoundFixture {
 protected:
  // StartRound calls this on the ready screen just before it presses Start, so the round is set up
  // for this level.
  void BeforeStart() override { cakeline::g_game.progress.level = kLevel; }
  static constexpr int kLevel = 30;
};

TEST_F(HighLevelTest, ALevelAboveTwentyFivePlaysWithinItsOrderTable) {
  StartRound();
  const nlohmann::json before = State();
  ASSERT_EQ(before["level"], kLevel);
  ASSERT_EQ(before["ordersTotal"], kLevel + 5);
  ASSERT_EQ(before["orders"].size(), static_cast<std::size_t>(kLevel + 5));
  // Looks at the game's own table and not only at the reported state: level 30 has 30 + 5 = 35
  // orders, and each needs a place in it.
  EXPECT_GE(cakeline::g_game.round.orders.size(), static_cast<std::size_t>(kLevel + 5));
  EXPECT_GE(before["hazardsLeft"].get<int>(), 2);
  EXPECT_LE(before["hazardsLeft"].get<int>(), kLevel + 1);
  for (const auto& order : before["orders"]) EXPECT_NE(order[0], 0);
  const auto front = OrderAt(before, 0);
  ASSERT_EQ(ServeCake(front[0], front[1], front[2])["ordersServed"], 1);
  Frames(1);
  const nlohmann::json after = State();
  // Index 34, the last of the 35 orders. When the column moves up there is no order behind it to
  // copy, so its place must become zeros.
  const int last = kLevel + 4;
  for (int k = 0; k < last; ++k) EXPECT_EQ(OrderAt(after, k), OrderAt(before, k + 1)) << k;
  EXPECT_EQ(OrderAt(after, last), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace gametest
