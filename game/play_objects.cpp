// The groups of objects AppStart makes in the middle of its run: the play field, the menus'
// pictures and controls, the cream splats and the high-score table's texts.
#include <string>

#include "asset_names.h"
#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

namespace a = assets;

// Views whose picture is set before they are first shown wait here, hidden.
constexpr int kPlaceholderXY = -200;

constexpr int kLifeX = 220, kLifeStep = 20, kLifeY = 298;
constexpr int kLeverX = 59, kLeverY = 165, kLeverValue = 99;
constexpr int kVerdictX = 430, kVerdictY = 127;
constexpr int kVolumeKnobRestX = 387, kVolumeKnobY = 207;
constexpr int kVolumeDownValue = 2, kVolumeUpValue = 3;

// The high-score table: row 0 at the bottom, each row 20 pixels above the one before.
constexpr int kTableBottomY = 285, kTableRowStep = 20;
constexpr int kTableNameX = 30, kTableScoreX = 140, kTableLevelX = 235, kTableCoinsX = 320;

int Placeholder(int x = kPlaceholderXY, int y = kPlaceholderXY) {
  return HiddenView(ViewAdd(0, x, y));
}

template <typename Handles, typename Names>
void LoadImages(Handles& handles, const Names& names, std::size_t first = 0) {
  for (std::size_t i = 0; i < names.size(); ++i) handles[first + i] = ImageAdd(names[i]);
}

// Spaces, as many as the text will later hold.
std::string Blank(int width) { return std::string(static_cast<std::size_t>(width), ' '); }

}  // namespace

void CreatePlayObjects() {
  Objects& o = g_game.objects;
  RoundState& r = g_game.round;
  for (OrderSlot& slot : r.orderSlots) {
    slot.baseView = Placeholder();
    slot.creamView = Placeholder();
    slot.toppingView = Placeholder();
  }
  o.beltView = Placeholder();
  for (CakeSprite& cake : r.cakeSprites) {
    cake.baseView = Placeholder();
    cake.creamView = Placeholder();
    cake.toppingView = Placeholder();
  }
  // Cream and topping drops alternate in the drawing order.
  for (std::size_t i = 0; i < o.creamDropViews.size(); ++i) {
    o.creamDropViews[i] = Placeholder();
    o.toppingDropViews[i] = Placeholder();
  }
  o.lessImage = ImageAdd(a::kLessReleased);
  o.lessPressedImage = ImageAdd(a::kLessPressed);
  o.moreImage = ImageAdd(a::kMoreReleased);
  o.morePressedImage = ImageAdd(a::kMorePressed);
  o.lifeImage = ImageAdd(a::kLife);
  o.lifeLostImage = ImageAdd(a::kLifeLost);
  for (int i = 0; i < kLifeIcons; ++i) {
    o.lifeViews[static_cast<std::size_t>(i)] =
        HiddenView(ViewAdd(o.lifeImage, kLifeX + kLifeStep * i, kLifeY));
  }
  LoadImages(o.beltImages, a::kBeltFrames);
  LoadImages(o.speedImages, a::kLeverFrames);
  o.speedLeverView =
      HiddenView(ViewAddFileTouch(a::kLeverFrames[0], kLeverX, kLeverY, OnTouch, kLeverValue));
  o.badOneView = HiddenView(ViewAddFile(a::kBadOne, 0, 0));
  o.plugImage = ImageAdd(a::kPlug);
  o.plug2Image = ImageAdd(a::kPlugWide);
  o.bananaView = HiddenView(ViewAddFile(a::kBanana, 0, 0));
  o.plugView = HiddenView(ViewAdd(o.plugImage, 0, 0));
  o.bombView = HiddenView(ViewAddFile(a::kBomb, 0, 0));
  o.padlockView = HiddenView(ViewAddFile(a::kPadlock, 0, 0));
  o.verdictView = Placeholder(kVerdictX, kVerdictY);
}

void CreateMenuObjects() {
  Objects& o = g_game.objects;
  LoadImages(o.baseImages, a::kBaseImages, 1);
  LoadImages(o.creamImages, a::kCreamImages, 1);
  LoadImages(o.toppingImages, a::kToppingImages, 1);
  o.squashedImage = ImageAdd(a::kSquashedBase);
  o.blankImage = ImageAdd(a::kBlank);
  o.soundOnImage = ImageAdd(a::kSoundOnIcon);
  o.soundOffImage = ImageAdd(a::kSoundOffIcon);

  o.newButton = HiddenButton(a::kButtonNew, 250, 30, 0);
  o.highsButton = HiddenButton(a::kButtonHighs, 250, 100, 1);
  o.optionsButton = HiddenButton(a::kButtonOptions, 250, 170, 2);
  o.aboutButton = HiddenButton(a::kButtonAbout, 250, 240, 3);

  o.aboutView = HiddenView(ViewAddFile(a::kAbout, 0, kScreenHeight));
  o.optionsView = HiddenView(ViewAddFile(a::kOptions, 0, kScreenHeight));
  o.highScoresView = HiddenView(ViewAddFile(a::kHighScores, 0, kScreenHeight));

  o.pickImage = ImageAdd(a::kVolumeKnob);
  o.volumeKnobView = HiddenView(ViewAdd(o.pickImage, kVolumeKnobRestX, kVolumeKnobY));
  o.soundIconView = HiddenView(ViewAdd(o.soundOnImage, 0, 0));
  o.volumeDownView =
      HiddenView(ViewAddFileTouch(a::kLessReleased, 210, 200, OnTouch, kVolumeDownValue));
  o.volumeUpView =
      HiddenView(ViewAddFileTouch(a::kMoreReleased, 415, 200, OnTouch, kVolumeUpValue));

  o.livesDownButton = HiddenButton(a::kButtonLivesDown, 270, 255, 5);
  o.livesUpButton = HiddenButton(a::kButtonLivesUp, 380, 255, 6);

  // The dispenser grid: three dispensers of two by two, 50 pixels apart; values 10..21.
  constexpr int kGridFirstValue = 10, kGridLeft = 82, kGridTop = 33, kGridStep = 50;
  constexpr int kDispenserStep = 120;
  for (int i = 0; i < 12; ++i) {
    const int dispenser = i / 4, cell = i % 4;
    const int x = kGridLeft + kDispenserStep * dispenser + kGridStep * (cell % 2);
    const int y = kGridTop + kGridStep * (cell / 2);
    o.gridButtons[static_cast<std::size_t>(i)] =
        HiddenButton(a::kGridButtons[static_cast<std::size_t>(i)], x, y, kGridFirstValue + i);
  }

  o.pauseButton = HiddenButton(a::kButtonPause, 74, 297, 22);
  o.roundMenuButton = HiddenButton(a::kButtonRoundMenu, 103, 297, 23);
  o.soundButton = HiddenButton(a::kButtonSound, 260, 138, 29);
}

void LoadCreamAnimations() {
  Objects& o = g_game.objects;
  for (int n = 1; n <= a::kCreamSplatFrames; ++n) {
    for (int kind = 1; kind <= 4; ++kind) {
      o.creamSplatImages[static_cast<std::size_t>(kind)][static_cast<std::size_t>(n)] =
          ImageAdd(a::CreamSplatFrame(kind, n).c_str());
    }
  }
  o.okImage = ImageAdd(a::kVerdictOk);
  o.failImage = ImageAdd(a::kVerdictFail);
}

void CreateScoreTexts() {
  Objects& o = g_game.objects;
  for (std::size_t r = 0; r < kHighScoreRows; ++r) {
    const int y = kTableBottomY - kTableRowStep * static_cast<int>(r);
    o.tableNameTexts[r] = TextAdd(kTableNameX, y, Blank(14).c_str(), o.fontTimes12);
    o.tableScoreTexts[r] = TextAdd(kTableScoreX, y, Blank(13).c_str(), o.fontTimes12);
    o.tableLevelTexts[r] = TextAdd(kTableLevelX, y, Blank(10).c_str(), o.fontTimes12);
    o.tableCoinsTexts[r] = TextAdd(kTableCoinsX, y, Blank(10).c_str(), o.fontTimes12);
  }
  o.timeText = TextAdd(350, 297, Blank(5).c_str(), o.fontBlack14);
  o.scoreText = TextAdd(413, 297, Blank(7).c_str(), o.fontBlack14);
}

}  // namespace cakeline
