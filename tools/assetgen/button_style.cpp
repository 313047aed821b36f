// Glossy cartoon button faces and panels shared by all screens.
#include "button_style.h"

#include <algorithm>

namespace assetgen {

namespace {
constexpr double kOutline = 2.5;
constexpr double kBevel = 3;  // depth of the darker lip under a released button
}  // namespace

void DrawButtonFace(cairo_t* cr, double w, double h, const Color& colour, bool pressed,
                    double radius) {
  const double r = radius < 0 ? std::min(w, h) / 2 - 1 : radius;
  const double inset = kOutline / 2 + 0.5;
  const double face_h = h - 2 * inset - kBevel;
  const double top = inset + (pressed ? kPressDepth : 0);
  const Color base = pressed ? Darker(colour, 0.15) : colour;
  // The lip below the face gives depth; a pressed face sits lower on it.
  RoundedRectPath(cr, inset, inset + kBevel, w - 2 * inset, face_h, r);
  FillAndOutline(cr, Darker(colour, 0.35), kInk, kOutline);
  RoundedRectPath(cr, inset, top, w - 2 * inset, face_h, r);
  FillVertical(cr, top, top + face_h, Lighter(base, 0.25), Darker(base, 0.08), true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, kOutline);
  cairo_stroke(cr);
  // Gloss along the top half.
  cairo_save(cr);
  RoundedRectPath(cr, inset + 4, top + 3, w - 2 * inset - 8, face_h * 0.42, std::max(1.0, r - 3));
  SetColor(cr, Color{1, 1, 1, pressed ? 0.2 : 0.35});
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawLabelButton(cairo_t* cr, double w, double h, const Color& colour, bool pressed,
                     const std::string& label, double font_size) {
  DrawButtonFace(cr, w, h, colour, pressed);
  TextStyle style;
  style.size = font_size;
  style.outline_width = std::max(1.5, font_size / 9);
  const double top = pressed ? kPressDepth : 0;
  DrawTextInBox(cr, label, 0, top, w, h - kBevel - 1, style);
}

void DrawPanel(cairo_t* cr, double x, double y, double w, double h, const Color& fill,
               double radius) {
  Shadow(cr, x, y, w, h, radius, 0.35);
  RoundedRectPath(cr, x, y, w, h, radius);
  FillVertical(cr, y, y + h, Lighter(fill, 0.15), fill, true);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

}  // namespace assetgen
