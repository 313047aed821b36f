// The game's places and sizes on the 480x320 screen, in screen pixels: the one list that the game
// places its views and buttons by and that the asset generator draws its pictures to.
#pragma once

namespace cakeline::layout {

inline constexpr int kScreenW = 480;
inline constexpr int kScreenH = 320;

// A cake: the base view at (x, y), its cream at (x - 4, y - 46) and its topping at (x, y - 30).
// A base rests at y 211 on the belt, whose picture starts at y 242.
inline constexpr int kBaseW = 46;
inline constexpr int kBaseH = 31;
inline constexpr int kCreamW = 54;
inline constexpr int kCreamH = 48;
inline constexpr int kCreamDx = -4;
inline constexpr int kCreamDy = -46;
inline constexpr int kToppingW = 46;
inline constexpr int kToppingH = 41;
inline constexpr int kToppingDy = -30;
inline constexpr int kCakeRestY = 211;

// Falling cream: launched at x 160, it lands on cakes whose x is 45..75 to its right, so its
// dollop is drawn that far into a wide picture, under the cream nozzle.
inline constexpr int kCreamDropX = 160;
inline constexpr int kCreamDropLaunchY = 130;
inline constexpr int kCreamDropW = 140;
inline constexpr int kCreamDropH = 84;
inline constexpr int kCreamDropCentre = 96;  // dollop centre, from the picture's left edge
inline constexpr int kCreamDropStopY = 172;  // a missed cream stops falling about here

// The play field.
inline constexpr int kBeltX = 78;
inline constexpr int kBeltY = 242;
inline constexpr int kBeltW = 402;
inline constexpr int kBeltH = 44;
inline constexpr int kBeltFrames = 10;
inline constexpr int kBottomBarY = 290;
inline constexpr int kGridCell = 50;
inline constexpr int kGridTop = 33;
inline constexpr int kGridLeft[3] = {82, 202, 322};
inline constexpr int kDispenserY = 137;
inline constexpr int kDispenserBaseX = 103;
inline constexpr int kDispenserTopX[2] = {244, 364};
inline constexpr int kDispenserBaseW = 46;
inline constexpr int kDispenserTopW = 24;
inline constexpr int kDispenserH = 30;
inline constexpr int kLeverX = 59;
inline constexpr int kLeverY = 165;
inline constexpr int kLeverW = 36;
inline constexpr int kLeverH = 72;
inline constexpr int kPadlockX = 60;
inline constexpr int kPadlockY = 175;
inline constexpr int kPadlockW = 34;
inline constexpr int kPadlockH = 40;
inline constexpr int kPlugW = 30;
inline constexpr int kPlugWideW = 50;
inline constexpr int kPlugH = 28;
inline constexpr int kBadOneW = 58;
inline constexpr int kBadOneH = 68;
inline constexpr int kBananaW = 34;
inline constexpr int kBananaH = 20;
inline constexpr int kBombW = 32;
inline constexpr int kBombH = 32;
inline constexpr int kExplosionW = 62;
inline constexpr int kExplosionH = 60;
inline constexpr int kVerdictX = 430;
inline constexpr int kVerdictY = 127;
inline constexpr int kVerdictSize = 46;
inline constexpr int kArrowX = 20;
inline constexpr int kArrowY = 13;
inline constexpr int kArrowW = 26;
inline constexpr int kArrowH = 39;
inline constexpr int kArrowFrames = 10;

// The order column: slot 0 at (14, 52), slots 1..5 at x 16 from y 97 in steps of 39.
inline constexpr int kOrderSlot0X = 14;
inline constexpr int kOrderSlot0Y = 52;
inline constexpr int kOrderSlotX = 16;
inline constexpr int kOrderSlotY[5] = {97, 136, 175, 214, 253};

// The bottom bar: pause and menu buttons, coins, lives, time and score.
inline constexpr int kPauseButtonX = 74;
inline constexpr int kRoundMenuButtonX = 103;
inline constexpr int kBarButtonY = 297;
inline constexpr int kBarButtonW = 26;
inline constexpr int kBarButtonH = 22;
inline constexpr int kCoinsTextX = 174;
inline constexpr int kCoinsTextY = 295;
inline constexpr int kLivesX = 220;
inline constexpr int kLivesY = 298;
inline constexpr int kLifeStep = 20;
inline constexpr int kLifeIcon = 18;
inline constexpr int kTimeTextX = 350;
inline constexpr int kScoreTextX = 413;
inline constexpr int kBarTextY = 297;
inline constexpr int kLevelTextX = 432;
inline constexpr int kLevelTextY = 58;

// Level result.
inline constexpr int kCoinIcon = 36;
inline constexpr int kCoinsRowX = 135;
inline constexpr int kCoinsRowY = 206;
inline constexpr int kCoinStep = 40;
inline constexpr int kLifeLossIcon = 22;
inline constexpr int kLifeLossX = 270;
inline constexpr int kLifeLossY = 155;
inline constexpr int kLifeLossStep = 25;
inline constexpr int kResultOrdersY = 98;
inline constexpr int kResultServedY = 124;
inline constexpr int kResultBonusY = 179;
inline constexpr int kResultValueX = 330;
inline constexpr int kResultBonusX = 320;

// Menus and panels.
inline constexpr int kMenuButtonX = 250;
inline constexpr int kMenuButtonY[4] = {30, 100, 170, 240};
inline constexpr int kMenuButtonW = 210;
inline constexpr int kMenuButtonH = 56;
inline constexpr int kBackButtonX = 370;
inline constexpr int kBackButtonY = 10;
inline constexpr int kBackButtonW = 100;
inline constexpr int kBackButtonH = 40;
inline constexpr int kHelpButtonX = 11;
inline constexpr int kHelpButtonY = 8;
inline constexpr int kHelpButtonSize = 38;
inline constexpr int kHelpPrevX = 180;
inline constexpr int kHelpNextX = 365;
inline constexpr int kHelpNavY = 27;
inline constexpr int kHelpNavW = 100;
inline constexpr int kHelpNavH = 30;
inline constexpr int kHelpQuitX = 413;
inline constexpr int kHelpQuitW = 66;
inline constexpr int kHelpQuitH = 26;
inline constexpr int kStartX = 30;
inline constexpr int kStartY = 255;
inline constexpr int kStartW = 160;
inline constexpr int kStartH = 54;
inline constexpr int kContinueX = 270;
inline constexpr int kContinueY = 260;
inline constexpr int kContinueW = 180;
inline constexpr int kContinueH = 48;
inline constexpr int kGameOverButtonX = 250;
inline constexpr int kGameOverButtonY = 248;
inline constexpr int kResultButtonX = 395;
inline constexpr int kResultButtonY = 40;
inline constexpr int kResultButtonW = 80;
inline constexpr int kResultButtonH = 40;
inline constexpr int kResumeX = 160;
inline constexpr int kResumeY = 180;
inline constexpr int kResumeW = 160;
inline constexpr int kResumeH = 50;
inline constexpr int kScopeButtonY = 80;
inline constexpr int kGlobalX = 80;
inline constexpr int kLocalX = 200;
inline constexpr int kScopeButtonW = 110;
inline constexpr int kScopeButtonH = 36;
inline constexpr int kNotAvailableX = 80;
inline constexpr int kNotAvailableY = 215;
inline constexpr int kNotAvailableW = 280;
inline constexpr int kNotAvailableH = 44;
inline constexpr int kTableNameX = 30;
inline constexpr int kTableScoreX = 140;
inline constexpr int kTableLevelX = 235;
inline constexpr int kTableCoinsX = 320;
inline constexpr int kTableTopRowY = 165;
inline constexpr int kTableRowStep = 20;
inline constexpr int kTableRows = 7;
inline constexpr int kNameOkX = 380;
inline constexpr int kNameOkY = 200;
inline constexpr int kNameFieldX = 110;
inline constexpr int kNameFieldY = 104;
inline constexpr int kNameFieldW = 200;

// Options panel.
inline constexpr int kSoundButtonX = 260;
inline constexpr int kSoundButtonY = 138;
inline constexpr int kSoundButtonW = 80;
inline constexpr int kSoundButtonH = 40;
inline constexpr int kSoundIconX = 345;
inline constexpr int kSoundIconY = 152;
inline constexpr int kSoundIconW = 34;
inline constexpr int kSoundIconH = 28;
inline constexpr int kVolumeDownX = 210;
inline constexpr int kVolumeUpX = 415;
inline constexpr int kVolumeY = 200;
inline constexpr int kVolumeButton = 36;
inline constexpr int kKnobMinX = 270;
inline constexpr int kKnobMaxX = 387;
inline constexpr int kKnobY = 207;
inline constexpr int kKnobW = 22;
inline constexpr int kKnobH = 28;
inline constexpr int kLivesDownX = 270;
inline constexpr int kLivesUpX = 380;
inline constexpr int kLivesButtonY = 255;
inline constexpr int kLivesButton = 36;
inline constexpr int kLivesNumberX = 312;

// The warning pop-up and its button.
inline constexpr int kWarningX = 95;
inline constexpr int kWarningY = 80;
inline constexpr int kWarningW = 289;
inline constexpr int kWarningH = 179;
inline constexpr int kWarningButtonX = 175;
inline constexpr int kWarningButtonY = 198;
inline constexpr int kWarningButtonW = 129;
inline constexpr int kWarningButtonH = 40;

// The failed-cake splash: drawn where cakes are judged, at the end of the belt.
inline constexpr int kSplashCentreX = 430;
inline constexpr int kSplashCentreY = 226;
inline constexpr int kSplashFrames = 5;
inline constexpr int kCountdownFrames = 6;

// The bad one's two spots.
inline constexpr int kBadOneSpotX[2] = {170, 290};
inline constexpr int kBadOneSpotY = 140;

}  // namespace cakeline::layout
