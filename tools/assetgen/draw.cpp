// Drawing helpers over cairo shared by every picture of the game.
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

// Wraps cairo in a small drawing vocabulary: colour arithmetic, a Canvas owning a surface and its
// context, path builders, painters and text. Callers add shapes with the builders and then use a
// painter such as FillAndOutline, which consumes the path. The text functions restore the
// context's settings, but cairo does not count the current path among these, so finish a shape
// before drawing text.
constexpr double kPi = 3.14159265358979323846;
// Fonts installed with the project's packages; fontconfig falls back if one is missing.
constexpr const char* kFontFace = "DejaVu Sans";

void SelectFont(cairo_t* cr, const TextStyle& style) {
  cairo_select_font_face(cr, kFontFace, CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
}

}  // namespace

// These are filled in by calls to Rgb at start-up, so static initialisers in other source files
// should not count on their values.
const Color kInk = Rgb(0x4A2A1A);
const Color kWhite = Rgb(0xFFFFFF);
const Color kClear = Rgb(0x000000, 0.0);

// Shifts each channel to the low byte, masks it and scales it to 0..1: 0x4A2A1A becomes 74, 42 and
// 26, each divided by 255. Bits above the lowest 24 are ignored.
Color Rgb(unsigned rgb, double alpha) {
  return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
               alpha};
}

// Linear blend that includes the opacity: t = 0 gives a and t = 1 gives b. t is not clamped, so
// values outside that range extrapolate.
Color Mix(const Color& a, const Color& b, double t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t};
}

// The black it blends towards carries c's own alpha, so darkening leaves the opacity unchanged.
Color Darker(const Color& c, double amount) { return Mix(c, Color{0, 0, 0, c.a}, amount); }

Color Lighter(const Color& c, double amount) { return Mix(c, Color{1, 1, 1, c.a}, amount); }

// The context is created from the surface, so surface_ has to stay declared before cr_ in the
// class; members are initialised in declaration order.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot create a picture of " + std::to_string(width) + "x" +
                             std::to_string(height));
  }
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// The null checks cover canvases that were moved from or released.
Canvas::~Canvas() {
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
  // Clearing both pointers leaves the cleanup to the new owner; otherwise two destructors would
  // destroy the same objects.
  other.surface_ = nullptr;
  other.cr_ = nullptr;
}

// The context goes first, then the flush completes pending drawing so that the pixels can be read
// directly. The caller must destroy the returned surface. Afterwards cr() and surface() are null,
// while width() and height() keep their values.
cairo_surface_t* Canvas::Release() {
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_flush(surface_);
  cairo_surface_t* result = surface_;
  surface_ = nullptr;
  return result;
}

void SetColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Capped at half the shorter side so that the corners cannot overlap: a 20x10 box asked for
  // radius 8 gets 5.
  const double r = std::min(radius, std::min(w, h) / 2);
  // Drops the current point, so the first arc is not joined to an earlier shape. The straight
  // sides come from cairo linking one arc to the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Alternates between the two radii over 2 * points corners. Subtracting kPi / 2 puts the first tip
// straight up at rotation 0; with 8 points there are 16 corners, 22.5 degrees apart.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double radius = (i % 2 == 0) ? outer : inner;
    const double angle = rotation - kPi / 2 + i * kPi / points;
    cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
  }
  cairo_close_path(cr);
}

// Two mirrored curves lead from the bottom tip to the notch at cy - 0.45 * s and back, s being
// half of size.
void HeartPath(cairo_t* cr, double cx, double cy, double size) {
  const double s = size / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s);
  cairo_curve_to(cr, cx - s * 1.6, cy - s * 0.1, cx - s * 0.9, cy - s * 1.3, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.3, cx + s * 1.6, cy - s * 0.1, cx, cy + s);
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // The scale is in force just while the unit circle is added. Restoring it before the caller
  // strokes keeps the line width even all round. Neither radius may be 0, since cairo rejects a
  // matrix that cannot be inverted.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void FillAndOutline(cairo_t* cr, const Color& fill, const Color& outline, double line_width) {
  SetColor(cr, fill);
  // The fill without preserve also clears the path, so the caller ends up with an empty path in
  // both branches.
  if (line_width <= 0) {
    cairo_fill(cr);
    return;
  }
  cairo_fill_preserve(cr);
  SetColor(cr, outline);
  cairo_set_line_width(cr, line_width);
  cairo_stroke(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                  bool preserve) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, pattern);
  if (preserve) {
    cairo_fill_preserve(cr);
  } else {
    cairo_fill(cr);
  }
  // The context holds its own reference to the pattern, so this one can be dropped.
  cairo_pattern_destroy(pattern);
}

// A radial gradient on the unit circle, from alpha at the centre to 0 at the rim, is stretched
// into an ellipse by the scale. The arc joins any path still pending, so call this after earlier
// shapes are painted.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(pattern, 1, 1, 1, 1, 0);
  cairo_set_source(cr, pattern);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
}

void Shadow(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha) {
  // A few widening translucent layers stand in for a blur.
  constexpr int kLayers = 4;
  // All layers overlap in the middle and fewer do towards the rim, which makes the fade. With
  // alpha 0.4 each layer has 0.1, and four of them build up to about 0.34. The + 2 moves the
  // shadow downwards.
  for (int i = kLayers; i >= 1; --i) {
    RoundedRectPath(cr, x - i, y - i + 2, w + 2 * i, h + 2 * i, radius + i);
    SetColor(cr, Color{0.15, 0.05, 0.0, alpha / kLayers});
    cairo_fill(cr);
  }
}

// Measures the advance, the same quantity DrawText aligns by, so widths computed here agree with
// what is drawn.
double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
  cairo_save(cr);
  SelectFont(cr, style);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_restore(cr);
  return extents.x_advance;
}

double DrawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
  cairo_save(cr);
  SelectFont(cr, style);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  double left = x;
  if (style.align == Align::kCenter) left = x - extents.x_advance / 2;
  if (style.align == Align::kRight) left = x - extents.x_advance;
  cairo_move_to(cr, left, y);
  cairo_text_path(cr, text.c_str());
  if (style.outline_width > 0) {
    // Stroke first so the outline grows outwards only.
    SetColor(cr, style.outline);
    // Half of a stroke falls inside the letters and is covered by the fill below, so doubling the
    // width leaves outline_width visible outside.
    cairo_set_line_width(cr, style.outline_width * 2);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, style.fill);
  cairo_fill(cr);
  cairo_restore(cr);
  return extents.x_advance;
}

void DrawTextInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                   const TextStyle& style) {
  // Capital height is close to 0.73 of the em size in the sans faces used here.
  const double cap = style.size * 0.73;
  TextStyle centred = style;
  centred.align = Align::kCenter;
  // Puts the baseline half a capital below the box's middle: with h = 40 and size 20, cap is 14.6
  // and the baseline lies at y + 27.3.
  DrawText(cr, text, x + w / 2, y + (h + cap) / 2, centred);
}

double DrawWrapped(cairo_t* cr, const std::string& text, double x, double y, double width,
                   double line_height, const TextStyle& style) {
  // Reading by whitespace collapses runs of blanks and treats line breaks in the text as ordinary
  // spaces.
  std::istringstream words(text);
  std::string word;
  std::string line;
  std::vector<std::string> lines;
  while (words >> word) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    // The check for an empty line lets a word wider than width take a line of its own, overflowing
    // it, instead of pushing out a blank line first.
    if (!line.empty() && TextWidth(cr, candidate, style) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  TextStyle left = style;
  left.align = Align::kLeft;
  for (const std::string& l : lines) {
    DrawText(cr, l, x, y, left);
    y += line_height;
  }
  // y has moved on once per line, so this is the next free baseline; empty text returns y
  // unchanged.
  return y;
}

}  // namespace assetgen
