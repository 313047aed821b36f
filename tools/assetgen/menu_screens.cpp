// Menu pictures: backdrop, clouds and title, the options, about, high-score and ready panels,
// and the three help pages.
#include <cmath>
#include <string>
#include <vector>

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

// ---- Main menu backdrop.

void FactoryBuilding(cairo_t* cr) {
  // A little cake factory on the hill, left of the menu buttons.
  // Chimney shaped like a candle, behind the roof.
  cairo_rectangle(cr, 172, 196, 14, 30);
  // The chimney is painted before the roof so that the roof covers its foot, which ends at y 226
  // while the roof's edge at x 172 is already at about y 222.
  FillAndOutline(cr, Rgb(0xFFF4A8), kInk, 2);
  EllipsePath(cr, 179, 189, 5, 7);
  FillAndOutline(cr, palette::kOrange, kInk, 1.5);
  // The wall spans x 50 to 210 and starts at y 236. The roof painted next reaches from 44 to 216
  // and down to 240, so it overhangs by 6 on each side and hides the wall's top edge.
  DrawPanel(cr, 50, 236, 160, 70, Rgb(0xFFC2D8), 8);
  cairo_move_to(cr, 44, 240);
  cairo_line_to(cr, 130, 204);
  cairo_line_to(cr, 216, 240);
  cairo_close_path(cr);
  FillAndOutline(cr, palette::kChocolate, kInk, 2.5);
  // Windows start at x 64, 112 and 160, and the last one ends at 190, inside the wall.
  for (int i = 0; i < 3; ++i) {
    RoundedRectPath(cr, 64 + i * 48, 250, 30, 22, 5);
    FillAndOutline(cr, Rgb(0xBFE8FF), kInk, 2);
  }
  // The door ends at y 306, exactly the bottom of the wall (236 + 70), and starts 4 below the
  // windows.
  RoundedRectPath(cr, 114, 276, 32, 30, 6);
  FillAndOutline(cr, palette::kMint, kInk, 2);
}

// The sky goes first because the factory stands on it. Drawing must be finished before Add, since
// the canvas is moved away there and cr belongs to it; the other pictures here follow the same
// order.
void MenuBackground(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  SkyBackdrop(cr);
  FactoryBuilding(cr);
  set.Add(names::kMenuImage, std::move(canvas));
}

// Two tiles of clouds and falling sprinkles that scroll down one after the other.
void CloudTile(PictureSet& set, const char* name, int tile) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  // The first index is the tile, so tile must be 0 or 1. Both tiles hold three clouds at different
  // places, which keeps the pair from looking like one repeated picture.
  const double spots[2][3][3] = {{{80, 70, 0.9}, {300, 200, 0.7}, {200, 290, 0.6}},
                                 {{360, 60, 0.8}, {120, 180, 1.0}, {420, 260, 0.6}}};
  for (const auto& s : spots[tile]) Cloud(cr, s[0], s[1], s[2], 0.85);
  const Color sprinkles[4] = {palette::kPink, palette::kYellow, palette::kMint, palette::kPurple};
  for (int i = 0; i < 22; ++i) {
    // The scatter is plain arithmetic, not random, so each run gives the same picture, and fmod
    // wraps positions back onto the canvas. In tile 0 the first sprinkle lies at (37, 11) and the
    // second at (134.3, 72.7); tile 1 shifts the start by (53, 29).
    const double x = std::fmod(37.0 + i * 97.3 + tile * 53.0, kScreenW);
    const double y = std::fmod(11.0 + i * 61.7 + tile * 29.0, kScreenH);
    // Save and restore keep each sprinkle's move and turn from adding to the next one's. The shape
    // is centred on the origin, from -5 to 5 and -1.8 to 1.8, so it turns about its own middle.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, i * 0.7);
    RoundedRectPath(cr, -5, -1.8, 10, 3.6, 1.8);
    FillAndOutline(cr, sprinkles[i % 4], kInk, 1);
    cairo_restore(cr);
  }
  set.Add(name, std::move(canvas));
}

void Title(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  DrawLogo(canvas.cr(), 140, 100, 1.0);
  TextStyle tag;
  tag.size = 14;
  tag.fill = palette::kChocolate;
  tag.outline = kWhite;
  tag.outline_width = 2.5;
  DrawText(canvas.cr(), "The cake factory game", 140, 172, tag);
  set.Add(names::kTitle, std::move(canvas));
}

// ---- Panels.

void LabelRow(cairo_t* cr, const std::string& text, double y) {
  BodyText(cr, text, 40, y, 20, Align::kLeft, true);
}

void Options(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  ScreenBoard(cr, "Options", palette::kMint);
  BodyText(cr, "Set up your kitchen before you bake.", 30, 90, 14, Align::kLeft);
  // The offsets 27 and 25 lead from a control's layout position down to the text beside it, so a
  // label follows when its layout constant changes.
  LabelRow(cr, "Sound effects", kSoundButtonY + 27);
  LabelRow(cr, "Volume", kVolumeY + 25);
  LabelRow(cr, "Lives", kLivesButtonY + 25);
  // The slider's track between the two volume buttons.
  const double track_y = kKnobY + kKnobH / 2.0;
  // The track has to cover the knob at both ends of its travel, so its width includes kKnobW. It
  // begins 6 before kKnobMinX and ends 6 past kKnobMaxX + kKnobW; the -5 centres its height of 10
  // on track_y.
  RoundedRectPath(cr, kKnobMinX - 6, track_y - 5, kKnobMaxX - kKnobMinX + kKnobW + 12, 10, 5);
  FillAndOutline(cr, Rgb(0xE9D6C4), kInk, 1.8);
  // Where the lives figure is written.
  RoundedRectPath(cr, kLivesDownX + kLivesButton + 4, kLivesButtonY - 1,
                  kLivesUpX - kLivesDownX - kLivesButton - 8, kLivesButton + 2, 8);
  // The box fills the space between the two lives buttons with a gap of 4 on each side: it starts
  // 4 past the end of the down button and ends at kLivesUpX - 4.
  FillAndOutline(cr, kWhite, palette::kPanelEdge, 2);
  set.Add(names::kOptions, std::move(canvas));
}

void About(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  ScreenBoard(cr, "About", palette::kBlue);
  DrawLogo(cr, 125, 125, 0.72);
  BodyText(cr, "Version 1.0", 120, 185, 13, Align::kCenter);
  BodyText(cr, "A cake factory game:", 250, 96, 14, Align::kLeft, true);
  BodyText(cr, "bake on the conveyor belt", 250, 114, 14, Align::kLeft);
  BodyText(cr, "and serve every order in time.", 250, 132, 14, Align::kLeft);
  BodyText(cr, "Made by", 250, 170, 14, Align::kLeft);
  TitleText(cr, "the Tessaril team", 250, 196, 20, palette::kPink, Align::kLeft);
  BodyText(cr, "Pictures, sounds and music", 250, 232, 12, Align::kLeft);
  BodyText(cr, "are all made by our own code.", 250, 248, 12, Align::kLeft);
  // Each cake uses kind k for base, cream and topping alike, so the row shows the four kinds of
  // each part. The cakes start at x 24, 76, 128 and 180.
  for (int k = 1; k <= 4; ++k) DrawCake(cr, k, k, k, 24 + (k - 1) * 52, 268, 0.7);
  set.Add(names::kAbout, std::move(canvas));
}

void HighScores(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  ScreenBoard(cr, "High scores", palette::kOrange);
  // The table: rows at the places the game writes its seven entries, best at the top.
  const double top = kTableTopRowY - 22;
  // The panel begins 22 above the first row's text position, which leaves room for the headings.
  // The extra 28 in its height puts the lower edge 6 below the end of the last row step.
  RoundedRectPath(cr, 20, top, 390, kTableRows * kTableRowStep + 28, 10);
  FillAndOutline(cr, kWhite, palette::kPanelEdge, 2);
  // Even rows are tinted, so with seven rows the stripes are 0, 2, 4 and 6 and both the first and
  // last are coloured. A stripe runs from x 22 to 408 inside a panel from 20 to 410, which keeps
  // the border visible.
  for (int r = 0; r < kTableRows; ++r) {
    const double y = kTableTopRowY + r * kTableRowStep - 2;
    if (r % 2 == 0) {
      cairo_rectangle(cr, 22, y, 386, kTableRowStep);
      SetColor(cr, Rgb(0xFFF1E0));
      cairo_fill(cr);
    }
  }
  const std::pair<int, const char*> heads[4] = {{kTableNameX, "Name"},
                                                {kTableScoreX, "Score"},
                                                {kTableLevelX, "Level"},
                                                {kTableCoinsX, "Coins"}};
  // Headings share the column constants with the entries, so both move together. Their y works out
  // at kTableTopRowY - 6, just above the first stripe.
  for (const auto& [x, head] : heads) BodyText(cr, head, x, top + 16, 13, Align::kLeft, true);
  // Medals beside the top three rows.
  const Color medals[3] = {Rgb(0xFFD447), Rgb(0xC9D3DE), Rgb(0xE39B5B)};
  // The medals stand outside the panel: centred at x 428 with radius 8 they begin at 420, while
  // the panel ends at 410. They use the same row step as the table.
  for (int i = 0; i < 3; ++i) {
    EllipsePath(cr, 428, kTableTopRowY + i * kTableRowStep + 7, 8, 8);
    FillAndOutline(cr, medals[i], kInk, 1.5);
  }
  set.Add(names::kHighScores, std::move(canvas));
}

void Ready(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  ScreenBoard(cr, "Ready?", palette::kPink);
  BodyText(cr, "Serve the orders on the left, top one first:", 30, 90, 15, Align::kLeft, true);
  // One example order built step by step, at one and a half times the belt's size.
  constexpr double kScale = 1.5;
  // The whole example hangs on this one y. Cream is placed 34 above it and the topping 10 above,
  // the signs sit 20 below and the captions 64 below, so changing y moves the row as a unit.
  const double y = 176;
  DrawBase(cr, 2, 30, y, kScale);
  TitleText(cr, "+", 118, y + 20, 28, palette::kPink, Align::kCenter);
  DrawCream(cr, 3, 134, y - 34, kScale);
  TitleText(cr, "+", 230, y + 20, 28, palette::kPink, Align::kCenter);
  DrawTopping(cr, 1, 240, y - 10, kScale);
  TitleText(cr, "=", 322, y + 20, 28, palette::kPink, Align::kCenter);
  // The kinds must repeat those of the three parts before it, base 2, cream 3 and topping 1, or
  // the sum shown to the player would not add up.
  DrawCake(cr, 2, 3, 1, 356, y, kScale);
  BodyText(cr, "base", 64, y + 64, 13, Align::kCenter);
  BodyText(cr, "cream", 174, y + 64, 13, Align::kCenter);
  BodyText(cr, "topping", 274, y + 64, 13, Align::kCenter);
  BodyText(cr, "one order!", 390, y + 64, 13, Align::kCenter, true);
  BodyText(cr, "Touch Start when you are ready.", 210, 290, 14, Align::kLeft);
  set.Add(names::kReady, std::move(canvas));
}

// ---- Help pages.

struct HelpPage {
  std::string title;
  std::vector<std::string> paragraphs;
};

// The help pages call this before they draw anything else, so that the wall and panel lie beneath
// their content. The total in "/ 3" is fixed text and has to change if a page is added.
void HelpHeader(cairo_t* cr, int page) {
  FactoryWall(cr);
  DrawPanel(cr, 8, 64, kScreenW - 16, kScreenH - 72, palette::kPanel, 16);
  TitleText(cr, "How to play", 12, 38, 22, palette::kPink, Align::kLeft);
  BodyText(cr, std::to_string(page) + " / 3", 322, 48, 14, Align::kCenter, true);
}

// What DrawWrapped returns becomes the start of the next paragraph, with a gap of 5 between them.
// The result includes that gap after the last paragraph too, and an empty list gives y back
// unchanged.
double Paragraphs(cairo_t* cr, const std::vector<std::string>& text, double x, double y,
                  double width) {
  TextStyle style;
  style.size = 12.5;
  style.fill = palette::kChocolate;
  style.bold = false;
  for (const std::string& p : text) y = DrawWrapped(cr, p, x, y, width, 16, style) + 5;
  return y;
}

void HelpPage1(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  HelpHeader(cr, 1);
  TitleText(cr, "The three dispensers", 24, 92, 17, palette::kOrange, Align::kLeft);
  const Color tiles[3] = {palette::kYellow, palette::kPink, palette::kMint};
  const std::string labels[3] = {"BASES", "CREAMS", "TOPPINGS"};
  for (int d = 0; d < 3; ++d) {
    // Panels start at x 24, 174 and 324. Each is 136 wide, so 14 remains between neighbours.
    const double x = 24 + d * 150;
    DrawPanel(cr, x, 104, 136, 62, Lighter(tiles[d], 0.5), 10);
    BodyText(cr, labels[d], x + 68, 120, 12, Align::kCenter, true);
    for (int k = 1; k <= 4; ++k) {
      // Slot middles lie 20, 52, 84 and 116 from the panel's left edge, which leaves 20 at both
      // ends. DrawDollop gets cx itself, while the base and topping calls get a point 14 to its
      // left.
      const double cx = x + 6 + (k - 1) * 32 + 14;
      if (d == 0) DrawBase(cr, k, cx - 14, 134, 0.6);
      if (d == 1) DrawDollop(cr, k, cx, 146, 24);
      if (d == 2) DrawTopping(cr, k, cx - 14, 130, 0.6);
    }
  }
  Paragraphs(cr,
             {"Each dispenser has four buttons, one for each kind. A BASE button drops a cake "
              "base onto the belt at the left; the belt carries it to the right.",
              "A CREAM button squirts a dollop from the middle nozzle and a TOPPING button drops "
              "a topping from the right nozzle. They only land on a cake passing right under "
              "the nozzle.",
              "Every cake needs all three: base, then cream, then topping."},
             24, 188, 430);
  set.Add(names::kHelpPages[0], std::move(canvas));
}

void HelpPage2(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  HelpHeader(cr, 2);
  TitleText(cr, "Orders and timing", 24, 92, 17, palette::kOrange, Align::kLeft);
  // The order column, as in the game.
  DrawPanel(cr, 24, 104, 56, 196, palette::kPanel, 10);
  const int orders[4][3] = {{2, 3, 1}, {1, 1, 2}, {4, 2, 3}, {3, 4, 4}};
  for (int i = 0; i < 4; ++i) {
    const double y = 150 + i * 40;
    // The first order is drawn at 0.8 and the others at 0.6, so that the one to serve next stands
    // out.
    DrawCake(cr, orders[i][0], orders[i][1], orders[i][2], 32, y, i == 0 ? 0.8 : 0.6);
  }
  BodyText(cr, "next", 52, 116, 11, Align::kCenter, true);
  // The 2 seconds, 500 points and one life named here are plain text. A change to the game's rules
  // does not reach this page by itself.
  Paragraphs(cr,
             {"The column on the left lists the orders. The top one is the next to serve: a cake "
              "of exactly that base, cream and topping.",
              "Timing: press a cream button just as a cake starts to pass under the middle "
              "nozzle. Toppings fall slowly: drop one a moment before the cake is right under "
              "the right nozzle. A cream or topping that falls on nothing is wasted and costs 2 "
              "seconds.",
              "At the end of the belt each cake is checked against the top order. A match "
              "serves it for 500 points; a wrong or unfinished cake costs a life."},
             96, 114, 360);
  set.Add(names::kHelpPages[1], std::move(canvas));
}

void HelpPage3(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  HelpHeader(cr, 3);
  TitleText(cr, "Hazards, speed and bonus", 24, 92, 17, palette::kOrange, Align::kLeft);
  PaintCanvas(cr, MakeBadOnePicture(), 26, 104, 0.85);
  BodyText(cr, "This pest", 24, 176, 12, Align::kLeft, true);
  BodyText(cr, "pops up and", 24, 191, 12, Align::kLeft, true);
  BodyText(cr, "throws:", 24, 206, 12, Align::kLeft, true);
  // A row owns its picture, so the loop below can read the size from the very canvas it paints.
  struct Row {
    Canvas picture;
    double scale;
    const char* text;
  };
  const Row rows[] = {
      {MakeBananaPicture(), 0.8, "a banana: it squashes the first cake it hits"},
      {MakeBombPicture(), 0.7, "a bomb: cakes it touches fly off, a life each"},
      {MakeCorkPicture(kPlugW), 0.75, "a cork: blocks one dispenser for 3 seconds"},
      {MakePadlockPicture(), 0.55, "a padlock: stops belt and bases for 3 seconds"},
  };
  double y = 102;
  for (const Row& row : rows) {
    // The scaled size is needed to centre pictures of different sizes on x 130 and y + 11. A
    // picture 50 wide at scale 0.8 would cover 40 and start at x 110.
    const double w = row.picture.width() * row.scale, h = row.picture.height() * row.scale;
    PaintCanvas(cr, row.picture, 130 - w / 2, y + 11 - h / 2, row.scale);
    BodyText(cr, row.text, 152, y + 16, 12.5, Align::kLeft);
    y += 25;
  }
  // After four rows y is 102 + 4 * 25 = 202, so the lever's two lines of text fall at 216 and 231,
  // above the paragraph at 266. One more row would push them down by 25.
  PaintCanvas(cr, MakeLeverPicture(2), 118, y, 0.45);
  BodyText(cr, "Tap the speed lever to switch between", 152, y + 14, 12.5, Align::kLeft, true);
  BodyText(cr, "three belt speeds.", 152, y + 29, 12.5, Align::kLeft, true);
  Paragraphs(cr,
             {"After each level every unserved order costs a life. Few mistakes earn up to 5 "
              "coins, 10 to 49 seconds left add bonus seconds to every later level, and each "
              "level cleared is worth 1000 points."},
             24, 266, 432);
  set.Add(names::kHelpPages[2], std::move(canvas));
}

}  // namespace

// Each helper draws on a canvas of its own and hands it to the set, so none of them relies on what
// an earlier one drew.
void MakeMenuPictures(PictureSet& set) {
  MenuBackground(set);
  CloudTile(set, names::kCloudsA, 0);
  CloudTile(set, names::kCloudsB, 1);
  Title(set);
  Options(set);
  About(set);
  HighScores(set);
  Ready(set);
  HelpPage1(set);
  HelpPage2(set);
  HelpPage3(set);
}

}  // namespace assetgen
