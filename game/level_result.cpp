// The level result: unserved orders cost lives, good play earns coins and bonus time, then the
// next level or the end of the game.
#include <algorithm>

#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kBonusBand = 10;  // seconds per step of the time bonus
constexpr int kBonusBands = 5;  // 50 seconds or more earn nothing
constexpr int kMostCoins = 5;   // a level without penalty earns five coins
constexpr int kPointsPerLevel = 1000;
constexpr int kGameOverTop = -320;  // the game-over panel starts above the screen

int Unserved() { return g_game.round.ordersTotal - g_game.round.ordersServed; }

void ShowFirst(const std::array<int, kCoinIcons>& views, int count) {
  for (int i = 0; i < static_cast<int>(views.size()); ++i) {
    ViewSetVisible(views[static_cast<std::size_t>(i)], i < count ? 1 : 0);
  }
}

void FillResultTexts() {
  const RoundState& r = g_game.round;
  ProgressState& p = g_game.progress;
  const Objects& o = g_game.objects;
  SetTextNumber(o.resultOrdersText, "%3d", r.ordersTotal);
  SetTextNumber(o.resultServedText, "%3d", r.ordersServed);
  p.timeBonus += TimeBonusFor(r.timeLeft);
  // The whole bonus earned so far, not only this level's.
  SetTextNumber(o.resultBonusText, "+ %3d", p.timeBonus);
}

void ToGameOver() {
  MenuState& m = g_game.menu;
  PlayEffect(g_game.objects.gameOverSound);
  ViewSetxy(g_game.objects.gameOverView, 0, kGameOverTop);
  m.screen = Screen::GameOver;
  SetPhase(GameOverPhase::DropIn);
}

void ToNextLevel() {
  MenuState& m = g_game.menu;
  ProgressState& p = g_game.progress;
  p.coins += CoinsForPenalty(g_game.scores.levelPenalty);
  p.score += kPointsPerLevel;
  p.level += 1;
  ViewSetVisible(g_game.objects.levelResultView, 0);
  m.screen = Screen::Round;
  m.frozen = 0;
  g_game.round.ordersServed = 0;
  g_game.round.roundOver = 0;
  SetPhase(RoundPhase::Start);  // the round starts the next level
}

}  // namespace

int TimeBonusFor(int secondsLeft) {
  const int band = secondsLeft / kBonusBand;
  if (secondsLeft < kBonusBand || band >= kBonusBands) return 0;
  return band;
}

int CoinsForPenalty(int penalty) { return std::max(0, kMostCoins - std::max(0, penalty)); }

void ContinuePressed() {
  MenuState& m = g_game.menu;
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);
  ShowButtons({o.continueButton}, 0);
  ShowViews({o.timeOverView, o.wellDoneView}, 0);
  m.screen = Screen::LevelResult;
  FillResultTexts();
  ClearBelt();
  m.frozen = 1;
  ClearHazardsShown();
  ClearArrow();
  ViewSetVisible(o.levelResultView, 1);
  ShowButtons({o.resultButton}, 1);

  ScoreState& s = g_game.scores;
  s.levelPenalty = Unserved() + g_game.progress.failCount;
  ShowFirst(o.coinViews, CoinsForPenalty(s.levelPenalty));
  ShowFirst(o.lifeLossViews, std::clamp(Unserved(), 0, kLifeIcons));
}

void ResultPressed() {
  const Objects& o = g_game.objects;
  ProgressState& p = g_game.progress;
  PlayEffect(o.clickSound);
  ShowButtons({o.resultButton}, 0);
  const int lost = Unserved();
  p.lives -= lost;
  if (lost > 0) g_game.round.livesDirty = 1;
  for (int view : o.lifeLossViews) ViewSetVisible(view, 0);
  for (int text : {o.resultOrdersText, o.resultServedText, o.resultBonusText}) {
    TextSetText(text, "");
  }
  if (p.lives < 1) {
    ToGameOver();
    return;
  }
  ToNextLevel();
}

}  // namespace cakeline
