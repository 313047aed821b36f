// Lays all generated pictures out on one PNG, on a checkerboard that shows transparency.
#include "contact_sheet.h"

#include <algorithm>
#include <stdexcept>

#include "draw.h"
#include "file_util.h"

namespace assetgen {

namespace {

// Tiles the kept pictures of a set onto a white sheet, row by row, and saves it as a PNG.
// WriteContactSheet sizes the sheet from the number of entries and calls Cell for each one, which
// scales the picture to fit, lays a checkerboard exactly behind it and adds a caption with name
// and pixel size.
constexpr int kColumns = 8;
constexpr int kCellW = 200;
constexpr int kPictureH = 134;  // room for the picture within a cell
constexpr int kCaptionH = 16;
constexpr int kCellH = kPictureH + kCaptionH;
constexpr int kChecker = 8;
constexpr double kMaxUpscale = 2.0;  // small icons are enlarged up to this much

void Checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  // The clip trims squares that stick out when w or h is not a multiple of kChecker. Save and
  // restore confine it to this function, so the picture drawn next is not cut.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int cy = 0; cy * kChecker < h; ++cy) {
    for (int cx = 0; cx * kChecker < w; ++cx) {
      cairo_rectangle(cr, x + cx * kChecker, y + cy * kChecker, kChecker, kChecker);
      SetColor(cr, (cx + cy) % 2 == 0 ? Rgb(0xDDDDDD) : Rgb(0xF6F6F6));
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void Cell(cairo_t* cr, const PictureSet::Entry& entry, double x, double y) {
  const int w = cairo_image_surface_get_width(entry.surface);
  const int h = cairo_image_surface_get_height(entry.surface);
  // The tightest limit wins: a 384x63 picture is held by the width at 192 / 384 = 0.5, while a
  // 20x20 icon stops at 2.0. The 8.0 leaves a margin of at least 4 on every side, and max(1, ...)
  // avoids a division by zero.
  const double scale =
      std::min({kMaxUpscale, (kCellW - 8.0) / std::max(1, w), (kPictureH - 8.0) / std::max(1, h)});
  const double dw = w * scale, dh = h * scale;
  const double px = x + (kCellW - dw) / 2, py = y + (kPictureH - dh) / 2;
  Checkerboard(cr, px, py, dw, dh);
  cairo_save(cr);
  cairo_translate(cr, px, py);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, entry.surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  TextStyle caption;
  caption.size = 9;
  caption.bold = false;
  caption.fill = Rgb(0x222222);
  const std::string label = entry.name + " " + std::to_string(w) + "x" + std::to_string(h);
  // Long names shrink to fit their cell.
  const double fits = (kCellW - 6) / std::max(1.0, TextWidth(cr, label, caption));
  caption.size *= std::min(1.0, fits);
  DrawText(cr, label, x + kCellW / 2.0, y + kPictureH + 11, caption);
}

}  // namespace

void WriteContactSheet(const PictureSet& set, const std::string& file_path) {
  const auto& entries = set.kept();
  // Rounds up, so 17 entries need (17 + 7) / 8 = 3 rows. An empty set gives 0, which the max below
  // turns into one blank row.
  const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
  Canvas sheet(kColumns * kCellW, std::max(1, rows) * kCellH);
  cairo_t* cr = sheet.cr();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double x = static_cast<double>(i % kColumns) * kCellW;
    const double y = static_cast<double>(i / kColumns) * kCellH;
    Cell(cr, entries[i], x, y);
  }
  MakeParentFolders(file_path);
  if (cairo_surface_write_to_png(sheet.surface(), file_path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write the contact sheet " + file_path);
  }
}

}  // namespace assetgen
