// The game's program icon: a whole cake on a rounded tile, drawn at any size for the desktop.
//
// Usage: assetgen_icons OUTDIR SIZE...   writes OUTDIR/cakeline-SIZE.png for every size.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "draw.h"
#include "ingredients.h"

namespace {

// The tile fills the icon but for a margin; its corners and the cake's share of it, as
// fractions of the icon's size.
constexpr double kMargin = 0.04;
constexpr double kCornerRadius = 0.18;
constexpr double kOutline = 0.025;
constexpr double kCakeShare = 0.72;
constexpr unsigned kTileTop = 0xFFE9F2;
constexpr unsigned kTileBottom = 0xF7A8C8;
// The cake on the icon: strawberry base, chocolate cream, cherry on top (kinds 1..4 each).
constexpr int kBase = 1;
constexpr int kCream = 2;
constexpr int kTopping = 1;
constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;

// The cake's drawn extent at scale 1 with its base's corner at (0, 0), measured, not assumed.
void CakeExtent(double* x, double* y, double* w, double* h) {
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(recording);
  assetgen::DrawCake(cr, kBase, kCream, kTopping, 0, 0, 1);
  cairo_destroy(cr);
  cairo_recording_surface_ink_extents(recording, x, y, w, h);
  cairo_surface_destroy(recording);
}

void DrawTile(cairo_t* cr, int size) {
  const double margin = size * kMargin;
  const double side = size - 2 * margin;
  assetgen::RoundedRectPath(cr, margin, margin, side, side, size * kCornerRadius);
  assetgen::FillVertical(cr, margin, margin + side, assetgen::Rgb(kTileTop),
                         assetgen::Rgb(kTileBottom), true);
  assetgen::SetColor(cr, assetgen::kInk);
  cairo_set_line_width(cr, size * kOutline);
  cairo_stroke(cr);
}

bool WriteIcon(const std::string& folder, int size) {
  assetgen::Canvas canvas(size, size);
  DrawTile(canvas.cr(), size);
  double x = 0, y = 0, w = 0, h = 0;
  CakeExtent(&x, &y, &w, &h);
  const double scale = size * kCakeShare / (w > h ? w : h);
  const double left = (size - w * scale) / 2 - x * scale;
  const double top = (size - h * scale) / 2 - y * scale;
  assetgen::DrawCake(canvas.cr(), kBase, kCream, kTopping, left, top, scale);
  const std::string path = folder + "/cakeline-" + std::to_string(size) + ".png";
  cairo_surface_flush(canvas.surface());
  return cairo_surface_write_to_png(canvas.surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: assetgen_icons OUTDIR SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (*end != '\0' || size < kMinSize || size > kMaxSize) {
      std::fprintf(stderr, "assetgen_icons: a size is %d to %d pixels, not '%s'\n", kMinSize,
                   kMaxSize, argv[i]);
      return 2;
    }
    if (!WriteIcon(argv[1], static_cast<int>(size))) {
      std::fprintf(stderr, "assetgen_icons: cannot write the %ld-pixel icon into '%s'\n", size,
                   argv[1]);
      return 1;
    }
  }
  return 0;
}
