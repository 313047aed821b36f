// Pictures laid over the round: endings, pause, in-round menu, level result, game over, name
// entry, the warning pop-up, countdown and splash frames.
#include <cmath>
#include <string>

#include "button_style.h"
#include "game/asset_names.h"
#include "ingredients.h"
#include "layout.h"
#include "palette.h"
#include "pictures.h"
#include "scenery.h"

namespace assetgen {

namespace {

namespace names = cakeline::assets;
using namespace layout;

// The picture functions each build one picture, or one run of animation frames, on fresh canvases
// and hand them to the PictureSet; MakeOverlayPictures calls them in turn. Paint order matters
// throughout, because cairo lays later shapes over earlier ones: dimming or wall first, then the
// panel, then shapes and text. Places for figures that the game writes itself come from the layout
// constants, so picture and game must use the same values. Animation frames are computed from
// their index alone and do not depend on one another.
constexpr double kPi = 3.14159265358979323846;

// The rectangle is drawn in the current coordinates, so this must run before any translate or
// scale. A higher alpha hides more of what lies beneath: the pause picture uses 0.6 and the round
// endings 0.45.
void Dim(cairo_t* cr, double alpha) {
  cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
  SetColor(cr, Color{0.18, 0.07, 0.12, alpha});
  cairo_fill(cr);
}

// Sun rays behind a banner, centred at (cx, cy).
void Rays(cairo_t* cr, double cx, double cy, const Color& colour) {
  constexpr int kRays = 16;
  // Stepping by two leaves every second slice empty, so 16 slices of 22.5 degrees give eight rays
  // with gaps of the same width.
  for (int i = 0; i < kRays; i += 2) {
    const double a0 = i * 2 * kPi / kRays, a1 = (i + 1) * 2 * kPi / kRays;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 400 * std::cos(a0), cy + 400 * std::sin(a0));
    cairo_line_to(cr, cx + 400 * std::cos(a1), cy + 400 * std::sin(a1));
    cairo_close_path(cr);
  }
  // The rays are filled together as one path, so a translucent colour is laid down once instead of
  // building up where they meet at the centre.
  SetColor(cr, colour);
  cairo_fill(cr);
}

// An alarm clock, for the time-over banner.
void AlarmClock(cairo_t* cr, double cx, double cy, double r) {
  // The bells come first so that the clock's body covers their inner parts. With r = 30 they sit
  // 21 to each side and 25.5 above the centre.
  for (double side : {-1.0, 1.0}) {
    EllipsePath(cr, cx + side * r * 0.7, cy - r * 0.85, r * 0.35, r * 0.3);
    FillAndOutline(cr, palette::kRed, kInk, 2);
  }
  EllipsePath(cr, cx, cy, r, r);
  FillAndOutline(cr, palette::kRed, kInk, 2.5);
  EllipsePath(cr, cx, cy, r * 0.78, r * 0.78);
  FillAndOutline(cr, kWhite, kInk, 1.5);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - r * 0.6);
  // Going back to the centre starts a second line, so one stroke draws both hands. Without it the
  // second hand would start at the tip of the first.
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + r * 0.45, cy + r * 0.1);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A round-ending overlay: dimmed play field, rays and a big banner with a picture on its left;
// the continue button sits at the bottom right.
void EndingOverlay(PictureSet& set, const char* name, const std::string& title,
                   const std::string& line, const Color& colour, bool won) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  Dim(cr, 0.45);
  // The rays take the banner's colour at a quarter of full opacity, so the dimmed play field still
  // shows through.
  Rays(cr, kScreenW / 2.0, 130, Color{colour.r, colour.g, colour.b, 0.25});
  DrawPanel(cr, 40, 80, 400, 110, colour, 22);
  if (won) {
    DrawCake(cr, 3, 1, 1, 62, 148, 0.85);
    for (int i = 0; i < 3; ++i) {
      // The stars stand at x 64, 84 and 104, and the middle one is raised by 8 to form a small
      // arch.
      StarPath(cr, 64 + i * 20, 92 - (i == 1 ? 8 : 0), 9, 4, 5, 0);
      FillAndOutline(cr, palette::kYellow, kInk, 1.5);
    }
  } else {
    AlarmClock(cr, 86, 134, 30);
  }
  // The text is centred on x 270 although the panel's middle is 240, which leaves the left side
  // free for the cake or the clock.
  TitleText(cr, title, 270, 145, 42, kWhite, Align::kCenter);
  TextStyle small;
  small.size = 16;
  small.outline_width = 2;
  DrawText(cr, line, 270, 176, small);
  set.Add(name, std::move(canvas));
}

void PauseOverlay(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  Dim(cr, 0.6);
  DrawPanel(cr, 110, 90, 260, 120, palette::kBlue, 22);
  // Two bars 15 wide with a gap of 9 make the pause sign.
  for (double x : {140.0, 164.0}) {
    RoundedRectPath(cr, x, 108, 15, 38, 4);
    FillAndOutline(cr, kWhite, kInk, 2.5);
  }
  TitleText(cr, "PAUSED", 275, 140, 32, kWhite, Align::kCenter);
  TextStyle hint;
  hint.size = 15;
  hint.outline_width = 1.8;
  DrawText(cr, "Touch anywhere to play on", kScreenW / 2.0, 185, hint);
  set.Add(names::kPause, std::move(canvas));
}

// The in-round menu slides over the play field; the level and coin figures stay visible on it.
void RoundMenu(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  FactoryWall(cr);
  Bunting(cr, 0, 4, kScreenW);
  DrawPanel(cr, 60, 60, 300, 200, palette::kPanel, 18);
  TitleText(cr, "Game menu", 210, 100, 28, palette::kPink, Align::kCenter);
  BodyText(cr, "Take a break, then resume", 210, 130, 14, Align::kCenter);
  BodyText(cr, "or go back to the main menu.", 210, 150, 14, Align::kCenter);
  // Badges under the level and coin figures.
  // The level badge stays below the menu button at the top right.
  DrawPanel(cr, kLevelTextX - 62, kLevelTextY - 3, 106, 28, palette::kPurple, 10);
  TextStyle label;
  label.size = 11;
  label.outline_width = 1.2;
  label.align = Align::kLeft;
  // The word starts 54 left of the level figure's own position, inside a badge that starts 62 left
  // of it, so the game's number has its place free. The coin below is offset in the same way.
  DrawText(cr, "LEVEL", kLevelTextX - 54, kLevelTextY + 15, label);
  DrawPanel(cr, kCoinsTextX - 36, kCoinsTextY - 3, 80, 26, palette::kChocolate, 10);
  CoinGlyph(cr, kCoinsTextX - 22, kCoinsTextY + 10, 9);
  set.Add(names::kRoundMenu, std::move(canvas));
}

void LevelResult(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  FactoryWall(cr);
  DrawPanel(cr, 14, 30, kScreenW - 28, kScreenH - 44, Rgb(0x7A3FB8), 18);
  TitleText(cr, "Level result", 34, 72, 30, palette::kYellow, Align::kLeft);
  TextStyle label;
  label.size = 17;
  label.outline_width = 1.8;
  label.align = Align::kRight;
  // Baselines line up with the 18-pixel figures the game writes at these rows.
  DrawText(cr, "Orders", kResultValueX - 12, kResultOrdersY + 17, label);
  DrawText(cr, "Served", kResultValueX - 12, kResultServedY + 17, label);
  DrawText(cr, "Lives lost", kLifeLossX - 10, kLifeLossY + 17, label);
  DrawText(cr, "Time bonus", kResultBonusX - 12, kResultBonusY + 17, label);
  DrawText(cr, "Coins", kCoinsRowX - 12, kCoinsRowY + 25, label);
  TextStyle unit = label;
  // Copying label keeps size and outline the same; just the alignment flips, because the unit
  // follows its figure while the labels end before theirs.
  unit.align = Align::kLeft;
  DrawText(cr, "sec", kResultBonusX + 66, kResultBonusY + 17, unit);
  // Empty coin slots; the game shows a coin in each one earned.
  for (int i = 0; i < 5; ++i) {
    // Adding half an icon turns the slot's left edge into its centre. The radius is 2 smaller than
    // half an icon, so the slot stays within the icon's square.
    EllipsePath(cr, kCoinsRowX + i * kCoinStep + kCoinIcon / 2.0, kCoinsRowY + kCoinIcon / 2.0,
                kCoinIcon / 2.0 - 2, kCoinIcon / 2.0 - 2);
    SetColor(cr, Color{0, 0, 0, 0.25});
    cairo_fill(cr);
  }
  TextStyle note;
  note.size = 12;
  note.fill = Rgb(0xEBDDFF);
  note.align = Align::kLeft;
  DrawText(cr, "Each unserved order costs a life. Clean play earns coins;", 34, 266, note);
  DrawText(cr, "time left adds bonus seconds to every next level.", 34, 282, note);
  set.Add(names::kLevelResult, std::move(canvas));
}

void GameOverPanel(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  FactoryWall(cr);
  // The dimming falls on the wall alone, because the red panel is painted after it and keeps its
  // full colour.
  Dim(cr, 0.35);
  DrawPanel(cr, 40, 40, 400, 190, palette::kRed, 24);
  TitleText(cr, "GAME OVER", kScreenW / 2.0, 110, 48, kWhite, Align::kCenter);
  // A toppled cake.
  cairo_save(cr);
  cairo_translate(cr, 150, 176);
  // Minus 0.5 radians tilts the cake about 29 degrees counter-clockwise. It is drawn at x -23 so
  // that it turns about a point inside it, and the restore afterwards keeps the text upright.
  cairo_rotate(cr, -0.5);
  DrawCake(cr, 2, 3, 1, -23, 0, 0.8);
  cairo_restore(cr);
  TextStyle line;
  line.size = 17;
  line.outline_width = 2;
  line.align = Align::kLeft;
  DrawText(cr, "The kitchen is closed.", 200, 160, line);
  DrawText(cr, "Good baking!", 200, 186, line);
  set.Add(names::kGameOver, std::move(canvas));
}

void NameEntry(PictureSet& set) {
  Canvas canvas(kScreenW, kScreenH);
  cairo_t* cr = canvas.cr();
  ScreenBoard(cr, "High score!", palette::kOrange);
  BodyText(cr, "Your score enters the table.", 30, 84, 15, Align::kLeft, true);
  // The white field the name is typed into.
  RoundedRectPath(cr, kNameFieldX - 6, kNameFieldY - 6, kNameFieldW + 12, 30, 8);
  // The frame reaches 6 beyond the field's left and top, and the extra 12 in its width gives the
  // same 6 on the right.
  FillAndOutline(cr, kWhite, palette::kOrange, 2.5);
  // The limit of 14 is plain text, so it has to be changed by hand together with the limit the
  // game applies.
  BodyText(cr, "Type your name (up to 14 letters)", 30, 160, 14, Align::kLeft);
  BodyText(cr, "and press Enter, then touch Menu.", 30, 180, 14, Align::kLeft);
  for (int i = 0; i < 3; ++i) {
    StarPath(cr, 80 + i * 60, 250, 18, 8, 5, 0);
    FillAndOutline(cr, palette::kYellow, kInk, 2);
  }
  set.Add(names::kInputHigh, std::move(canvas));
}

void Warning(PictureSet& set) {
  Canvas canvas(kWarningW, kWarningH);
  cairo_t* cr = canvas.cr();
  RoundedRectPath(cr, 2, 2, kWarningW - 4, kWarningH - 4, 18);
  // The stroke that follows outlines the same rounded rectangle, so this fill has to leave the
  // path in place.
  FillVertical(cr, 0, kWarningH, Rgb(0xFFF4D6), Rgb(0xFFE2A8), true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Warning sign.
  cairo_move_to(cr, 34, 14);
  cairo_line_to(cr, 56, 52);
  cairo_line_to(cr, 12, 52);
  cairo_close_path(cr);
  FillAndOutline(cr, palette::kYellow, kInk, 2.5);
  TextStyle mark;
  mark.size = 24;
  mark.fill = kInk;
  DrawText(cr, "!", 34, 49, mark);
  TitleText(cr, "Oops!", 70, 46, 26, palette::kOrange, Align::kLeft);
  BodyText(cr, "Please type your name and", kWarningW / 2.0, 78, 14, Align::kCenter);
  BodyText(cr, "press Enter before you go on.", kWarningW / 2.0, 97, 14, Align::kCenter);
  set.Add(names::kWarning, std::move(canvas));
}

void NotAvailable(PictureSet& set) {
  Canvas canvas(kNotAvailableW, kNotAvailableH);
  cairo_t* cr = canvas.cr();
  RoundedRectPath(cr, 2, 2, kNotAvailableW - 4, kNotAvailableH - 4, 12);
  FillAndOutline(cr, Rgb(0xFFE0E3), palette::kRed, 2.5);
  TextStyle text;
  text.size = 16;
  text.fill = palette::kRed;
  DrawTextInBox(cr, "Global scores are not available", 0, 0, kNotAvailableW, kNotAvailableH, text);
  set.Add(names::kNotAvailable, std::move(canvas));
}

// Six quick frames over the shutter: a "GO!" burst growing and spinning in.
void Countdown(PictureSet& set) {
  for (int f = 0; f < kCountdownFrames; ++f) {
    Canvas canvas(kScreenW, kScreenH);
    cairo_t* cr = canvas.cr();
    // The scale grows from 0.4 at frame 0 to 1.0 at frame 5, while the tilt below goes from -0.6
    // radians to 0. The burst therefore ends upright and at full size on the sixth frame; another
    // frame count needs new numbers in both.
    const double grow = 0.4 + 0.12 * f;
    cairo_save(cr);
    // Moving the origin to the burst's centre first makes the scale and rotation act about that
    // point, and the shapes can then be drawn around (0, 0).
    cairo_translate(cr, kScreenW / 2.0, 160);
    cairo_scale(cr, grow, grow);
    cairo_rotate(cr, (f - 5) * 0.12);
    StarPath(cr, 0, 0, 130, 85, 14, f * 0.1);
    FillAndOutline(cr, palette::kYellow, kInk, 5);
    // The added 0.2 turns the inner star against the outer one, so their points do not line up.
    StarPath(cr, 0, 0, 100, 70, 14, f * 0.1 + 0.2);
    SetColor(cr, palette::kOrange);
    cairo_fill(cr);
    TitleText(cr, "GO!", 0, 28, 80, kWhite, Align::kCenter);
    cairo_restore(cr);
    set.Add(names::kCountdownFrames[static_cast<std::size_t>(f)], std::move(canvas));
  }
}

// A failed cake bursts at the end of the belt: cream and crumbs fly out and settle.
void Splash(PictureSet& set) {
  for (int f = 0; f < kSplashFrames; ++f) {
    Canvas canvas(kScreenW, kScreenH);
    cairo_t* cr = canvas.cr();
    // Counting from f + 1 means t is never 0: the first frame already shows an opened burst, and
    // the last one has t = 1.
    const double t = (f + 1) / static_cast<double>(kSplashFrames);
    const double cx = kSplashCentreX, cy = kSplashCentreY;
    // The frame is collected in a group so that the fade at the end applies to the finished
    // picture. Fading each shape by itself would let the ones underneath show through.
    cairo_push_group(cr);
    StarPath(cr, cx, cy, 22 + 26 * t, 14 + 14 * t, 9, f * 0.3);
    FillAndOutline(cr, Rgb(0xFFF8EE), kInk, 2.5);
    StarPath(cr, cx, cy, 12 + 12 * t, 8 + 6 * t, 7, f * 0.5);
    SetColor(cr, Rgb(0xFF8FC8));
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
      const double a = i * 2 * kPi / 8 + 0.3;
      // The ring of crumbs widens from 30 towards 75. The factor 0.7 on y flattens it, and 10 * t
      // * t lets the crumbs sink faster and faster, by 10 at the end, while they shrink from 5
      // towards 3 across.
      const double r = 30 + 45 * t;
      EllipsePath(cr, cx + r * std::cos(a), cy + r * std::sin(a) * 0.7 + 10 * t * t, 5 - 2 * t,
                  4 - 1.5 * t);
      FillAndOutline(cr, i % 2 ? Rgb(0xF7C95B) : Rgb(0xFFF8EE), kInk, 1.5);
    }
    TextStyle splat;
    splat.size = 16;
    splat.fill = palette::kRed;
    splat.outline = kWhite;
    splat.outline_width = 2.5;
    DrawText(cr, "SPLAT!", cx - 6, cy - 40 - 10 * t, splat);
    cairo_pop_group_to_source(cr);
    // The first frame is opaque and each later one loses 0.15, so frame 3 is at 0.55. The value
    // stays above zero up to f = 6, which limits how many frames this formula can serve.
    cairo_paint_with_alpha(cr, 1.0 - 0.15 * f);
    set.Add(names::kSplashFrames[static_cast<std::size_t>(f)], std::move(canvas));
  }
}

void Blank(PictureSet& set) {
  // Nothing is drawn here; the canvas goes into the set just as it was created, at the verdict
  // picture's size.
  Canvas canvas(kVerdictSize, kVerdictSize);
  set.Add(names::kBlank, std::move(canvas));
}

}  // namespace

void MakeOverlayPictures(PictureSet& set) {
  EndingOverlay(set, names::kTimeOver, "TIME OVER", "The clock beat you this time!",
                palette::kOrange, false);
  // The last argument chooses the picture beside the text: true gives the cake with stars, false
  // the alarm clock.
  EndingOverlay(set, names::kWellDone, "WELL DONE!", "Every order served!", palette::kGreen, true);
  PauseOverlay(set);
  RoundMenu(set);
  LevelResult(set);
  GameOverPanel(set);
  NameEntry(set);
  Warning(set);
  NotAvailable(set);
  Countdown(set);
  Splash(set);
  Blank(set);
}

}  // namespace assetgen
