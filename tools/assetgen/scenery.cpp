// Shared scenery: wall, sky, clouds, bunting, logo, coin and the boards behind menu panels.
#include "scenery.h"

#include <algorithm>
#include <cmath>

#include "button_style.h"
#include "ingredients.h"
#include "layout.h"
#include "palette.h"

namespace assetgen {

namespace {
using namespace layout;
constexpr int kStripe = 24;  // wallpaper stripe width
}  // namespace

void FactoryWall(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
  FillVertical(cr, 0, kScreenH, palette::kWall, Rgb(0xFFD2B0));
  SetColor(cr, Color{1, 0.82, 0.74, 0.45});
  // Stripes 24 wide repeat every 48, so the plain gradient shows through between them. They are
  // gathered in one path and filled once.
  for (int x = 0; x < kScreenW; x += 2 * kStripe) cairo_rectangle(cr, x, 0, kStripe, kScreenH);
  cairo_fill(cr);
  // Polka dots on the stripes.
  SetColor(cr, Color{1, 1, 1, 0.35});
  for (int y = 12; y < kScreenH; y += 28) {
    for (int x = kStripe / 2; x < kScreenW; x += 2 * kStripe) {
      // Every second row is moved by one stripe: y 12 gives row 0 with dots from x 12, the middle
      // of a tinted stripe, and y 40 gives row 1 with dots from x 36, the middle of a plain one.
      EllipsePath(cr, x + ((y / 28) % 2) * kStripe, y, 3, 3);
    }
  }
  cairo_fill(cr);
}

void SkyBackdrop(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
  FillVertical(cr, 0, kScreenH, palette::kSkyTop, palette::kSkyBottom);
  // Sun.
  EllipsePath(cr, 420, 54, 30, 30);
  SetColor(cr, Color{1, 0.95, 0.6, 0.5});
  cairo_fill(cr);
  EllipsePath(cr, 420, 54, 22, 22);
  SetColor(cr, Rgb(0xFFE066));
  cairo_fill(cr);
  // Rolling hills.
  cairo_move_to(cr, 0, 250);
  cairo_curve_to(cr, 90, 205, 180, 215, 260, 245);
  cairo_curve_to(cr, 330, 270, 420, 220, 480, 235);
  cairo_line_to(cr, 480, 320);
  cairo_line_to(cr, 0, 320);
  cairo_close_path(cr);
  FillVertical(cr, 210, 320, Rgb(0x9BE07A), Rgb(0x5DB553), true);
  SetColor(cr, Darker(Rgb(0x5DB553), 0.2));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 285);
  cairo_curve_to(cr, 120, 260, 300, 300, 480, 270);
  cairo_line_to(cr, 480, 320);
  cairo_line_to(cr, 0, 320);
  cairo_close_path(cr);
  FillVertical(cr, 260, 320, Rgb(0x7ACF63), Rgb(0x48A044), true);
  SetColor(cr, Darker(Rgb(0x48A044), 0.2));
  // No width is set here; the 2 chosen for the far hills still applies.
  cairo_stroke(cr);
}

void Bunting(cairo_t* cr, double x, double y, double w) {
  const Color flags[4] = {palette::kPink, palette::kYellow, palette::kMint, palette::kBlue};
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w, y);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  int i = 0;
  // The test admits a flag only if all 14 of its width fits before the end of the string. With x 0
  // and w 480 the last flag starts at 464, giving 24 flags; a width of 18 or less gives a bare
  // string.
  for (double fx = x + 4; fx + 14 < x + w; fx += 20, ++i) {
    cairo_move_to(cr, fx, y);
    cairo_line_to(cr, fx + 14, y);
    cairo_line_to(cr, fx + 7, y + 12);
    cairo_close_path(cr);
    FillAndOutline(cr, flags[i % 4], kInk, 1.2);
  }
}

void Cloud(cairo_t* cr, double cx, double cy, double scale, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  // The cloud is drawn opaque into a group and faded as a whole at the end. Applying alpha to each
  // step would let the outline show through the white.
  cairo_push_group(cr);
  const double puffs[5][3] = {{-26, 4, 14}, {-10, -8, 18}, {10, -10, 16}, {26, 2, 13}, {0, 6, 16}};
  for (const auto& p : puffs) EllipsePath(cr, p[0], p[1], p[2], p[2]);
  // The winding rule keeps the areas where puffs overlap filled; the even-odd rule could leave
  // holes there.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetColor(cr, Rgb(0x7AB6D9));
  cairo_set_line_width(cr, 4);
  // The outline goes first and the fill covers its inner half along with the arcs inside the
  // cloud, so only an outer rim of 2, times the scale, remains.
  cairo_stroke_preserve(cr);
  FillVertical(cr, -28, 20, kWhite, Rgb(0xE3F2FF));
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void DrawLogo(cairo_t* cr, double cx, double cy, double scale) {
  cairo_save(cr);
  // Everything below is placed relative to the logo's centre, so text, outlines and cake move and
  // scale together.
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  TextStyle style;
  style.size = 52;
  style.fill = palette::kPink;
  style.outline_width = 5;
  style.outline = kInk;
  // A white halo under the outline lifts the logo off any background.
  TextStyle halo = style;
  halo.outline = kWhite;
  halo.outline_width = 9;
  // The halo must be painted before the word, since its wider outline would otherwise cover the
  // coloured letters.
  DrawText(cr, "Cake", -4, -8, halo);
  DrawText(cr, "Cake", -4, -8, style);
  TextStyle line = style;
  line.fill = palette::kYellow;
  halo.size = line.size;
  DrawText(cr, "Line", 30, 44, halo);
  DrawText(cr, "Line", 30, 44, line);
  DrawCake(cr, 1, 3, 1, -132, 12, 0.9);
  cairo_restore(cr);
}

void CoinGlyph(cairo_t* cr, double cx, double cy, double r) {
  EllipsePath(cr, cx, cy, r, r);
  FillVertical(cr, cy - r, cy + r, Rgb(0xFFE680), Rgb(0xF0A81C), true);
  SetColor(cr, kInk);
  // Line widths follow the radius down to a minimum that keeps small coins readable. The rim uses
  // r / 8 above a radius of 9.6: a radius of 10 gives 1.25, while 8 gives the minimum of 1.2.
  cairo_set_line_width(cr, std::max(1.2, r / 8));
  cairo_stroke(cr);
  EllipsePath(cr, cx, cy, r * 0.72, r * 0.72);
  SetColor(cr, Rgb(0xE39A12));
  cairo_set_line_width(cr, std::max(1.0, r / 10));
  cairo_stroke(cr);
  // A tiny cake stamped on the coin.
  cairo_rectangle(cr, cx - r * 0.35, cy - r * 0.05, r * 0.7, r * 0.35);
  // The upper tier ends at cy - 0.05 r, exactly where the lower one begins, so the two read as one
  // cake.
  cairo_rectangle(cr, cx - r * 0.22, cy - r * 0.3, r * 0.44, r * 0.25);
  SetColor(cr, Rgb(0xC98208));
  cairo_fill(cr);
  Gloss(cr, cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.2, 0.8);
}

void ScreenBoard(cairo_t* cr, const std::string& title, const Color& ribbon) {
  // The wall repaints the whole screen, so this must be called before anything else is drawn on
  // the canvas.
  FactoryWall(cr);
  DrawPanel(cr, 8, 56, kScreenW - 16, kScreenH - 64, palette::kPanel, 16);
  // Title ribbon.
  cairo_move_to(cr, 0, 8);
  cairo_line_to(cr, 250, 8);
  cairo_line_to(cr, 236, 28);
  cairo_line_to(cr, 250, 48);
  cairo_line_to(cr, 0, 48);
  cairo_close_path(cr);
  FillVertical(cr, 8, 48, Lighter(ribbon, 0.2), ribbon, true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The title is neither wrapped nor shrunk here, so it has to fit at size 26 between x 16 and the
  // ribbon's notch at 236.
  TitleText(cr, title, 16, 39, 26, kWhite, Align::kLeft);
}

void TitleText(cairo_t* cr, const std::string& text, double x, double y, double size,
               const Color& fill, Align align) {
  TextStyle style;
  style.size = size;
  style.fill = fill;
  // The outline is a tenth of the text size but at least 2: size 26 gives 2.6, and sizes up to 20
  // give 2.
  style.outline_width = std::max(2.0, size / 10);
  style.align = align;
  DrawText(cr, text, x, y, style);
}

void BodyText(cairo_t* cr, const std::string& text, double x, double y, double size, Align align,
              bool bold) {
  TextStyle style;
  style.size = size;
  style.fill = palette::kChocolate;
  style.bold = bold;
  style.align = align;
  DrawText(cr, text, x, y, style);
}

}  // namespace assetgen
