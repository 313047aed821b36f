// Random play: long seeded runs of presses, moves, releases and characters on every screen, biased
// towards the controls each screen shows, with the game's invariants checked after every event and
// every frame, and every screen and phase required to be reached.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display/views.h"
#include "game.h"
#include "menu_fixture.h"
#include "play_fixture.h"
#include "tessaril_host.h"

namespace gametest {
namespace {

using cakeline::Screen;

// Events sent in all, shared among the seeds; each seed runs as a test of its own.
constexpr int kTotalEvents = 200000;
constexpr std::array<unsigned, 4> kSeeds = {11, 2024, 77777, 31337};
constexpr int kEventsPerSeed = kTotalEvents / static_cast<int>(kSeeds.size());
constexpr int kMostEventsPerFrame = 4;

constexpr int kScoresBytes = 196;
constexpr int kPersonalBestBytes = 32;
constexpr int kEscape = 27;
constexpr int kEnter = 13;
// The home button of the landscape skin, in window coordinates.
constexpr int kHomeX = 660;
constexpr int kHomeY = 192;

// Every screen and the phases it uses.
const std::map<Screen, std::set<int>>& ScreenPhases() {
  static const std::map<Screen, std::set<int>> phases = {
      {Screen::MainMenu, {0, 1}},
      {Screen::Options, {0, 2, 5}},
      {Screen::About, {0, 2, 5}},
      {Screen::HighScores, {0, 2, 5}},
      {Screen::Help, {0, 1, 2, 3}},
      {Screen::Ready, {0, 2, 4, 11}},
      {Screen::Round, {0, 1, 2, 8, 9}},
      {Screen::RoundMenu, {0, 1, 3, 6}},
      {Screen::LevelResult, {0}},
      {Screen::GameOver, {0, 1, 4}},
      {Screen::NameEntry, {0, 1, 3, 4, 5, 6}},
  };
  return phases;
}

// Centres of the controls that are not in the menu fixture's list.
constexpr Point Centre(Spot s) { return {s.x + 10, s.y + 10}; }
constexpr Point kPause = Centre(kPauseButton);
constexpr Point kRoundMenu = Centre(kRoundMenuButton);
constexpr Point kResume = Centre(kResumeButton);
constexpr Point kQuit = Centre(kQuitButton);
constexpr Point kContinue = Centre(kContinueButton);
constexpr Point kResult = Centre(kResultButton);
constexpr Point kGameOverOk = Centre(kGameOverButton);
constexpr Point kNameOk = Centre(kNameOkButton);
constexpr Point kWarningOk = Centre(kWarningOkButton);
constexpr Point kNameFieldPoint = Centre(kNameField);
constexpr Point kLever{77, 201};

// The twelve dispenser buttons, base kinds first.
std::array<Point, 12> GridPoints() {
  constexpr int kX[] = {82, 132, 82, 132};
  constexpr int kY[] = {33, 33, 83, 83};
  constexpr int kDispenserDx[] = {0, 120, 240};
  constexpr int kHalf = 25;
  std::array<Point, 12> points{};
  for (int i = 0; i < 12; ++i) {
    points[static_cast<std::size_t>(i)] = {kX[i % 4] + kDispenserDx[i / 4] + kHalf,
                                           kY[i % 4] + kHalf};
  }
  return points;
}

// Weights of the round's controls against pause and the in-round menu (1 each). A cream or
// topping that misses costs two seconds, so they are pressed far less than the bases: the cakes
// then ride to the end of the belt before the time runs out.
constexpr std::size_t kBaseKinds = 4;
constexpr int kBaseWeight = 30;
constexpr int kDropWeight = 1;
constexpr int kLeverWeight = 20;
constexpr int kIdleLeverWeight = 600;

// Percent of the control touches skipped while a screen is in a slide or another step.
constexpr int kWaitDuringSlides = 95;

// A control to touch and how often, relative to the screen's other choices.
struct Choice {
  Point point;
  int weight;
  bool hold = false;  // pressed now and released a few frames later
};

std::vector<Choice> Controls(const cakeline::GameState& g, bool idleRound) {
  switch (g.menu.screen) {
    case Screen::MainMenu:
      return {{kNew, 8}, {kHighs, 2}, {kOptions, 2}, {kAbout, 2}, {kHelp, 3}};
    case Screen::Options:
      return {
          {kBack, 3},          {kSound, 2}, {kLivesDown, 2}, {kLivesUp, 2}, {kVolumeDown, 2, true},
          {kVolumeUp, 2, true}};
    case Screen::About:
      return {{kBack, 1}};
    case Screen::HighScores:
      return {{kBack, 2}, {kGlobal, 1}, {kLocal, 1}};
    case Screen::Help:
      return {{kHelpNext, 2}, {kHelpPrev, 2}, {kHelpQuit, 1}};
    case Screen::Ready:
      return {{kStart, 6}, {kBack, 1}};
    case Screen::Round: {
      if (g.round.roundOver == 1) return {{kContinue, 1}};
      // Pause and the in-round menu are rare, so that cakes ride to the end of the belt and an
      // idle round runs out of time.
      std::vector<Choice> c = {{kPause, 1}, {kRoundMenu, 1}};
      c.push_back({kLever, idleRound ? kIdleLeverWeight : kLeverWeight, true});
      const std::array<Point, 12> grid = GridPoints();
      for (std::size_t i = 0; i < grid.size(); ++i) {
        const int weight = i < kBaseKinds ? kBaseWeight : kDropWeight;
        c.push_back({grid[i], idleRound ? 0 : weight});
      }
      return c;
    }
    case Screen::RoundMenu:
      return {{kResume, 6}, {kQuit, 1}};
    case Screen::LevelResult:
      return {{kResult, 1}};
    case Screen::GameOver:
      return {{kGameOverOk, 1}};
    case Screen::NameEntry:
      return {{kNameFieldPoint, 2}, {kNameOk, 2}, {kWarningOk, 2}};
  }
  return {};
}

std::string PairName(Screen screen, int phase) {
  return std::string(cakeline::ScreenName(screen)) + " " + std::to_string(phase);
}

// One seed's run: the player, the checks and what was reached.
class RandomPlayer {
 public:
  RandomPlayer(unsigned seed, std::string documents)
      : random_(seed), documents_(std::move(documents)) {}

  void RecordStartSizes() { HostGetTableSizes(&startSizes_); }

  // Sends about `events` events, a few before every frame; stops at the first broken rule.
  void Play(int events) {
    while (sent_ < events && failure_.empty()) {
      const int burst = Uniform(1, kMostEventsPerFrame);
      for (int n = 0; n < burst && failure_.empty(); ++n) OneAction();
      if (!failure_.empty()) break;
      EndHoldIfDue();
      HostRunFrames(1);
      ++frames_;
      Check("after frame");
      CheckAfterFrame();
    }
  }

  // The exit: Escape on some seeds, the home button on the others.
  void Leave(bool byEscape) {
    if (byEscape) {
      HostChar(kEscape, 0);
    } else {
      HostMouse(1, kHomeX, kHomeY);
      HostMouse(3, kHomeX, kHomeY);
    }
  }

  const std::string& failure() const { return failure_; }
  const std::set<std::pair<Screen, int>>& reached() const { return reached_; }
  int frames() const { return frames_; }
  int sent() const { return sent_; }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }

  void Mouse(int kind, Point p) {
    HostMouse(kind, p.x + kScreenLeft, p.y + kScreenTop);
    Counted("mouse " + std::to_string(kind) + " at " + std::to_string(p.x) + "," +
            std::to_string(p.y));
  }
  void Char(int code) {
    HostChar(code, Chance(10) ? 1 : 0);
    Counted("character " + std::to_string(code));
  }
  void Counted(const std::string& what) {
    ++sent_;
    last_ = what;
    Check("after event");
  }

  Point Jittered(Point p) { return {p.x + Uniform(-6, 6), p.y + Uniform(-6, 6)}; }
  Point AnyPoint() {
    return {Uniform(0, cakeline::kScreenWidth - 1), Uniform(0, cakeline::kScreenHeight - 1)};
  }

  // Any character but Escape, which ends the run; mostly printable ones, some control codes.
  int RandomCharacter() {
    if (Chance(80)) return Uniform(0x20, 0x7e);
    int code = Uniform(1, 255);
    return code == kEscape ? kEnter : code;
  }

  void OneAction() {
    const cakeline::GameState& g = cakeline::g_game;
    if (g.menu.screen == Screen::Round && g.menu.phase == 1) idleRound_ = Chance(30);
    const int roll = Uniform(0, 99);
    if (roll < 75) {
      TouchControl(g);
    } else if (roll < 87) {
      RandomPointer();
    } else {
      Char(RandomCharacter());
    }
  }

  void TouchControl(const cakeline::GameState& g) {
    if (g.menu.screen == Screen::NameEntry && g.menu.phase == 0 && Chance(30)) {
      TypeName();
      return;
    }
    if (g.menu.screen == Screen::Round && g.menu.frozen == 1 && g.menu.phase == 0 &&
        g.round.roundOver == 0) {
      Tap(AnyPoint());  // the pause overlay covers the screen
      return;
    }
    // While a panel slides the player mostly waits; now and then a press lands mid-slide.
    if (g.menu.phase != 0 && Chance(kWaitDuringSlides)) return;
    const std::vector<Choice> choices = Controls(g, idleRound_);
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    if (total == 0) return;
    int pick = Uniform(0, total - 1);
    for (const Choice& c : choices) {
      if (pick >= c.weight) {
        pick -= c.weight;
        continue;
      }
      if (c.hold && holdFrames_ == 0) {
        Mouse(1, c.point);
        holdPoint_ = c.point;
        holdFrames_ = Uniform(1, 15);
      } else {
        Tap(Jittered(c.point));
      }
      return;
    }
  }

  void Tap(Point p) {
    Mouse(1, p);
    if (Chance(10)) Mouse(2, Jittered(p));
    Mouse(3, p);
  }

  // Touches the name field and types a name, mostly short, mostly ended with Enter.
  void TypeName() {
    Tap(kNameFieldPoint);
    const int length = Chance(85) ? Uniform(0, 8) : Uniform(9, 20);
    for (int n = 0; n < length; ++n) Char(Chance(90) ? Uniform('a', 'z') : RandomCharacter());
    if (Chance(80)) Char(kEnter);
  }

  void RandomPointer() {
    const int kind = Uniform(1, 3);
    Mouse(kind, AnyPoint());
  }

  void EndHoldIfDue() {
    if (holdFrames_ == 0 || --holdFrames_ > 0) return;
    Mouse(3, Chance(80) ? holdPoint_ : AnyPoint());  // lifting elsewhere ends the hold too
  }

  void Fail(const std::string& what) {
    if (!failure_.empty()) return;
    std::ostringstream out;
    out << what << " (" << PairName(cakeline::g_game.menu.screen, cakeline::g_game.menu.phase)
        << ", frame " << frames_ << ", event " << sent_ << ": " << last_ << ")";
    failure_ = out.str();
  }

  // The rules that hold at every moment: the screen and phase, the pieces, lives and the rest of
  // the game's counts.
  void Check(const char* when) {
    if (!failure_.empty()) return;
    const cakeline::GameState& g = cakeline::g_game;
    const auto screen = ScreenPhases().find(g.menu.screen);
    if (screen == ScreenPhases().end()) return Fail(std::string("unknown screen ") + when);
    if (screen->second.count(g.menu.phase) == 0) {
      return Fail(std::string("phase not used by this screen ") + when);
    }
    reached_.insert({g.menu.screen, g.menu.phase});
    CheckPieces(g.round);
    CheckLives(g);
    CheckCounts(g);
  }

  template <typename Records>
  static int ActiveIn(const Records& records, int used) {
    int active = 0;
    for (int i = 0; i < used; ++i) active += records[static_cast<std::size_t>(i)].active == 1;
    return active;
  }

  // The counts of pieces in play come from the slots; no drop record past those in use is ever
  // taken.
  void CheckPieces(const cakeline::RoundState& r) {
    if (ActiveIn(r.creamDrops, cakeline::kDropRecords) !=
            ActiveIn(r.creamDrops, cakeline::kDropsUsed) ||
        ActiveIn(r.toppingDrops, cakeline::kDropRecords) !=
            ActiveIn(r.toppingDrops, cakeline::kDropsUsed)) {
      Fail("a drop record beyond the twentieth is active");
    }
  }

  // Lives never exceed the icons; while no redraw is pending the icons show them; a new game
  // starts with the lives of the options.
  void CheckLives(const cakeline::GameState& g) {
    const int lives = g.progress.lives;
    if (lives > cakeline::kLifeIcons) return Fail("more lives than icons");
    if (g.menu.screen == Screen::Ready && g.menu.phase == 0 &&
        lives != cakeline::LivesForOption(g.menu.livesOption)) {
      return Fail("a new game does not have the lives of the options");
    }
    if (g.menu.screen == Screen::Ready && g.menu.phase == 0) gameSetUp_ = true;
    if (!gameSetUp_ || g.round.livesDirty != 0 || lives < 0) return;
    for (int n = 0; n < cakeline::kLifeIcons; ++n) {
      const int view = g.objects.lifeViews[static_cast<std::size_t>(n)];
      const int want = n < lives ? g.objects.lifeImage : g.objects.lifeLostImage;
      if (tessaril::ViewAt(view).image != want) {
        return Fail("life icon " + std::to_string(n) + " does not show " + std::to_string(lives) +
                    " lives");
      }
    }
  }

  void CheckCounts(const cakeline::GameState& g) {
    struct Bound {
      const char* name;
      int value, low, high;
    };
    const Bound bounds[] = {
        {"helpPage", g.menu.helpPage, 1, 3},
        {"livesOption", g.menu.livesOption, 1, 3},
        {"volume", g.menu.volume, 0, 100},
        {"menuBusy", g.menu.menuBusy, 0, 1},
        {"frozen", g.menu.frozen, 0, 1},
        {"beltSpeed", g.round.beltSpeed, 0, 2},
        {"beltFrame", g.round.beltFrame, 0, 8},
        {"ordersServed", g.round.ordersServed, 0, std::max(g.round.ordersTotal, 0)},
        {"coins", g.progress.coins, 0, 5 * g.progress.level},
        {"level", g.progress.level, 1, 1000},
    };
    for (const Bound& b : bounds) {
      if (b.value < b.low || b.value > b.high) {
        return Fail(std::string(b.name) + " out of its bounds: " + std::to_string(b.value));
      }
    }
  }

  // After a frame: nothing made since start-up, no file left open, both score files whole.
  void CheckAfterFrame() {
    if (!failure_.empty()) return;
    HostTableSizes now{};
    HostGetTableSizes(&now);
    if (now.openDocuments != 0) return Fail("a document was left open");
    now.openDocuments = startSizes_.openDocuments;
    if (std::memcmp(&now, &startSizes_, sizeof now) != 0) {
      return Fail("a runtime table grew after start-up");
    }
    std::error_code error;
    const auto scores = std::filesystem::file_size(documents_ + "Scores.dat", error);
    const auto best = std::filesystem::file_size(documents_ + "MyScore.dat", error);
    if (scores != kScoresBytes || best != kPersonalBestBytes) {
      Fail("a score file has the wrong size: " + std::to_string(scores) + " and " +
           std::to_string(best) + " bytes");
    }
  }

  std::mt19937 random_;
  std::string documents_;
  HostTableSizes startSizes_{};
  std::set<std::pair<Screen, int>> reached_;
  std::string failure_;
  std::string last_ = "start";
  int sent_ = 0;
  int frames_ = 0;
  bool idleRound_ = false;  // a round left to run out of time, so that its level result shows
  bool gameSetUp_ = false;
  Point holdPoint_{0, 0};
  int holdFrames_ = 0;
};

void PutInt(std::vector<unsigned char>& bytes, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(bits >> (8 * i));
}

class RandomPlayTest : public GameFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  // Score files below any game's score, so that the first games of a run enter the table and
  // reach the name entry, and later ones (scoring 0 like them) do not.
  void PrepareLowScores() {
    constexpr std::size_t kEntryBytes = 28;
    constexpr std::size_t kNameAt = 4;
    constexpr int kLowest = -70;
    std::vector<unsigned char> table(kScoresBytes, 0);
    for (std::size_t r = 0; r < 7; ++r) {
      PutInt(table, kEntryBytes * r, kLowest + 10 * static_cast<int>(r));
      table[kEntryBytes * r + kNameAt] = '-';
    }
    std::vector<unsigned char> best(kPersonalBestBytes, 0);
    PutInt(best, 0, kLowest);
    std::filesystem::create_directories(folder_ + "Documents");
    Write("Scores.dat", table);
    Write("MyScore.dat", best);
  }

  void Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream out(Document(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  static std::string Report(const std::set<std::pair<Screen, int>>& reached) {
    std::ostringstream out;
    for (const auto& [screen, phases] : ScreenPhases()) {
      out << "  " << cakeline::ScreenName(screen) << ":";
      for (const int phase : phases) {
        out << " " << phase << (reached.count({screen, phase}) != 0 ? "" : "(missed)");
      }
      out << "\n";
    }
    return out.str();
  }
};

TEST_P(RandomPlayTest, EveryScreenAndPhaseIsReachedAndNoRuleBreaks) {
  const unsigned seed = GetParam();
  PrepareLowScores();
  Start();
  RandomPlayer player(seed, folder_ + "Documents/");
  player.RecordStartSizes();
  player.Play(kEventsPerSeed);
  ASSERT_EQ(player.failure(), "") << "seed " << seed;

  std::cout << "seed " << seed << ": " << player.sent() << " events, " << player.frames()
            << " frames; screens and phases reached:\n"
            << Report(player.reached());
  for (const auto& [screen, phases] : ScreenPhases()) {
    for (const int phase : phases) {
      EXPECT_EQ(player.reached().count({screen, phase}), 1u)
          << "seed " << seed << " never reached " << PairName(screen, phase);
    }
  }

  player.Leave(seed % 2 == 0);
  EXPECT_EQ(HostRunning(), 0) << "the runtime still runs after the exit";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayTest, ::testing::ValuesIn(kSeeds));

}  // namespace
}  // namespace gametest
