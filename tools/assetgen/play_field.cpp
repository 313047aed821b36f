// The play field's pictures: background, belt, lever, dispensers, hazards and small icons.
#include <cmath>
#include <string>

#include "button_style.h"
#include "game/asset_names.h"
#include "hazards.h"
#include "ingredients.h"
#include "layout.h"
#include "palette.h"
#include "pictures.h"
#include "scenery.h"

namespace assetgen {

namespace {

namespace names = cakeline::assets;
using namespace layout;

constexpr double kPi = 3.14159265358979323846;

// ---- The background of a round.

constexpr int kHousingPad = 6;  // housing margin around a dispenser's button grid
constexpr int kHousingTop = 18;
constexpr int kColumnX = 6;
constexpr int kColumnY = 26;
constexpr int kColumnW = 46;
constexpr int kColumnH = 262;
constexpr int kLevelBadgeX = 428;
constexpr int kLevelBadgeY = 28;
constexpr int kLevelBadgeW = 48;
constexpr int kLevelBadgeH = 58;

void OrderColumn(cairo_t* cr) {
  DrawPanel(cr, kColumnX, kColumnY, kColumnW, kColumnH, palette::kPanel, 10);
  TextStyle label;
  label.size = 8;
  label.fill = palette::kChocolate;
  DrawText(cr, "ORDERS", kColumnX + kColumnW / 2.0, kColumnY + 11, label);
  // The front order gets a bright frame: it is the one the next cake must match.
  RoundedRectPath(cr, kOrderSlot0X - 4, kOrderSlot0Y - 2, 36, 40, 6);
  FillAndOutline(cr, Rgb(0xFFF0A8), palette::kOrange, 2);
  // One pale frame is drawn for each entry of kOrderSlotY, so a slot added in the layout gets its
  // frame here without further change. The fill is partly transparent and lets the panel colour
  // through.
  for (int y : kOrderSlotY) {
    RoundedRectPath(cr, kOrderSlotX - 3, y + 1, 32, 33, 5);
    FillAndOutline(cr, Rgb(0xFFFFFF, 0.7), palette::kPanelEdge, 1.2);
  }
}

// Draws dispenser d, which must be 0 to 2 because it indexes the local tables and kGridLeft
// unchecked. Dispenser 0 takes its nozzle position and width from the base constants; 1 and 2
// share the top width and read kDispenserTopX[d - 1], so 1 uses entry 0 and 2 uses entry 1.
void Housing(cairo_t* cr, int d) {
  const std::string labels[3] = {"BASES", "CREAMS", "TOPPINGS"};
  const Color colours[3] = {palette::kYellow, palette::kPink, palette::kMint};
  const double x = kGridLeft[d] - kHousingPad;
  const double w = 2 * kGridCell + 2 * kHousingPad;
  const double bottom = kGridTop + 2 * kGridCell + 4;
  // Funnel from the housing down to the nozzle.
  const double nozzle = d == 0 ? kDispenserBaseX + kDispenserBaseW / 2.0
                               : kDispenserTopX[d - 1] + kDispenserTopW / 2.0;
  const double half = d == 0 ? kDispenserBaseW / 2.0 : kDispenserTopW / 2.0;
  // The funnel starts 2 above the housing's lower edge and is painted before the panel, which then
  // hides the joint. Its lower end reaches 2 below kDispenserY, so it overlaps the top of a nozzle
  // picture placed there.
  cairo_move_to(cr, x + 14, bottom - 2);
  cairo_line_to(cr, x + w - 14, bottom - 2);
  cairo_line_to(cr, nozzle + half, kDispenserY + 2);
  cairo_line_to(cr, nozzle - half, kDispenserY + 2);
  cairo_close_path(cr);
  // The closing true keeps the path after filling, so the stroke below can outline the same shape.
  // Without it the path would be used up and the funnel would have no border.
  FillVertical(cr, bottom, kDispenserY, palette::kSteel, palette::kSteelDark, true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  DrawPanel(cr, x, kHousingTop, w, bottom - kHousingTop, Lighter(colours[d], 0.55), 10);
  RoundedRectPath(cr, x + 3, kHousingTop + 2, w - 6, 12, 6);
  SetColor(cr, colours[d]);
  cairo_fill(cr);
  TextStyle label;
  label.size = 9;
  label.outline_width = 1.5;
  DrawText(cr, labels[d], x + w / 2, kHousingTop + 11, label);
}

void LevelBadge(cairo_t* cr) {
  DrawPanel(cr, kLevelBadgeX, kLevelBadgeY, kLevelBadgeW, kLevelBadgeH, palette::kPurple, 10);
  TextStyle label;
  label.size = 10;
  label.outline_width = 1.2;
  DrawText(cr, "LEVEL", kLevelBadgeX + kLevelBadgeW / 2.0, kLevelBadgeY + 14, label);
  // This dark recess is 40 wide and 24 high and follows kLevelTextY, while the badge itself is
  // fixed at y 28 to 86. The recess therefore stays inside the badge only while kLevelTextY is
  // between 30 and 64.
  RoundedRectPath(cr, kLevelBadgeX + 4, kLevelTextY - 2, kLevelBadgeW - 8, 24, 6);
  SetColor(cr, Darker(palette::kPurple, 0.35));
  cairo_fill(cr);
}

void CheckSign(cairo_t* cr) {
  // The sign reaches 5 past the verdict icon on the left and right, 16 above it for the word and 6
  // below it: the height of kVerdictSize + 22 is measured from 16 above the icon.
  const double x = kVerdictX - 5, y = kVerdictY - 16;
  DrawPanel(cr, x, y, kVerdictSize + 10, kVerdictSize + 22, palette::kPanel, 8);
  TextStyle label;
  label.size = 9;
  label.fill = palette::kChocolate;
  DrawText(cr, "CHECK", x + (kVerdictSize + 10) / 2.0, y + 12, label);
  // The disc shares its centre with the verdict icon, but its radius is a fixed 19 and does not
  // grow with kVerdictSize.
  EllipsePath(cr, kVerdictX + kVerdictSize / 2.0, kVerdictY + kVerdictSize / 2.0, 19, 19);
  FillAndOutline(cr, Rgb(0xF3E6D6), palette::kPanelEdge, 1.5);
}

void LeverLabel(cairo_t* cr) {
  TextStyle label;
  label.size = 8;
  label.fill = palette::kChocolate;
  DrawText(cr, "SPEED", kLeverX + kLeverW / 2.0, kLeverY - 4, label);
}

void BottomBar(cairo_t* cr) {
  constexpr double kPillY = kBarTextY - 3;
  constexpr double kPillH = 24;
  constexpr double kClockR = 8;
  // The bar runs 10 past the left and right edges and 20 past the bottom. Its rounded corners and
  // its other three borders fall outside the canvas, which leaves a straight outlined top edge.
  RoundedRectPath(cr, -10, kBottomBarY, kScreenW + 20, kScreenH - kBottomBarY + 20, 10);
  FillAndOutline(cr, palette::kChocolate, kInk, 2);
  TextStyle logo;
  logo.size = 11;
  logo.fill = palette::kYellow;
  logo.align = Align::kLeft;
  DrawText(cr, "CAKE", 8, 303, logo);
  DrawText(cr, "LINE", 8, 316, logo);
  // The white coin figure is written on the dark bar right of this coin.
  CoinGlyph(cr, kCoinsTextX - 14, kCoinsTextY + 10, 10);
  // Recess behind the life icons.
  RoundedRectPath(cr, kLivesX - 4, kPillY, 5 * kLifeStep + 6, kPillH, 8);
  SetColor(cr, Darker(palette::kChocolate, 0.35));
  cairo_fill(cr);
  // Light pills for the black time and score figures, a clock face before the time.
  const double time_left = kTimeTextX - 2 * kClockR - 8;
  // The time pill starts 24 left of the time text: the clock face spans 19 to 3 left of the text,
  // and 5 more are left as margin. It ends at kScoreTextX - 7, and the score pill starts at
  // kScoreTextX - 5, so a gap of 2 separates them. The score pill ends 3 short of the screen edge.
  RoundedRectPath(cr, time_left, kPillY, kScoreTextX - 7 - time_left, kPillH, 10);
  FillAndOutline(cr, palette::kPanel, palette::kOrange, 2);
  RoundedRectPath(cr, kScoreTextX - 5, kPillY, kScreenW - kScoreTextX + 2, kPillH, 10);
  FillAndOutline(cr, palette::kPanel, palette::kOrange, 2);
  const double cx = kTimeTextX - kClockR - 3, cy = kPillY + kPillH / 2;
  EllipsePath(cr, cx, cy, kClockR, kClockR);
  FillAndOutline(cr, kWhite, kInk, 1.5);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - 5);
  // Moving back to the centre starts a second line, so one stroke draws both hands without joining
  // their tips.
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + 4, cy + 1);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void GameBackground(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  // The order is back to front. The wall covers the whole canvas and must come first; the bottom
  // bar comes last because it hides the feet of the belt legs.
  FactoryWall(cr);
  Bunting(cr, 0, 4, kScreenW);
  OrderColumn(cr);
  for (int d = 0; d < 3; ++d) Housing(cr, d);
  LevelBadge(cr);
  CheckSign(cr);
  LeverLabel(cr);
  // Legs and shadow under the belt.
  for (double x : {100.0, 250.0, 400.0}) {
    // Each leg starts 6 above the belt's lower edge and ends at kBottomBarY + 2, so it runs
    // slightly under the bar and no gap shows at either end.
    cairo_rectangle(cr, x, kBeltY + kBeltH - 6, 10, kBottomBarY - kBeltY - kBeltH + 8);
    FillAndOutline(cr, palette::kSteelDark, kInk, 1.5);
  }
  BottomBar(cr);
  // Add takes the canvas over, and cr belongs to that canvas, so all drawing must be finished
  // before this call.
  set.Add(names::kGameImage, std::move(canvas));
}

// ---- The belt: a rubber band with ridges over rollers, moving right frame by frame.

constexpr double kRidgeSpacing = 18;
constexpr int kCycleFrames = 9;   // the game cycles through nine belt frames
constexpr double kRollerR = 8.6;  // one ridge spacing turns a three-spoke roller a third

void BeltFrame(cairo_t* cr, int frame) {
  // Each frame moves the ridges by 18 / 9 = 2 pixels. Frame 8 stands at 16, and the next step
  // would be 18, a full spacing that looks the same as frame 0, so the cycle closes without a
  // jump.
  const double shift = frame * kRidgeSpacing / kCycleFrames;
  // Frame body.
  RoundedRectPath(cr, 1, 8, kBeltW - 2, 28, 12);
  FillVertical(cr, 8, 36, palette::kSteel, palette::kSteelDark, true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Rollers along the body.
  for (double cx = 16; cx < kBeltW - 8; cx += 37) {
    EllipsePath(cr, cx, 23, kRollerR, kRollerR);
    FillAndOutline(cr, Rgb(0xDDE5EE), kInk, 1.5);
    // Distance divided by radius gives the angle in radians, so the rollers turn as fast as the
    // band moves. A full spacing gives 18 / 8.6 = 2.09, a third of a turn, which puts each spoke
    // where its neighbour was. Changing the spacing or the radius alone would make the rollers
    // jump when the cycle restarts.
    const double angle = shift / kRollerR;
    for (int s = 0; s < 3; ++s) {
      const double a = angle + s * 2 * kPi / 3;
      cairo_move_to(cr, cx, 23);
      cairo_line_to(cr, cx + kRollerR * 0.8 * std::cos(a), 23 + kRollerR * 0.8 * std::sin(a));
    }
    SetColor(cr, palette::kSteelDark);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  // The rubber top the cakes ride on.
  RoundedRectPath(cr, 1, 0, kBeltW - 2, 11, 5);
  FillAndOutline(cr, Rgb(0x4B4F5C), kInk, 2);
  // The clip keeps the ridges inside the rubber top. It must be undone by the restore below, or
  // the candy stripe further down would be cut away.
  cairo_save(cr);
  RoundedRectPath(cr, 2, 1, kBeltW - 4, 9, 4);
  cairo_clip(cr);
  SetColor(cr, Rgb(0x6E7484));
  // Starting one spacing left of the edge lets a ridge slide into view. In frame 8 the first ridge
  // covers -2 to 4; starting at the shift itself would leave that place empty until the cycle
  // restarts.
  for (double x = -kRidgeSpacing + shift; x < kBeltW; x += kRidgeSpacing) {
    cairo_rectangle(cr, x, 2, 6, 7);
  }
  cairo_fill(cr);
  cairo_restore(cr);
  // Candy stripe on the side panel.
  SetColor(cr, Color{1, 0.45, 0.65, 0.9});
  cairo_rectangle(cr, 4, 36, kBeltW - 8, 4);
  cairo_fill(cr);
}

void BeltPictures(PictureSet& set) {
  for (int f = 0; f < kBeltFrames; ++f) {
    Canvas canvas(kBeltW, kBeltH);
    // Frames past the ninth repeat the cycle, so frame 9 is drawn exactly like frame 0.
    BeltFrame(canvas.cr(), f % kCycleFrames);
    // The bare kBeltFrames is the number of frames, while names::kBeltFrames is the list of file
    // names, which needs at least that many entries.
    set.Add(names::kBeltFrames[static_cast<std::size_t>(f)], std::move(canvas));
  }
}

// ---- Dispenser nozzles, drawn over the falling pieces.

void Nozzle(PictureSet& set, const char* name, int w, const Color& band) {
  Canvas canvas(w, kDispenserH);
  cairo_t* cr = canvas.cr();
  // The body narrows by 3 on each side towards the bottom and stops 8 above the canvas edge,
  // leaving room for the lip.
  cairo_move_to(cr, 1, 0);
  cairo_line_to(cr, w - 1, 0);
  cairo_line_to(cr, w - 4, kDispenserH - 8);
  cairo_line_to(cr, 4, kDispenserH - 8);
  cairo_close_path(cr);
  FillVertical(cr, 0, kDispenserH, Lighter(palette::kSteel, 0.3), palette::kSteelDark, true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_rectangle(cr, 2, 6, w - 4, 5);
  SetColor(cr, band);
  cairo_fill(cr);
  // The lip starts 2 above the end of the body and is painted later, so it covers the body's lower
  // outline.
  RoundedRectPath(cr, 2, kDispenserH - 10, w - 4, 9, 3);
  FillAndOutline(cr, palette::kSteelDark, kInk, 2);
  set.Add(name, std::move(canvas));
}

// ---- Icons.

void Verdicts(PictureSet& set) {
  const double c = kVerdictSize / 2.0;
  Canvas ok(kVerdictSize, kVerdictSize);
  EllipsePath(ok.cr(), c, c, c - 2, c - 2);
  FillAndOutline(ok.cr(), palette::kGreen, kInk, 2.5);
  // The tick uses fixed pixel positions, unlike the disc, which follows kVerdictSize. A change of
  // that size means new points here.
  cairo_move_to(ok.cr(), 12, 24);
  cairo_line_to(ok.cr(), 20, 32);
  cairo_line_to(ok.cr(), 34, 14);
  SetColor(ok.cr(), kInk);
  cairo_set_line_width(ok.cr(), 8);
  // The same path is stroked twice: dark at 8, then white at 4.5, which leaves a dark border of
  // 1.75 on each side. The first stroke has to preserve the path for the second.
  cairo_stroke_preserve(ok.cr());
  SetColor(ok.cr(), kWhite);
  cairo_set_line_width(ok.cr(), 4.5);
  cairo_stroke(ok.cr());
  Gloss(ok.cr(), 16, 12, 8, 4, 0.5);
  set.Add(names::kVerdictOk, std::move(ok));

  Canvas fail(kVerdictSize, kVerdictSize);
  EllipsePath(fail.cr(), c, c, c - 2, c - 2);
  FillAndOutline(fail.cr(), palette::kRed, kInk, 2.5);
  // The two passes give the falling and the rising diagonal. Both go into one path before any
  // stroke; stroked one by one, the dark edge of the second would cut through the white of the
  // first.
  for (double s : {1.0, -1.0}) {
    cairo_move_to(fail.cr(), c - 9, c - 9 * s);
    cairo_line_to(fail.cr(), c + 9, c + 9 * s);
  }
  SetColor(fail.cr(), kInk);
  cairo_set_line_width(fail.cr(), 8);
  cairo_stroke_preserve(fail.cr());
  SetColor(fail.cr(), kWhite);
  cairo_set_line_width(fail.cr(), 4.5);
  cairo_stroke(fail.cr());
  Gloss(fail.cr(), 16, 12, 8, 4, 0.5);
  set.Add(names::kVerdictFail, std::move(fail));
}

// The heart, crack and highlight scale with the size, but the line widths do not, so small icons
// look bolder. A cracked heart gets a white zigzag in place of the highlight.
void HeartIcon(PictureSet& set, const char* name, int size, const Color& fill, bool cracked) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  HeartPath(cr, size / 2.0, size / 2.0 + 0.5, size * 0.86);
  FillAndOutline(cr, fill, kInk, 1.6);
  if (cracked) {
    cairo_move_to(cr, size * 0.5, size * 0.25);
    cairo_line_to(cr, size * 0.42, size * 0.45);
    cairo_line_to(cr, size * 0.56, size * 0.58);
    cairo_line_to(cr, size * 0.48, size * 0.85);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  } else {
    Gloss(cr, size * 0.33, size * 0.33, size * 0.14, size * 0.1, 0.8);
  }
  set.Add(name, std::move(canvas));
}

void CoinIcon(PictureSet& set) {
  Canvas canvas(kCoinIcon, kCoinIcon);
  // The radius stops 2 short of the canvas edge so that the outer half of the coin's outline is
  // not cut off.
  CoinGlyph(canvas.cr(), kCoinIcon / 2.0, kCoinIcon / 2.0, kCoinIcon / 2.0 - 2);
  set.Add(names::kCoin, std::move(canvas));
}

// Arrow frames: a green arrow bouncing down towards the front order.
void ArrowPictures(PictureSet& set) {
  for (int f = 0; f < kArrowFrames; ++f) {
    Canvas canvas(kArrowW, kArrowH);
    cairo_t* cr = canvas.cr();
    // The absolute sine gives one bounce in nine frames: 0 at frame 0, about 5.9 at frames 4 and
    // 5, and 0 again at frame 9. A looping animation therefore joins up when kArrowFrames is a
    // multiple of nine. The tip gets as low as about 37.9, so kArrowH must leave room for that and
    // the outline.
    const double bounce = 6 * std::fabs(std::sin(f * kPi / 9));
    const double cx = kArrowW / 2.0;
    const double top = 2 + bounce;
    cairo_move_to(cr, cx - 6, top);
    cairo_line_to(cr, cx + 6, top);
    cairo_line_to(cr, cx + 6, top + 15);
    cairo_line_to(cr, cx + 12, top + 15);
    cairo_line_to(cr, cx, top + 30);
    cairo_line_to(cr, cx - 12, top + 15);
    cairo_line_to(cr, cx - 6, top + 15);
    cairo_close_path(cr);
    FillVertical(cr, top, top + 30, Lighter(palette::kGreen, 0.3), Darker(palette::kGreen, 0.1),
                 true);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    set.Add(names::kArrowFrames[static_cast<std::size_t>(f)], std::move(canvas));
  }
}

void CountCover(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  // A roller shutter of candy-coloured slats.
  constexpr int kSlat = 20;
  // Integer division numbers the slats, and even ones are pink: y 0 gives slat 0, pink, and y 20
  // gives slat 1, pale. If the screen height is no multiple of 20, the last slat simply runs off
  // the canvas.
  for (int y = 0; y < kScreenH; y += kSlat) {
    cairo_rectangle(cr, 0, y, kScreenW, kSlat);
    const bool pink = (y / kSlat) % 2 == 0;
    FillVertical(cr, y, y + kSlat, pink ? Rgb(0xFFB3CF) : Rgb(0xFFE3EC),
                 pink ? Rgb(0xF58BB3) : Rgb(0xF9C9DA));
    // The dark seam lies on the lowest 2 pixels of the slat, so it has to be painted after the
    // slat's own fill.
    cairo_rectangle(cr, 0, y + kSlat - 2, kScreenW, 2);
    SetColor(cr, Color{0.4, 0.15, 0.1, 0.35});
    cairo_fill(cr);
  }
  DrawLogo(cr, kScreenW / 2.0, 130, 1.0);
  TextStyle hint;
  hint.size = 20;
  hint.outline_width = 2.5;
  DrawText(cr, "Get ready to bake!", kScreenW / 2.0, 215, hint);
  cairo_rectangle(cr, 0, kScreenH - 12, kScreenW, 12);
  SetColor(cr, palette::kChocolate);
  cairo_fill(cr);
  set.Add(names::kCountImage, std::move(canvas));
}

}  // namespace

// The pictures do not depend on each other, so the order here sets only the order in which they
// are written and listed. A failed write throws out of this function: files already written stay,
// and the rest are not made.
void MakePlayFieldPictures(PictureSet& set) {
  GameBackground(set);
  CountCover(set);
  BeltPictures(set);
  for (int speed = 0; speed < 3; ++speed) {
    set.Add(names::kLeverFrames[static_cast<std::size_t>(speed)], MakeLeverPicture(speed));
  }
  // The nozzles use the same width constants as the funnels in Housing, so both change together.
  // The cream and topping funnels share one width, and a single top picture fits both.
  Nozzle(set, names::kDispenserBase, kDispenserBaseW, palette::kYellow);
  Nozzle(set, names::kDispenserTop, kDispenserTopW, palette::kRed);
  set.Add(names::kBadOne, MakeBadOnePicture());
  set.Add(names::kBanana, MakeBananaPicture());
  set.Add(names::kBomb, MakeBombPicture());
  set.Add(names::kPlug, MakeCorkPicture(kPlugW));
  set.Add(names::kPlugWide, MakeCorkPicture(kPlugWideW));
  set.Add(names::kPadlock, MakePadlockPicture());
  set.Add(names::kExplosion, MakeExplosionPicture());
  Verdicts(set);
  HeartIcon(set, names::kLife, kLifeIcon, palette::kRed, false);
  HeartIcon(set, names::kLifeLost, kLifeIcon, Rgb(0x8A7A80), false);
  HeartIcon(set, names::kLifeLoss, kLifeLossIcon, Rgb(0xB0283A), true);
  CoinIcon(set);
  ArrowPictures(set);
}

}  // namespace assetgen
