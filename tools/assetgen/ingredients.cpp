// Draws the cake ingredients so that base, cream and topping stack into one cake on the belt.
#include "ingredients.h"

#include <cmath>

#include "game/asset_names.h"
#include "layout.h"
#include "palette.h"

namespace assetgen {

namespace {

namespace names = cakeline::assets;
using namespace layout;

constexpr double kPi = 3.14159265358979323846;
constexpr double kLine = 2.0;  // outline width of ingredients at full size
constexpr double kToppingGrow = 1.2;

int Index(int kind) { return (kind - 1) & 3; }

// Runs `draw` in a box whose top-left is (x, y), scaled.
template <typename F>
void InBox(cairo_t* cr, double x, double y, double scale, F draw) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  draw();
  cairo_restore(cr);
}

// ---- Bases: a round sponge layer seen a little from above, with a filling stripe.

void BaseBody(cairo_t* cr, const Color& crumb, const Color& dark) {
  constexpr double kLeft = 2, kRight = kBaseW - 2, kTop = 3.5, kBottom = kBaseH - 2;
  // A shallow top face: the cream, drawn 46 pixels higher, only reaches the base's top edge.
  constexpr double kRy = 2.5;
  const double cx = kBaseW / 2.0;
  const double rx = (kRight - kLeft) / 2;
  // Side wall with a rounded bottom.
  cairo_move_to(cr, kLeft, kTop);
  cairo_line_to(cr, kLeft, kBottom - kRy);
  cairo_save(cr);
  cairo_translate(cr, cx, kBottom - kRy);
  cairo_scale(cr, rx, kRy);
  cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
  cairo_restore(cr);
  cairo_line_to(cr, kRight, kTop);
  cairo_close_path(cr);
  FillVertical(cr, kTop, kBottom, crumb, dark, true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, kLine);
  cairo_stroke(cr);
  // Top face.
  EllipsePath(cr, cx, kTop, rx, kRy);
  FillAndOutline(cr, Lighter(crumb, 0.25), kInk, kLine);
}

void BaseStripe(cairo_t* cr, const Color& stripe) {
  const double cx = kBaseW / 2.0;
  cairo_save(cr);
  cairo_translate(cr, cx, 15);
  cairo_scale(cr, (kBaseW - 4) / 2.0, 3);
  cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
  cairo_restore(cr);
  SetColor(cr, stripe);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
}

void BaseCrumbDots(cairo_t* cr, const Color& dot, int variant) {
  SetColor(cr, dot);
  for (int i = 0; i < 7; ++i) {
    const double sx = 7 + std::fmod(i * 13.7 + variant * 5.3, kBaseW - 14);
    const double sy = 12 + std::fmod(i * 7.9 + variant * 3.1, 14);
    EllipsePath(cr, sx, sy, 1.3, 1.0);
    cairo_fill(cr);
  }
}

// ---- Creams: a frosting cap with drips over the base's edge and piped rosettes on top.

// A scalloped round outline, the shape of cream piped through a star nozzle.
void RosettePath(cairo_t* cr, double cx, double cy, double r, int bumps) {
  constexpr int kSteps = 72;
  cairo_new_sub_path(cr);
  for (int i = 0; i < kSteps; ++i) {
    const double a = i * 2 * kPi / kSteps;
    const double rr = r * (1 + 0.1 * std::cos(bumps * a));
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void Rosette(cairo_t* cr, double cx, double cy, double r, const Color& fill, const Color& shade) {
  RosettePath(cr, cx, cy, r, 8);
  FillVertical(cr, cy - r, cy + r, Lighter(fill, 0.15), shade, true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The swirl the nozzle leaves in the middle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.45, -kPi * 0.9, kPi * 0.6);
  SetColor(cr, Darker(shade, 0.15));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// The frosting layer: a rounded cap and drips, outlined as one shape.
void FrostingCapPath(cairo_t* cr) {
  RoundedRectPath(cr, 3, 24, kCreamW - 6, 19, 9);
  const double xs[] = {9, 19, 35, 45};
  const double bottoms[] = {46, 47.5, 47, 45.5};
  for (int i = 0; i < 4; ++i) RoundedRectPath(cr, xs[i] - 3.5, 36, 7, bottoms[i] - 36, 3.5);
}
// ---- Toppings, drawn in the top part of their box so they sit on the swirl's tip.

void Cherry(cairo_t* cr) {
  const Color red = palette::kToppingMain[0];
  cairo_move_to(cr, 23, 6);
  cairo_curve_to(cr, 25, 2, 29, 1.5, 33, 2.5);
  SetColor(cr, Rgb(0x3E7A24));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  EllipsePath(cr, 33, 3.5, 5, 2.3);
  FillAndOutline(cr, Rgb(0x5CC13A), kInk, 1.2);
  EllipsePath(cr, 23, 12, 9.5, 9);
  FillAndOutline(cr, red, kInk, kLine);
  Gloss(cr, 19.5, 8.5, 4, 3, 0.9);
}

void LemonStar(cairo_t* cr) {
  StarPath(cr, 23, 13, 12, 5.5, 5, 0);
  FillAndOutline(cr, palette::kToppingMain[1], kInk, kLine);
  StarPath(cr, 23, 13.5, 6, 2.6, 5, 0);
  SetColor(cr, Rgb(0xFFF3A6));
  cairo_fill(cr);
}

void MintLeaf(cairo_t* cr, double angle) {
  cairo_save(cr);
  cairo_translate(cr, 23, 19);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, -7, -5, -6, -15, 0, -19);
  cairo_curve_to(cr, 6, -15, 7, -5, 0, 0);
  cairo_close_path(cr);
  FillAndOutline(cr, palette::kToppingMain[2], kInk, kLine);
  cairo_move_to(cr, 0, -2);
  cairo_line_to(cr, 0, -15);
  SetColor(cr, Rgb(0xB8F5B0));
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void HeartCandy(cairo_t* cr) {
  HeartPath(cr, 23, 13, 22);
  FillAndOutline(cr, palette::kToppingMain[3], kInk, kLine);
  Gloss(cr, 18, 8, 4, 3, 0.8);
}

}  // namespace

void DrawBase(cairo_t* cr, int kind, double x, double y, double scale) {
  const int k = Index(kind);
  InBox(cr, x, y, scale, [&] {
    BaseBody(cr, palette::kBaseCrumb[k], palette::kBaseDark[k]);
    const Color stripes[4] = {Rgb(0xE8384F), Rgb(0xFFF1DC), Rgb(0xFFFFFF), Rgb(0x3F7F1E)};
    BaseStripe(cr, stripes[k]);
    const Color dots[4] = {Rgb(0xC98A1F), Rgb(0x3A1A0A), Rgb(0xB03358), Rgb(0x4E8A25)};
    BaseCrumbDots(cr, dots[k], k);
  });
}

void DrawSquashedBase(cairo_t* cr, double x, double y, double scale) {
  InBox(cr, x, y, scale, [&] {
    // A flattened, splayed sponge with crumbs and the peel that did it.
    cairo_move_to(cr, 1, kBaseH - 2);
    cairo_curve_to(cr, 2, 18, 10, 14, 16, 17);
    cairo_curve_to(cr, 22, 12, 30, 15, 34, 16);
    cairo_curve_to(cr, 40, 14, 45, 19, kBaseW - 1, kBaseH - 2);
    cairo_close_path(cr);
    FillAndOutline(cr, Rgb(0xD9B47A), kInk, kLine);
    for (int i = 0; i < 5; ++i) {
      EllipsePath(cr, 6 + i * 9, 27 - (i % 2) * 3, 2, 1.5);
      FillAndOutline(cr, Rgb(0xB88A4A), kInk, 1);
    }
    // Banana peel on top.
    cairo_move_to(cr, 14, 16);
    cairo_curve_to(cr, 18, 6, 28, 6, 32, 15);
    cairo_curve_to(cr, 27, 11, 20, 11, 14, 16);
    cairo_close_path(cr);
    FillAndOutline(cr, Rgb(0xFFE14D), kInk, 1.5);
  });
}

void DrawCream(cairo_t* cr, int kind, double x, double y, double scale) {
  const int k = Index(kind);
  const Color fill = palette::kCream[k];
  const Color shade = palette::kCreamShade[k];
  InBox(cr, x, y, scale, [&] {
    // Stroke the whole cap wide first and fill it after, so overlapping parts share one
    // outline. Its bottom meets the base's top edge at y 46 of this box.
    FrostingCapPath(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2 * kLine);
    cairo_stroke_preserve(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    FillVertical(cr, 24, 48, fill, shade);
    Gloss(cr, 14, 31, 8, 2.5, 0.55);
    // Rosettes on top; the topping, drawn 16 pixels below this box's top, sits on the middle one.
    Rosette(cr, 12, 25, 6, fill, shade);
    Rosette(cr, 42, 25, 6, fill, shade);
    Rosette(cr, 27, 21, 7.5, fill, shade);
  });
}

void DrawTopping(cairo_t* cr, int kind, double x, double y, double scale) {
  InBox(cr, x, y, scale, [&] {
    // Drawn a fifth larger than the shapes' own size so that toppings stay recognisable in
    // the order column, where they are shrunk to 14x12.
    cairo_translate(cr, kToppingW / 2.0, 14);
    cairo_scale(cr, kToppingGrow, kToppingGrow);
    cairo_translate(cr, -kToppingW / 2.0, -12);
    switch (Index(kind)) {
      case 0:
        Cherry(cr);
        break;
      case 1:
        LemonStar(cr);
        break;
      case 2:
        MintLeaf(cr, -0.55);
        MintLeaf(cr, 0.55);
        MintLeaf(cr, 0);
        break;
      default:
        HeartCandy(cr);
        break;
    }
  });
}

void DrawCake(cairo_t* cr, int base, int cream, int topping, double x, double y, double scale) {
  if (base > 0) DrawBase(cr, base, x, y, scale);
  if (cream > 0) DrawCream(cr, cream, x + kCreamDx * scale, y + kCreamDy * scale, scale);
  if (topping > 0) DrawTopping(cr, topping, x, y + kToppingDy * scale, scale);
}

void DrawDollop(cairo_t* cr, int kind, double cx, double cy, double size) {
  const int k = Index(kind);
  // A big piped rosette, a little flattened, like the ones that crown a frosted cake.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.0, 0.85);
  Rosette(cr, 0, 0, size / 2, palette::kCream[k], palette::kCreamShade[k]);
  cairo_restore(cr);
  Gloss(cr, cx - size * 0.2, cy - size * 0.18, size * 0.14, size * 0.08, 0.7);
}

void MakeIngredientPictures(PictureSet& set) {
  for (int kind = 1; kind <= 4; ++kind) {
    const auto i = static_cast<std::size_t>(kind - 1);
    Canvas base(kBaseW, kBaseH);
    DrawBase(base.cr(), kind, 0, 0, 1);
    set.Add(names::kBaseImages[i], std::move(base));
    Canvas cream(kCreamW, kCreamH);
    DrawCream(cream.cr(), kind, 0, 0, 1);
    set.Add(names::kCreamImages[i], std::move(cream));
    Canvas topping(kToppingW, kToppingH);
    DrawTopping(topping.cr(), kind, 0, 0, 1);
    set.Add(names::kToppingImages[i], std::move(topping));
  }
  Canvas squashed(kBaseW, kBaseH);
  DrawSquashedBase(squashed.cr(), 0, 0, 1);
  set.Add(names::kSquashedBase, std::move(squashed));
}

namespace {

// Where the splat lands: the belt's surface below a missed cream.
constexpr double kSplatY = kBeltY - kCreamDropStopY + 2;
constexpr int kFallFrames = 3;  // frames 2..4 keep falling before the splat

// Frame n of a cream that falls and, missing every cake, splats on the belt and fades.
void DrawSplatFrame(cairo_t* cr, int kind, int n) {
  const int k = Index(kind);
  const double cx = kCreamDropCentre;
  if (n == 1) {
    DrawDollop(cr, kind, cx, 22, 30);
    return;
  }
  if (n <= 1 + kFallFrames) {
    // Still falling, stretching a little as it speeds up.
    const double cy = 22 + (n - 1) * 12;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.9, 1.0 + 0.08 * (n - 1));
    DrawDollop(cr, kind, 0, 0, 30);
    cairo_restore(cr);
    return;
  }
  const int step = n - 1 - kFallFrames;  // 1.. as the splat spreads
  const double spread = std::min(1.0, 0.45 + 0.18 * step);
  const double fade = std::max(0.0, 1.0 - 0.11 * std::max(0, step - 3));
  cairo_push_group(cr);
  // The puddle.
  cairo_save(cr);
  cairo_translate(cr, cx, kSplatY);
  cairo_scale(cr, spread, 1);
  cairo_new_sub_path(cr);
  for (int i = 0; i <= 16; ++i) {
    const double a = i * kPi / 8;
    const double r = (i % 2 == 0) ? 1.0 : 0.8;
    cairo_line_to(cr, 36 * r * std::cos(a), 8 * r * std::sin(a) - 2);
  }
  cairo_close_path(cr);
  cairo_restore(cr);
  FillAndOutline(cr, palette::kCream[k], kInk, 1.5);
  // Flying drops, rising then falling with the step.
  for (int i = 0; i < 6; ++i) {
    const double dir = (i - 2.5) / 2.5;
    const double t = step * 0.22;
    const double dx = dir * 32 * t;
    const double dy = -24 * t * (1 - 0.5 * t) * (1 - std::fabs(dir) * 0.4);
    EllipsePath(cr, cx + dx, kSplatY - 4 + dy, 3.2, 2.8);
    FillAndOutline(cr, palette::kCream[k], kInk, 1.2);
  }
  Gloss(cr, cx - 10 * spread, kSplatY - 4, 8 * spread, 2, 0.6);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, fade);
}

}  // namespace

void MakeCreamSplatPictures(PictureSet& set) {
  for (int kind = 1; kind <= 4; ++kind) {
    for (int n = 1; n <= names::kCreamSplatFrames; ++n) {
      Canvas frame(kCreamDropW, kCreamDropH);
      DrawSplatFrame(frame.cr(), kind, n);
      set.Add(names::CreamSplatFrame(kind, n), std::move(frame));
    }
  }
}

}  // namespace assetgen
