// The state records' fields under the names the snapshots give them: the one description of the
// state that its writers walk. Each description first binds every member of its record, so a
// member added to a record and not taken up here stops the build; a member left out of the
// snapshots is left out on purpose, with the reason beside it.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "game.h"
#include "game_state.h"

namespace cakeline {

// A name field's text: its bytes up to the first zero, never past the field.
inline std::string_view NameText(const char (&field)[kNameBytes]) {
  return {field, strnlen(field, kNameBytes)};
}

// field(name, value) for each field of a record; values are ints, Screen, Verdict, texts, records
// and spans of records.
template <typename Field>
void VisitFields(const MenuState& m, Field&& field) {
  const auto& [screen, phase, menuBusy, frozen, menuMusicStarted, soundOn, volume, volumeStep,
               livesOption, helpPage] = m;
  field("screen", screen);
  field("phase", phase);
  field("menuBusy", menuBusy);
  field("frozen", frozen);
  field("menuMusicStarted", menuMusicStarted);
  field("soundOn", soundOn);
  field("volume", volume);
  field("volumeStep", volumeStep);
  field("livesOption", livesOption);
  field("helpPage", helpPage);
}

template <typename Field>
void VisitFields(const ProgressState& p, Field&& field) {
  const auto& [score, level, lives, coins, failCount, timeBonus] = p;
  field("score", score);
  field("level", level);
  field("lives", lives);
  field("coins", coins);
  field("failCount", failCount);
  field("timeBonus", timeBonus);
}

template <typename Field>
void VisitFields(const Order& order, Field&& field) {
  const auto& [base, cream, topping] = order;
  field("base", base);
  field("cream", cream);
  field("topping", topping);
}

// A layer's fields under its name: "baseKind", "baseVx", "baseVy" and so on.
template <typename Field>
void VisitLayer(const CakeLayer& layer, const std::string& name, Field&& field) {
  [[maybe_unused]] const auto& [kind, view, vx, vy] = layer;  // the view is a runtime handle
  field(name + "Kind", kind);
  field(name + "Vx", vx);
  field(name + "Vy", vy);
}

template <typename Field>
void VisitFields(const Cake& c, Field&& field) {
  const auto& [base, cream, topping, x, y, startX, startY, isNew, active, blown, spin, topped,
               judged, verdict] = c;
  field("active", active);
  field("x", x);
  field("y", y);
  VisitLayer(base, "base", field);
  VisitLayer(cream, "cream", field);
  VisitLayer(topping, "topping", field);
  field("blown", blown);
  field("judged", judged);
  field("topped", topped);
  field("verdict", verdict);
  field("startX", startX);
  field("startY", startY);
  field("isNew", isNew);
  field("spin", spin);
}

template <typename Field>
void VisitFields(const CreamDrop& d, Field&& field) {
  const auto& [x, y, kind, isNew, falling, active, frame] = d;
  field("active", active);
  field("x", x);
  field("y", y);
  field("kind", kind);
  field("frame", frame);
  field("isNew", isNew);
  field("falling", falling);
}

template <typename Field>
void VisitFields(const ToppingDrop& t, Field&& field) {
  const auto& [x, y, kind, isNew, falling, active, spin, vx, vy, missed] = t;
  field("active", active);
  field("x", x);
  field("y", y);
  field("kind", kind);
  field("missed", missed);
  field("isNew", isNew);
  field("falling", falling);
  field("spin", spin);
  field("vx", vx);
  field("vy", vy);
}

template <typename Field>
void VisitFields(const RoundState& r, Field&& field) {
  // The order slots hold only view handles and the column's fixed places.
  [[maybe_unused]] const auto& [ordersTotal, ordersServed, timeLeft, secondFrames, roundOver,
                                orderDone, livesDirty, beltFrame, beltSpeed, beltLocked,
                                arrowActive, arrowFrame, arrowLoops, splashActive, splashFrame,
                                countdownFrame, orders, orderSlots, cakes, creamDrops,
                                toppingDrops] = r;
  field("ordersTotal", ordersTotal);
  field("ordersServed", ordersServed);
  field("timeLeft", timeLeft);
  field("secondFrames", secondFrames);
  field("roundOver", roundOver);
  field("orderDone", orderDone);
  field("livesDirty", livesDirty);
  field("beltFrame", beltFrame);
  field("beltSpeed", beltSpeed);
  field("beltLocked", beltLocked);
  field("cakesActive", ActiveCakes());
  field("creamsActive", ActiveCreams());
  field("toppingsActive", ActiveToppings());
  field("arrowActive", arrowActive);
  field("arrowFrame", arrowFrame);
  field("arrowLoops", arrowLoops);
  field("splashActive", splashActive);
  field("splashFrame", splashFrame);
  field("countdownFrame", countdownFrame);
  // The level's orders only; the table's tail beyond them is empty.
  const auto shown = std::clamp(ordersTotal, 0, static_cast<int>(orders.size()));
  field("orders", std::span(orders).first(static_cast<std::size_t>(shown)));
  field("cakes", std::span(cakes));
  // The drop records past those in use are never used.
  field("creamDrops", std::span(creamDrops).first(kDropsUsed));
  field("toppingDrops", std::span(toppingDrops).first(kDropsUsed));
}

template <typename Field>
void VisitFields(const HazardState& h, Field&& field) {
  const auto& [hazardsLeft, hazardFrames, badOneShown, bananaActive, bombActive, plugActive,
               hazardSpin, plugFrames, padlockFrames, explosionPending, explosionX, explosionY] = h;
  field("hazardsLeft", hazardsLeft);
  field("hazardFrames", hazardFrames);
  field("badOneShown", badOneShown);
  field("bananaActive", bananaActive);
  field("bombActive", bombActive);
  field("plugActive", plugActive);
  field("plugFrames", plugFrames);
  field("padlockFrames", padlockFrames);
  field("hazardSpin", hazardSpin);
  field("explosionPending", explosionPending);
  field("explosionX", explosionX);
  field("explosionY", explosionY);
}

template <typename Field>
void VisitFields(const HighScoreEntry& e, Field&& field) {
  // The padding byte only fills the file's record.
  [[maybe_unused]] const auto& [score, name, padding, level, coins] = e;
  field("score", score);
  field("name", NameText(name));
  field("level", level);
  field("coins", coins);
}

template <typename Field>
void VisitFields(const PersonalBest& b, Field&& field) {
  // The padding byte only fills the file's record.
  [[maybe_unused]] const auto& [bestScore, firstRun, name, padding, level, coins] = b;
  field("score", bestScore);
  field("name", NameText(name));
  field("level", level);
  field("coins", coins);
  field("firstRun", firstRun);
}

template <typename Field>
void VisitFields(const ScoreState& s, Field&& field) {
  const auto& [highScores, personalBest, insertRow, playerName, warningSize, levelPenalty,
               nameLabel] = s;
  field("levelPenalty", levelPenalty);
  field("insertRow", insertRow);
  field("playerName", NameText(playerName));
  field("warningSize", warningSize);
  field("nameLabel", nameLabel);
  field("highScores", std::span(highScores));
  field("personalBest", personalBest);
}

// The whole state, its records' fields side by side in one object.
template <typename Field>
void VisitFields(const GameState& g, Field&& field) {
  // The objects are runtime handles; what their views show is written beside the state.
  [[maybe_unused]] const auto& [menu, progress, round, hazards, scores, objects] = g;
  VisitFields(menu, field);
  VisitFields(progress, field);
  VisitFields(round, field);
  VisitFields(hazards, field);
  VisitFields(scores, field);
}

}  // namespace cakeline
