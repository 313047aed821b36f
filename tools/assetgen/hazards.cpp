// The hazards the bad one throws, the bad one himself, the explosion and the speed lever.
#include "hazards.h"

#include <cmath>

#include "layout.h"
#include "palette.h"

namespace assetgen {

namespace {

using namespace layout;

constexpr double kPi = 3.14159265358979323846;

void LeverFrame(cairo_t* cr, int speed) {
  // Speeds 0, 1 and 2 give -0.7, 0 and 0.7 radians, about 40 degrees to either side.
  const double angle = (speed - 1) * 0.7;  // leaning left, upright, leaning right
  const double px = kLeverW / 2.0, py = 48;
  cairo_save(cr);
  // With the origin on the pivot, the stick and knob at negative y swing round it as one piece.
  cairo_translate(cr, px, py);
  cairo_rotate(cr, angle);
  RoundedRectPath(cr, -3, -40, 6, 40, 3);
  FillAndOutline(cr, palette::kSteel, kInk, 1.8);
  EllipsePath(cr, 0, -38, 7, 7);
  FillAndOutline(cr, palette::kRed, kInk, 2);
  Gloss(cr, -2.5, -40.5, 3, 2, 0.9);
  cairo_restore(cr);
  // Drawn after the restore, so the housing stays upright. It starts at y 46 and hides the stick's
  // foot at the pivot, y 48.
  RoundedRectPath(cr, 2, 46, kLeverW - 4, kLeverH - 48, 6);
  FillAndOutline(cr, palette::kBlue, kInk, 2);
  for (int lamp = 0; lamp < 3; ++lamp) {
    EllipsePath(cr, 9 + lamp * 9, 61, 3.3, 3.3);
    // Lamps light up to and including the speed: one at speed 0, all three at speed 2.
    FillAndOutline(cr, lamp <= speed ? palette::kYellow : Darker(palette::kBlue, 0.4), kInk, 1.2);
  }
}

}  // namespace

Canvas MakeLeverPicture(int speed) {
  Canvas canvas(kLeverW, kLeverH);
  LeverFrame(canvas.cr(), speed);
  return canvas;
}

namespace {

// The bad one is drawn around his middle line.
constexpr double kBadMid = kBadOneW / 2.0;
const Color kBadBody = Rgb(0x8E5BD9);

void BadOneHorns(cairo_t* cr) {
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, kBadMid + side * 12, 16);
    cairo_curve_to(cr, kBadMid + side * 18, 10, kBadMid + side * 20, 4, kBadMid + side * 16, 1);
    cairo_curve_to(cr, kBadMid + side * 14, 8, kBadMid + side * 8, 11, kBadMid + side * 6, 13);
    cairo_close_path(cr);
    FillAndOutline(cr, Rgb(0xFFE08A), kInk, 1.8);
  }
}

void BadOneArms(cairo_t* cr) {
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, kBadMid + side * 18, 40);
    cairo_line_to(cr, kBadMid + side * 26, 24);
    cairo_set_line_width(cr, 7);
    SetColor(cr, kInk);
    // The path is kept and stroked again, 4 wide over 7, which leaves an ink edge of 1.5 on both
    // sides of the arm.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kBadBody);
    cairo_stroke(cr);
    EllipsePath(cr, kBadMid + side * 26, 22, 4.5, 4.5);
    FillAndOutline(cr, kBadBody, kInk, 1.8);
  }
}

void BadOneBody(cairo_t* cr) {
  // These fixed x values mirror about 29 (8 and 50, 6 and 52, 14 and 44), as do the mask and
  // mouth. Horns, arms and eyes follow kBadMid instead, so a new kBadOneW means moving these
  // numbers as well.
  cairo_move_to(cr, 8, kBadOneH - 1);
  cairo_curve_to(cr, 6, 30, 14, 12, kBadMid, 12);
  cairo_curve_to(cr, 44, 12, 52, 30, 50, kBadOneH - 1);
  cairo_close_path(cr);
  // The final true keeps the path alive for the ink stroke that follows.
  FillVertical(cr, 12, kBadOneH, Lighter(kBadBody, 0.2), Darker(kBadBody, 0.2), true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// A bandit's mask with peeking eyes, and a wide, gap-toothed grin.
void BadOneFace(cairo_t* cr) {
  RoundedRectPath(cr, 12, 22, 34, 12, 6);
  SetColor(cr, Rgb(0x2B1740));
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    EllipsePath(cr, kBadMid + side * 8, 28, 4.5, 4);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    // The shift of 1.5 is not multiplied by side, so both pupils look the same way instead of
    // mirroring each other.
    EllipsePath(cr, kBadMid + side * 8 + 1.5, 28.5, 2, 2);
    SetColor(cr, kInk);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 16, 42);
  cairo_curve_to(cr, 22, 52, 36, 52, 42, 42);
  cairo_close_path(cr);
  FillAndOutline(cr, Rgb(0x5A1E3A), kInk, 2);
  // The teeth hang from the mouth's straight top edge at y 42, with a gap from x 28 to 31. They
  // come after the mouth, whose fill would cover them.
  cairo_rectangle(cr, 24, 42, 4, 4);
  cairo_rectangle(cr, 31, 42, 4, 4);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

}  // namespace

// Paints from back to front: the body hides the inner ends of the arms, and the face needs the
// finished body beneath it.
Canvas MakeBadOnePicture() {
  Canvas canvas(kBadOneW, kBadOneH);
  BadOneHorns(canvas.cr());
  BadOneArms(canvas.cr());
  BadOneBody(canvas.cr());
  BadOneFace(canvas.cr());
  return canvas;
}

Canvas MakeBananaPicture() {
  Canvas canvas(kBananaW, kBananaH);
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, 3, 6);
  // One curve sags deeply to the right tip and a shallower one returns, so the area between them
  // is a crescent.
  cairo_curve_to(cr, 8, 19, 26, 19, 31, 5);
  cairo_curve_to(cr, 25, 12, 10, 12, 3, 6);
  cairo_close_path(cr);
  FillAndOutline(cr, Rgb(0xFFE14D), kInk, 2);
  cairo_move_to(cr, 8, 12);
  cairo_curve_to(cr, 14, 15, 21, 15, 27, 11);
  SetColor(cr, Rgb(0xE0B52A));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (double x : {3.0, 31.0}) {
    EllipsePath(cr, x, x < 10 ? 5.5 : 4.5, 2, 2);
    FillAndOutline(cr, Rgb(0x6B4A1F), kInk, 1);
  }
  return canvas;
}

Canvas MakeBombPicture() {
  Canvas canvas(kBombW, kBombH);
  cairo_t* cr = canvas.cr();
  // The fuse starts inside the cap's box, so the cap is painted over its foot, and the round body
  // then covers the cap's lower part.
  cairo_move_to(cr, 20, 8);
  cairo_curve_to(cr, 22, 3, 26, 4, 27, 6);
  SetColor(cr, Rgb(0x8A6A3A));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  StarPath(cr, 27.5, 5, 4.5, 1.8, 6, 0.2);
  FillAndOutline(cr, palette::kYellow, palette::kRed, 1);
  RoundedRectPath(cr, 15, 7, 8, 5, 1.5);
  FillAndOutline(cr, Rgb(0x55595F), kInk, 1.5);
  EllipsePath(cr, 15, 19, 12, 12);
  FillAndOutline(cr, Rgb(0x2D2F36), kInk, 2);
  Gloss(cr, 11, 15, 4.5, 3.5, 0.6);
  return canvas;
}

Canvas MakeCorkPicture(int w) {
  Canvas canvas(w, kPlugH);
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, 2, 3);
  cairo_line_to(cr, w - 2, 3);
  // Each side leans in by 4 pixels, from 2 at the top to 6 at the bottom, so the cork narrows
  // downwards.
  cairo_line_to(cr, w - 6, kPlugH - 2);
  cairo_line_to(cr, 6, kPlugH - 2);
  cairo_close_path(cr);
  FillVertical(cr, 0, kPlugH, Rgb(0xE2B07A), Rgb(0xB57A43), true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  EllipsePath(cr, w / 2.0, 4, w / 2.0 - 2, 3);
  FillAndOutline(cr, Rgb(0xF0C892), kInk, 1.5);
  SetColor(cr, Rgb(0x8A5A2E));
  for (int i = 0; i < w / 6; ++i) {
    // The remainders scatter the specks without random numbers, so every run draws the same cork.
    // The first four land at (6, 12), (14, 16), (18, 20) and (26, 12).
    EllipsePath(cr, 6 + i * 6 + (i % 2) * 2, 12 + (i % 3) * 4, 1.2, 1);
    cairo_fill(cr);
  }
  return canvas;
}

Canvas MakePadlockPicture() {
  Canvas canvas(kPadlockW, kPadlockH);
  cairo_t* cr = canvas.cr();
  cairo_new_sub_path(cr);
  // With y growing downwards, pi to 2 pi runs over the top from left to right. The line then adds
  // the right leg down to y 20.
  cairo_arc(cr, kPadlockW / 2.0, 16, 10, kPi, 2 * kPi);
  cairo_line_to(cr, kPadlockW / 2.0 + 10, 20);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  SetColor(cr, palette::kSteel);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The arc began at y 16 on the left, so this adds the matching left leg. The body, starting at y
  // 18, later covers both ends.
  cairo_move_to(cr, kPadlockW / 2.0 - 10, 16);
  cairo_line_to(cr, kPadlockW / 2.0 - 10, 20);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  SetColor(cr, palette::kSteel);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  RoundedRectPath(cr, 2, 18, kPadlockW - 4, kPadlockH - 20, 6);
  FillVertical(cr, 18, kPadlockH, Rgb(0xFFE070), Rgb(0xE0A020), true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  EllipsePath(cr, kPadlockW / 2.0, 27, 3.5, 3.5);
  cairo_rectangle(cr, kPadlockW / 2.0 - 1.5, 27, 3, 7);
  SetColor(cr, kInk);
  cairo_fill(cr);
  return canvas;
}

Canvas MakeExplosionPicture() {
  Canvas canvas(kExplosionW, kExplosionH);
  cairo_t* cr = canvas.cr();
  const double cx = kExplosionW / 2.0, cy = kExplosionH / 2.0;
  // The layers shrink from 29 to 20 to 8, so this order leaves orange spikes around yellow ones
  // and a white core.
  StarPath(cr, cx, cy, 29, 17, 11, 0.1);
  FillAndOutline(cr, palette::kOrange, kInk, 2);
  StarPath(cr, cx, cy, 20, 11, 9, 0.4);
  SetColor(cr, palette::kYellow);
  cairo_fill(cr);
  EllipsePath(cr, cx, cy, 8, 8);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  TextStyle boom;
  boom.size = 12;
  boom.fill = palette::kRed;
  boom.outline_width = 1.5;
  boom.outline = kWhite;
  DrawText(cr, "BOOM", cx, cy + 4, boom);
  return canvas;
}

void PaintCanvas(cairo_t* cr, const Canvas& canvas, double x, double y, double scale) {
  // Finishes pending drawing on the canvas before its surface is read as a source.
  cairo_surface_flush(canvas.surface());
  cairo_save(cr);
  // Moving before scaling keeps x and y in the target's own units: at (10, 20) with scale 0.5,
  // canvas point (4, 6) lands on (12, 23). The source is set after both, because cairo fixes its
  // placement by the transform in force at that moment.
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, canvas.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace assetgen
