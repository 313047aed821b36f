// Drawing helpers over cairo: a picture canvas, colours, shapes and outlined cartoon text.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an optional opacity.
Color Rgb(unsigned rgb, double alpha = 1.0);
Color Mix(const Color& a, const Color& b, double t);
Color Darker(const Color& c, double amount);
Color Lighter(const Color& c, double amount);

// The cartoon look: every shape gets this dark chocolate outline.
extern const Color kInk;
extern const Color kWhite;
extern const Color kClear;

// A transparent ARGB picture with its cairo context; owns both.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&&) = delete;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Hands the surface to the caller (flushed); the canvas is empty afterwards.
  cairo_surface_t* Release();

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void SetColor(cairo_t* cr, const Color& c);

// Path builders (they only add to the current path).
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation);
void HeartPath(cairo_t* cr, double cx, double cy, double size);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with a colour and strokes it with the outline (keeps nothing).
void FillAndOutline(cairo_t* cr, const Color& fill, const Color& outline, double line_width);
// Fills the current path with a vertical gradient from `top` at y0 to `bottom` at y1.
void FillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                  bool preserve = false);
// A soft white highlight ellipse, the gloss on buttons and sweets.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
// A soft drop shadow under a rounded box.
void Shadow(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha);

enum class Align { kLeft, kCenter, kRight };

struct TextStyle {
  double size = 20;
  Color fill = kWhite;
  Color outline = kInk;
  double outline_width = 0;  // 0: no outline
  bool bold = true;
  Align align = Align::kCenter;
};

// Draws one line of text with its baseline at y; returns the advance width.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// Width of the text in the given style.
double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws text centred in the box, vertically centred on its capital height.
void DrawTextInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                   const TextStyle& style);
// Draws a paragraph wrapped to `width`, starting with the first baseline at y; returns the y
// below the last line.
double DrawWrapped(cairo_t* cr, const std::string& text, double x, double y, double width,
                   double line_height, const TextStyle& style);

}  // namespace assetgen
