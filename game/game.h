// The game's routines, by the file that holds them; all of them work on g_game.
#pragma once

#include <initializer_list>

#include "buttons.h"
#include "game_state.h"

namespace cakeline {

// ---- common.cpp: small helpers every screen uses.
// Plays an effect when sound is on.
void PlayEffect(int sound);
// Sets a text to a number in a printf format such as "%3d".
void SetTextNumber(int text, const char* format, int value);
// Shows or hides a list of views, buttons or edit fields.
void ShowViews(std::initializer_list<int> views, int visible);
// Start-up's helpers: an object made and hidden at once (buttons call OnButton).
int HiddenView(int view);
int HiddenButton(const char* prefix, int x, int y, ButtonId id);
int HiddenTouchView(const char* file, int x, int y, TouchId id);
void ShowButtons(std::initializer_list<int> buttons, int visible);

// ---- dispatch.cpp: AppFrame's dispatch and the callbacks.
int OnButton(int value);
int OnTouch(int value, int kind, int x, int y);

// ---- startup.cpp: AppStart's steps.
void ResetGame();
int LivesForOption(int option);  // 1, 2, 3 give 1, 3, 5 lives

// ---- play_objects.cpp: the groups of objects AppStart creates in the middle of its run.
void CreatePlayObjects();
void CreateMenuObjects();
void LoadCreamAnimations();
void CreateScoreTexts();
// Where the help pages rest, off the screen to the right, between visits.
inline constexpr int kHelpViewRestX = 320;

// ---- menus.cpp: main menu, rising panels, options, about, help, high scores, ready.
void MainMenuFrame();
void PanelFrame();  // options, about and high scores
void HelpFrame();
void ReadyFrame();
void MainMenuButton(ButtonId id);
void VolumeTouch(TouchId id, int kind);
void ShowMenuButtons(int visible);
void ShowMenuBackdrop(int visible);
void ClearTable();
// ---- panels.cpp: the options, about and high-score panels' buttons and the volume knob.
void PanelButton(ButtonId id);
// ---- help_ready.cpp: the help pages' and the ready screen's buttons.
void HelpPageButton(ButtonId id);
void ReadyButton(ButtonId id);
// The help pages back at their resting place, hidden, and the main menu next.
void PutHelpAway();

// ---- round.cpp (frame work), round_controls.cpp (dispensers, lever), round_setup.cpp (level,
// belt clearing, order column, lives) and pieces.cpp (cakes, creams, toppings): round play.
void SecondClock();
void RoundFrame();
void DispenserButton(ButtonId id);
void SpeedLeverTouch(int kind);
void StartLevel();
void ClearBelt();
void UpdateCake(Cake& cake);
void UpdateCreamDrop(int i);
void UpdateToppingDrop(int i);
bool CakeMatchesOrder(const Cake& cake);
// A cake gone from the play field (served and away, splashed, or blown off the screen): its views
// hidden and its slot free. Its position stays, so drops still measure against it.
void RemoveCake(Cake& cake);
// The pieces in play, counted from their slots.
int ActiveCakes();
int ActiveCreams();
int ActiveToppings();
void AdvanceOrders();
void RefreshLives();

// ---- hazards.cpp.
enum HazardKind { kBanana = 1, kBomb = 2, kPlug = 3, kPadlock = 4 };
void HazardClock();
void SpawnHazard();
void UpdateHazard(int kind);
void HazardContacts(Cake& cake);  // UpdateCake's step 4: bomb, banana, blown-away flight
void ExplosionDisplay();

// ---- between_rounds.cpp: the clean-ups the screens between rounds share.
void ClearHazardsShown();  // the warning figure, the four hazard views and their flags
void ClearArrow();
void ResetSplash();
// A game quit or ended: no order served, no round over, and the main menu built next.
void EndedGameToMainMenu();
// Blank texts: strings of spaces of these lengths.
inline constexpr const char* kBlankLevel = "   ";
inline constexpr const char* kBlankCoins = "   ";
inline constexpr const char* kBlankCoinsGameOver = "  ";
inline constexpr const char* kBlankTime = "    ";
inline constexpr const char* kBlankScore = "      ";

// ---- round_menu.cpp: pause, the in-round menu, resume and the quit.
void PausePressed();
void PauseTouch(int kind);
void RoundMenuFrame();
void RoundMenuPressed();
void ResumePressed();
void QuitPressed();

// ---- level_result.cpp: the level's outcome in lives, coins, bonus time and the next level.
int TimeBonusFor(int secondsLeft);
int CoinsForPenalty(int penalty);
void ContinuePressed();
void ResultPressed();

// ---- game_over.cpp: the game-over drop-in, the high-score test and the rise-out.
void GameOverFrame();
void GameOverPressed();
// The end of the rise-out: the panel is gone, the game's leftovers cleared, the main menu next.
void FinishGameOverRise();

// ---- score_table.cpp: the score files' byte formats, the first run, reading and showing the
// table.
inline constexpr int kScoresFileBytes = 196;  // 7 entries of 28 bytes
inline constexpr int kPersonalBestFileBytes = 32;
void HighScoresToBytes(unsigned char* out);  // kScoresFileBytes
// Takes what a read gave (count bytes); entries or fields past it stay as they were.
void HighScoresFromBytes(const unsigned char* in, int count);
void PersonalBestToBytes(unsigned char* out);  // kPersonalBestFileBytes
void PersonalBestFromBytes(const unsigned char* in, int count);
void FirstRunFiles();
void ReadHighScores();
void FillTable();

// ---- name_entry.cpp: the high-score test, the name entry and the writing of both files.
int FindRow(int finalScore);  // the row a score enters, or -1
void ShiftHighScores(int row);
void NameEntryFrame();
void NameOkPressed();
void WarningOkPressed();
// The end of the fall-out: both files written, the field emptied, the main menu next.
void FinishNameEntryFall();
int OnNameEntered();

// ---- state_json.cpp: the state as one JSON object, for the host's snapshots.
const char* GameStateJson();

}  // namespace cakeline
