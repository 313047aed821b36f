// The high-score test, the name entry with its warning pop-up, and the writing of both files.
#include <cstring>

#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kLongestName = kNameBytes - 1;  // the field keeps room for its zero byte
constexpr int kEditTextBytes = 100;           // an edit field's text fits the runtime's buffers

constexpr int kRiseStep = 30;     // the name-entry panel rises this much a frame
constexpr int kRiseArrived = 31;  // y below this: the panel snaps to the top
constexpr int kFallStep = 40;     // and falls this much a frame when it leaves
constexpr int kScreenBottom = 320;

// The warning pop-up grows from 219 by 109 and settles at 289 by 179; it shrinks from 259 by 149.
constexpr int kWarningGrowWidth = 219;
constexpr int kWarningGrowHeight = 109;
constexpr int kWarningGrowLimit = 111;
constexpr int kWarningStep = 30;
constexpr int kWarningOpenWidth = 289;
constexpr int kWarningOpenHeight = 179;
constexpr int kWarningShrinkStart = 100;
constexpr int kWarningShrinkWidth = 159;
constexpr int kWarningShrinkHeight = 49;

constexpr const char* kScoresFile = "Scores.dat";
constexpr const char* kPersonalBestFile = "MyScore.dat";
constexpr const char* kLabelEnterName = "Enter your name";
constexpr const char* kLabelEmptyName = "Enter your name...";
constexpr const char* kLabelTooLong = "Rewrite a shorter name...";
constexpr const char* kLabelAccepted = " ";

// Stores a name in a 15-byte field, zero-filled after it, so the bytes written are defined.
void SetName(char (&field)[kNameBytes], const char* name) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name, strnlen(name, kLongestName));
}

// Labels the name field and remembers the label for the state snapshots.
void SetLabel(const char* label) {
  g_game.scores.nameLabel = label;
  EditSetLabel(g_game.objects.nameEdit, label);
}

// The panel rises in and the name field appears.
void RiseIn() {
  const Objects& o = g_game.objects;
  ViewSetVisible(o.inputHighView, 1);
  const int y = ViewGety(o.inputHighView);
  if (y >= kRiseArrived) {
    ViewSetxy(o.inputHighView, 0, y - kRiseStep);
    return;
  }
  ViewSetxy(o.inputHighView, 0, 0);
  ViewSetVisible(o.gameOverView, 0);
  EditSetVisible(o.nameEdit, 1);
  ShowButtons({o.nameOkButton}, 1);
  SetPhase(NameEntryPhase::Idle);
}

// The warning grows over the panel.
void WarningOpens() {
  ScoreState& s = g_game.scores;
  const Objects& o = g_game.objects;
  ViewSetVisible(o.warningView, 1);
  if (s.warningSize < kWarningGrowLimit) {
    const int width = s.warningSize + kWarningGrowWidth;
    const int height = s.warningSize + kWarningGrowHeight;
    s.warningSize += kWarningStep;
    ViewSetSize(o.warningView, width, height);
    return;
  }
  ViewSetSize(o.warningView, kWarningOpenWidth, kWarningOpenHeight);
  s.warningSize = 0;
  ShowButtons({o.warningOkButton}, 1);
  SetPhase(NameEntryPhase::Idle);
}

// The warning shrinks away and the name field returns.
void WarningCloses() {
  ScoreState& s = g_game.scores;
  const Objects& o = g_game.objects;
  if (s.warningSize < 1) {
    ViewSetSize(o.warningView, 0, 0);
    EditSetVisible(o.nameEdit, 1);
    s.warningSize = 0;
    ShowButtons({o.warningOkButton}, 0);
    SetPhase(NameEntryPhase::Idle);
    return;
  }
  const int width = s.warningSize + kWarningShrinkWidth;
  const int height = s.warningSize + kWarningShrinkHeight;
  s.warningSize -= kWarningStep;
  ViewSetSize(o.warningView, width, height);
}

// The name is accepted; the menu comes back behind the panel.
void Accept() {
  const Objects& o = g_game.objects;
  ClearHazardsShown();
  ViewSetImage(o.backgroundView, o.menuImage);
  EditSetVisible(o.nameEdit, 0);
  ShowButtons({o.nameOkButton}, 0);
  ShowButtons({o.helpButton}, 1);
  ShowMenuButtons(1);
  SetPhase(NameEntryPhase::FallOut);
}

void WriteDocument(const char* name, const unsigned char* bytes, int count) {
  const int file = DocOpen(name);
  if (file == 0) return;  // a missing file, or a folder that cannot be written: nothing is kept
  DocWrite(file, bytes, count);
  DocClose(file);
}

void StoreHighScore() {
  const ScoreState& s = g_game.scores;
  const ProgressState& p = g_game.progress;
  if (s.insertRow < 0 || s.insertRow >= kHighScoreRows) return;
  ShiftHighScores(s.insertRow);
  HighScoreEntry& entry = g_game.scores.highScores[static_cast<std::size_t>(s.insertRow)];
  std::memcpy(entry.name, s.playerName, kNameBytes);
  entry.score = p.score;
  entry.level = p.level;
  entry.coins = p.coins;
  unsigned char bytes[kScoresFileBytes];
  HighScoresToBytes(bytes);
  WriteDocument(kScoresFile, bytes, kScoresFileBytes);
}

// The personal best is read afresh and replaced only when this game beat it.
void StorePersonalBest() {
  PersonalBest& best = g_game.scores.personalBest;
  const ProgressState& p = g_game.progress;
  unsigned char bytes[kPersonalBestFileBytes];
  const int file = DocOpen(kPersonalBestFile);
  if (file != 0) {
    PersonalBestFromBytes(bytes, DocRead(file, bytes, kPersonalBestFileBytes));
    DocClose(file);
  }
  if (best.bestScore >= p.score) return;
  std::memcpy(best.name, g_game.scores.playerName, kNameBytes);
  best.coins = p.coins;
  best.level = p.level;
  best.bestScore = p.score;
  best.firstRun = 0;
  PersonalBestToBytes(bytes);
  WriteDocument(kPersonalBestFile, bytes, kPersonalBestFileBytes);
}

// Empties the name field and reads it back into the player's name.
void ResetNameField() {
  const Objects& o = g_game.objects;
  EditSetText(o.nameEdit, "");
  char text[kEditTextBytes] = {};
  EditGetText(o.nameEdit, text);
  SetName(g_game.scores.playerName, text);
  SetLabel(kLabelEnterName);
}

// The panel falls out; once it is gone both files are written and the menu returns.
void FallOut() {
  const Objects& o = g_game.objects;
  const int y = ViewGety(o.inputHighView);
  if (y < kScreenBottom) {
    ViewSetxy(o.inputHighView, 0, y + kFallStep);
    return;
  }
  FinishNameEntryFall();
}

}  // namespace

void NameOkPressed() {
  const Objects& o = g_game.objects;
  if (ViewGetWidth(o.warningView) == kWarningOpenWidth) return;  // the warning is fully open
  PlayEffect(o.clickSound);
  if (g_game.scores.playerName[0] == '\0') {
    EditSetVisible(o.nameEdit, 0);
    SetPhase(NameEntryPhase::WarningOpens);
    return;
  }
  SetPhase(NameEntryPhase::Accept);
}

void WarningOkPressed() {
  const Objects& o = g_game.objects;
  PlayEffect(o.clickSound);
  ShowButtons({o.warningOkButton}, 0);
  g_game.scores.warningSize = kWarningShrinkStart;
  SetPhase(NameEntryPhase::WarningCloses);
}

int FindRow(int finalScore) {
  const auto& table = g_game.scores.highScores;
  for (int r = kHighScoreRows - 1; r >= 0; --r) {
    if (table[static_cast<std::size_t>(r)].score < finalScore) return r;
  }
  return -1;
}

void ShiftHighScores(int row) {
  auto& table = g_game.scores.highScores;
  const int last = row < kHighScoreRows ? row : kHighScoreRows - 1;
  for (int k = 0; k < last; ++k) {
    table[static_cast<std::size_t>(k)] = table[static_cast<std::size_t>(k) + 1];
  }
}

void FinishNameEntryFall() {
  MenuState& m = g_game.menu;
  const Objects& o = g_game.objects;
  StoreHighScore();
  StorePersonalBest();
  ResetNameField();
  ViewSetxy(o.inputHighView, 0, kScreenBottom);
  EditSetVisible(o.nameEdit, 0);
  ViewSetVisible(o.inputHighView, 0);
  m.menuMusicStarted = 0;
  EndedGameToMainMenu();
  m.frozen = 0;
  ClearBelt();
}

void NameEntryFrame() {
  if (InPhase(NameEntryPhase::RiseIn)) RiseIn();
  if (InPhase(NameEntryPhase::WarningOpens)) WarningOpens();
  if (InPhase(NameEntryPhase::WarningCloses)) WarningCloses();
  if (InPhase(NameEntryPhase::Accept)) Accept();
  if (InPhase(NameEntryPhase::FallOut)) FallOut();
}

int OnNameEntered() {
  const int edit = g_game.objects.nameEdit;
  char text[kEditTextBytes] = {};
  EditGetText(edit, text);
  const std::size_t length = std::strlen(text);
  char(&name)[kNameBytes] = g_game.scores.playerName;
  if (length == 0) {
    SetName(name, "");
    SetLabel(kLabelEmptyName);
    return 0;
  }
  if (length > static_cast<std::size_t>(kLongestName)) {
    EditSetText(edit, "");
    SetLabel(kLabelTooLong);
    SetName(name, "");
    return 0;
  }
  SetName(name, text);
  SetLabel(kLabelAccepted);
  return 0;
}

}  // namespace cakeline
