// The groups of objects AppStart makes in the middle of its run: the play field, the menus'
// pictures and controls, the cream splats and the high-score table's texts.
#include <string>

#include "asset_names.h"
#include "game.h"
#include "layout.h"
#include "tessaril.h"

namespace cakeline {
namespace {

namespace a = assets;

// Views whose picture is set before they are first shown wait here, hidden.
constexpr int kPlaceholderXY = -200;

// The high-score table: row 0 at the bottom, each row a step above the one before.
constexpr int kTableBottomY =
    layout::kTableTopRowY + layout::kTableRowStep * (layout::kTableRows - 1);

// A caller that passes no position must place the view as well as give it a picture. The verdict
// view passes its real spot, because StartRound shows it without moving it.
int Placeholder(int x = kPlaceholderXY, int y = kPlaceholderXY) {
  return HiddenView(ViewAdd(0, x, y));
}

// Writes the handle of names[i] to handles[first + i], so the array needs first + names.size()
// entries. With first = 1, entry 0 is left untouched: ingredient kinds count from 1, and 0 means
// no ingredient.
template <typename Handles, typename Names>
void LoadImages(Handles& handles, const Names& names, std::size_t first = 0) {
  for (std::size_t i = 0; i < names.size(); ++i) handles[first + i] = ImageAdd(names[i]);
}

// A main-menu button in its row of the menu's column.
int MenuButton(const char* prefix, int row, ButtonId id) {
  return HiddenButton(prefix, layout::kMenuButtonX, layout::kMenuButtonY[row], id);
}

// Spaces, as many as the text will later hold.
std::string Blank(int width) { return std::string(static_cast<std::size_t>(width), ' '); }

}  // namespace

// Pictures that several views share are loaded before the first view that uses them, such as
// lifeImage before the life icons and plugImage before plugView. The order of creation also sets
// the drawing order, so moving a call can change which view covers which.
void CreatePlayObjects() {
  Objects& o = g_game.objects;
  RoundState& r = g_game.round;
  for (OrderSlot& slot : r.orderSlots) {
    slot.baseView = Placeholder();
    slot.creamView = Placeholder();
    slot.toppingView = Placeholder();
  }
  o.beltView = Placeholder();
  for (Cake& cake : r.cakes) {
    // Pointers let the loop store each new handle in the cake's own layer. The views last as long
    // as the slot: RemoveCake only hides them, and NewCake dresses them again for the next cake.
    for (CakeLayer* layer : {&cake.base, &cake.cream, &cake.topping}) layer->view = Placeholder();
  }
  // Cream and topping drops alternate in the drawing order.
  for (std::size_t i = 0; i < o.creamDropViews.size(); ++i) {
    // One index fills both arrays, so toppingDropViews must be at least as long as creamDropViews.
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
        HiddenView(ViewAdd(o.lifeImage, layout::kLivesX + layout::kLifeStep * i, layout::kLivesY));
  }
  // Both lists start at entry 0, because beltFrame and beltSpeed index them directly.
  LoadImages(o.beltImages, a::kBeltFrames);
  LoadImages(o.speedImages, a::kLeverFrames);
  o.speedLeverView =
      HiddenTouchView(a::kLeverFrames[0], layout::kLeverX, layout::kLeverY, TouchId::SpeedLever);
  o.badOneView = HiddenView(ViewAddFile(a::kBadOne, 0, 0));
  o.plugImage = ImageAdd(a::kPlug);
  o.plug2Image = ImageAdd(a::kPlugWide);
  o.bananaView = HiddenView(ViewAddFile(a::kBanana, 0, 0));
  // Blocking depends on this view's x even while it is hidden. The starting 0 matches none of the
  // dispenser positions 102, 241 and 360, so a plug that has not been placed blocks nothing.
  o.plugView = HiddenView(ViewAdd(o.plugImage, 0, 0));
  o.bombView = HiddenView(ViewAddFile(a::kBomb, 0, 0));
  o.padlockView = HiddenView(ViewAddFile(a::kPadlock, 0, 0));
  o.verdictView = Placeholder(layout::kVerdictX, layout::kVerdictY);
}

void CreateMenuObjects() {
  Objects& o = g_game.objects;
  // These three tables are indexed by kind, as in NewCake and the two drop updates, hence the
  // start at 1.
  LoadImages(o.baseImages, a::kBaseImages, 1);
  LoadImages(o.creamImages, a::kCreamImages, 1);
  LoadImages(o.toppingImages, a::kToppingImages, 1);
  o.squashedImage = ImageAdd(a::kSquashedBase);
  // Stands in for "no picture" on a view that stays in use: NewCake puts it on the cream and
  // topping layers, and the verdict view gets it once a verdict is over.
  o.blankImage = ImageAdd(a::kBlank);
  o.soundOnImage = ImageAdd(a::kSoundOnIcon);
  o.soundOffImage = ImageAdd(a::kSoundOffIcon);

  o.newButton = MenuButton(a::kButtonNew, 0, ButtonId::NewGame);
  o.highsButton = MenuButton(a::kButtonHighs, 1, ButtonId::HighScores);
  o.optionsButton = MenuButton(a::kButtonOptions, 2, ButtonId::Options);
  o.aboutButton = MenuButton(a::kButtonAbout, 3, ButtonId::About);

  // The three panels wait with their top edge at y = kScreenHeight, just below the visible area.
  o.aboutView = HiddenView(ViewAddFile(a::kAbout, 0, kScreenHeight));
  o.optionsView = HiddenView(ViewAddFile(a::kOptions, 0, kScreenHeight));
  o.highScoresView = HiddenView(ViewAddFile(a::kHighScores, 0, kScreenHeight));

  o.pickImage = ImageAdd(a::kVolumeKnob);
  // The knob starts at kKnobMaxX, the far end of its travel.
  o.volumeKnobView = HiddenView(ViewAdd(o.pickImage, layout::kKnobMaxX, layout::kKnobY));
  o.soundIconView = HiddenView(ViewAdd(o.soundOnImage, 0, 0));
  o.volumeDownView = HiddenTouchView(a::kLessReleased, layout::kVolumeDownX, layout::kVolumeY,
                                     TouchId::VolumeDown);
  o.volumeUpView =
      HiddenTouchView(a::kMoreReleased, layout::kVolumeUpX, layout::kVolumeY, TouchId::VolumeUp);

  o.livesDownButton = HiddenButton(a::kButtonLivesDown, layout::kLivesDownX, layout::kLivesButtonY,
                                   ButtonId::FewerLives);
  o.livesUpButton = HiddenButton(a::kButtonLivesUp, layout::kLivesUpX, layout::kLivesButtonY,
                                 ButtonId::MoreLives);

  // The dispenser grid: three dispensers of two by two cells.
  for (int i = 0; i < kDispenserButtons; ++i) {
    // The quotient picks the dispenser and the remainder the cell, row by row. Button 6 gives
    // dispenser 1 and cell 2, so the left column of the second row. DispenserButton splits its
    // index the same way, getting cream kind 3 from 6, so both must change together.
    const int dispenser = i / kKindsPerDispenser, cell = i % kKindsPerDispenser;
    const int x = layout::kGridLeft[dispenser] + layout::kGridCell * (cell % 2);
    const int y = layout::kGridTop + layout::kGridCell * (cell / 2);
    o.gridButtons[static_cast<std::size_t>(i)] =
        HiddenButton(a::kGridButtons[static_cast<std::size_t>(i)], x, y, DispenserButtonId(i));
  }

  o.pauseButton =
      HiddenButton(a::kButtonPause, layout::kPauseButtonX, layout::kBarButtonY, ButtonId::Pause);
  o.roundMenuButton = HiddenButton(a::kButtonRoundMenu, layout::kRoundMenuButtonX,
                                   layout::kBarButtonY, ButtonId::RoundMenu);
  o.soundButton =
      HiddenButton(a::kButtonSound, layout::kSoundButtonX, layout::kSoundButtonY, ButtonId::Sound);
}

void LoadCreamAnimations() {
  Objects& o = g_game.objects;
  // Frames and kinds both count from 1, leaving row 0 and column 0 unset. UpdateCreamDrop shows
  // frames 1 to 11, so kCreamSplatFrames must not fall below 11.
  for (int n = 1; n <= a::kCreamSplatFrames; ++n) {
    for (int kind = 1; kind <= 4; ++kind) {
      // The name is a temporary string that lives only until this statement ends, so its pointer
      // must not be kept for later use.
      o.creamSplatImages[static_cast<std::size_t>(kind)][static_cast<std::size_t>(n)] =
          ImageAdd(a::CreamSplatFrame(kind, n).c_str());
    }
  }
  o.okImage = ImageAdd(a::kVerdictOk);
  o.failImage = ImageAdd(a::kVerdictFail);
}

// Needs fontTimes12 and fontBlack14 to be set already, since each text takes its font when it is
// made.
void CreateScoreTexts() {
  Objects& o = g_game.objects;
  for (std::size_t r = 0; r < kHighScoreRows; ++r) {
    // Row kTableRows - 1 lands exactly on kTableTopRowY. If kHighScoreRows were larger than
    // kTableRows, the extra rows would climb above the table's top line.
    const int y = kTableBottomY - layout::kTableRowStep * static_cast<int>(r);
    o.tableNameTexts[r] = TextAdd(layout::kTableNameX, y, Blank(14).c_str(), o.fontTimes12);
    o.tableScoreTexts[r] = TextAdd(layout::kTableScoreX, y, Blank(13).c_str(), o.fontTimes12);
    o.tableLevelTexts[r] = TextAdd(layout::kTableLevelX, y, Blank(10).c_str(), o.fontTimes12);
    o.tableCoinsTexts[r] = TextAdd(layout::kTableCoinsX, y, Blank(10).c_str(), o.fontTimes12);
  }
  // PlayStep fills these with "%3d" and "%6d", so 5 and 7 spaces leave some room. A seven-digit
  // score still fits its text exactly.
  o.timeText = TextAdd(layout::kTimeTextX, layout::kBarTextY, Blank(5).c_str(), o.fontBlack14);
  o.scoreText = TextAdd(layout::kScoreTextX, layout::kBarTextY, Blank(7).c_str(), o.fontBlack14);
}

}  // namespace cakeline
