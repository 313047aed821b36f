// The device pictures: a graphite phone with a dark bezel and three simulated controls.
#include "skin_painter.h"

#include <cmath>
#include <utility>

namespace skingen {
namespace {

// Paints the device picture in layers from back to front, each drawn over the one before.
// PaintSkin fixes that order, the positions come from the geometry, and most sizes come from the
// constants below. All helpers share one cairo context, whose colour, line width and cap persist
// between calls, so each sets what it needs, and a changed cap or clip is put back afterwards.
// Fills and strokes consume the current path unless the preserving variant is used, so the next
// shape starts from an empty one.
constexpr double kPi = 3.14159265358979323846;

// Sizes of the drawn parts, in pixels. The controls are drawn a little inside the areas that
// react to presses, so a press near a control's picture still reaches it.
constexpr double kBodyInset = 0.5;
constexpr double kBandWidth = 5.0;
constexpr double kBezelMargin = 8.0;
constexpr double kBezelRadius = 12.0;
// The ring is 4 pixels wider than the cap all round, and that rim is what shows as the recess.
constexpr double kButtonRingRadius = 35.0;
constexpr double kButtonCapRadius = 31.0;
constexpr double kPadHalf = 40.0;
constexpr double kPadRadius = 9.0;
constexpr double kPadGridStep = 10.0;
constexpr double kSpeakerLength = 84.0;
constexpr double kSpeakerThickness = 8.0;
constexpr double kCameraRadius = 7.0;
constexpr double kSensorRadius = 3.0;
constexpr double kFeatureOffset = 62.0;  // distance of speaker and camera from the device edge

struct Rgb {
  double r, g, b;
};

// Splits 0xRRGGBB into fractions: 0x4b525c has red 75, which gives about 0.29.
Rgb Hex(unsigned c) {
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
}

void Stop(cairo_pattern_t* p, double at, unsigned colour, double alpha = 1.0) {
  const Rgb c = Hex(colour);
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

void SetColour(cairo_t* cr, unsigned colour, double alpha = 1.0) {
  const Rgb c = Hex(colour);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts a separate outline, so no line is drawn from an earlier current point. The arcs then
  // run clockwise from the top right, and cairo joins them with the straight sides. The radius
  // should not exceed half the shorter side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Body(cairo_t* cr, const tessaril::DeviceGeometry& g) {
  const double w = g.skinWidth, h = g.skinHeight;
  // Graphite, lit from the top left.
  cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, w * 0.35, h);
  Stop(face, 0.0, 0x4b525c);
  Stop(face, 0.45, 0x30353d);
  Stop(face, 1.0, 0x1c1f24);
  BodyPath(cr, g);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this releases only the one taken at
  // creation.
  cairo_pattern_destroy(face);

  // The flat front glass inside a metal band.
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, 0, 0, h);
  Stop(glass, 0.0, 0x2c3138);
  Stop(glass, 1.0, 0x191c20);
  // The radius shrinks by the same 5 pixels as the inset, to 67, so the band keeps an even width
  // around the corners.
  RoundedRect(cr, kBandWidth, kBandWidth, w - 2 * kBandWidth, h - 2 * kBandWidth,
              kBodyRadius - kBandWidth);
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);

  // Edge highlight: bright along the top, fading towards the bottom.
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, h);
  Stop(rim, 0.0, 0xffffff, 0.55);
  Stop(rim, 0.5, 0xffffff, 0.12);
  Stop(rim, 1.0, 0xffffff, 0.04);
  RoundedRect(cr, 2.0, 2.0, w - 4.0, h - 4.0, kBodyRadius - 2.0);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);

  // A fine inner line where band and glass meet.
  RoundedRect(cr, kBandWidth + 0.5, kBandWidth + 0.5, w - 2 * kBandWidth - 1,
              h - 2 * kBandWidth - 1, kBodyRadius - kBandWidth);
  SetColour(cr, 0x0c0d10, 0.8);
  // The path lies half a pixel in, so a 1-pixel stroke along the straight sides covers one pixel
  // column or row instead of blurring across two.
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void Bezel(cairo_t* cr, const tessaril::DeviceGeometry& g) {
  const tessaril::Rect& s = g.screen;
  RoundedRect(cr, s.x - kBezelMargin, s.y - kBezelMargin, s.width + 2 * kBezelMargin,
              s.height + 2 * kBezelMargin, kBezelRadius);
  SetColour(cr, 0x07080a);
  // Keeps the path so that the faint outline below can stroke the same shape.
  cairo_fill_preserve(cr);
  SetColour(cr, 0xffffff, 0.10);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // Covers the screen area exactly, leaving the 8-pixel margin around it as the visible bezel.
  cairo_rectangle(cr, s.x, s.y, s.width, s.height);
  SetColour(cr, 0x000000);
  cairo_fill(cr);
}

// Speaker slot, front camera and light sensor on the side opposite the controls.
void FrontFeatures(cairo_t* cr, const tessaril::DeviceGeometry& g, bool landscape) {
  const tessaril::Rect& s = g.screen;
  const double mid = landscape ? s.y + s.height / 2.0 : s.x + s.width / 2.0;
  const double across = kFeatureOffset;
  // Turns a position along the edge into a point, swapping the axes by orientation: 200 becomes
  // (200, 62) in portrait and (62, 200) in landscape.
  auto at = [&](double along) {
    return landscape ? std::pair<double, double>{across, along}
                     : std::pair<double, double>{along, across};
  };
  const double sw = landscape ? kSpeakerThickness : kSpeakerLength;
  const double sh = landscape ? kSpeakerLength : kSpeakerThickness;
  const auto [sx, sy] = at(mid);
  RoundedRect(cr, sx - sw / 2, sy - sh / 2, sw, sh, kSpeakerThickness / 2);
  SetColour(cr, 0x0a0b0d);
  cairo_fill_preserve(cr);
  SetColour(cr, 0xffffff, 0.12);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);

  // The camera centre sits 42 + 28 = 70 pixels before the middle of the slot; the sensor sits 66
  // after it.
  const auto [cx, cy] = at(mid - kSpeakerLength / 2 - 28);
  // The inner circle is shifted up and left, which puts the highlight off centre like a reflection
  // on glass.
  cairo_pattern_t* lens = cairo_pattern_create_radial(cx - 2, cy - 2, 1, cx, cy, kCameraRadius);
  Stop(lens, 0.0, 0x5a6b8c);
  Stop(lens, 0.5, 0x1a2030);
  Stop(lens, 1.0, 0x050608);
  cairo_arc(cr, cx, cy, kCameraRadius, 0, 2 * kPi);
  cairo_set_source(cr, lens);
  cairo_fill(cr);
  cairo_pattern_destroy(lens);

  const auto [lx, ly] = at(mid + kSpeakerLength / 2 + 24);
  cairo_arc(cr, lx, ly, kSensorRadius, 0, 2 * kPi);
  SetColour(cr, 0x101216);
  cairo_fill(cr);
}

// A round, slightly domed button sitting in a recessed ring.
void ButtonBase(cairo_t* cr, double cx, double cy) {
  // Dark at the top and light at the bottom reads as a hollow, because the body is lit from above.
  cairo_pattern_t* ring =
      cairo_pattern_create_linear(cx, cy - kButtonRingRadius, cx, cy + kButtonRingRadius);
  Stop(ring, 0.0, 0x101215);
  Stop(ring, 1.0, 0x4a505a);
  cairo_arc(cr, cx, cy, kButtonRingRadius, 0, 2 * kPi);
  cairo_set_source(cr, ring);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);

  // The cap is brightest towards the upper left, the opposite shading to the ring, so it looks
  // raised.
  cairo_pattern_t* cap = cairo_pattern_create_radial(cx - 9, cy - 11, 2, cx, cy, kButtonCapRadius);
  Stop(cap, 0.0, 0x4c535e);
  Stop(cap, 1.0, 0x22262c);
  cairo_arc(cr, cx, cy, kButtonCapRadius, 0, 2 * kPi);
  cairo_set_source(cr, cap);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(cap);
  SetColour(cr, 0xffffff, 0.10);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void HomeButton(cairo_t* cr, const tessaril::DeviceGeometry& g) {
  const double cx = g.home.x + g.home.width / 2.0;
  const double cy = g.home.y + g.home.height / 2.0;
  ButtonBase(cr, cx, cy);
  constexpr double kIcon = 20.0;
  RoundedRect(cr, cx - kIcon / 2, cy - kIcon / 2, kIcon, kIcon, 5.0);
  SetColour(cr, 0xe8ecf2, 0.75);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
}

void ArrowHead(cairo_t* cr, double x, double y, double angle) {
  constexpr double kLength = 8.0;
  constexpr double kSpread = 0.55;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x - kLength * std::cos(angle - kSpread),
                y - kLength * std::sin(angle - kSpread));
  cairo_line_to(cr, x - kLength * std::cos(angle + kSpread),
                y - kLength * std::sin(angle + kSpread));
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Two curved arrows chasing each other around a small phone outline.
void RotateButton(cairo_t* cr, const tessaril::DeviceGeometry& g) {
  const double cx = g.rotateX, cy = g.rotateY;
  ButtonBase(cr, cx, cy);
  constexpr double kArc = 18.0;
  SetColour(cr, 0x5ec8ff);
  cairo_set_line_width(cr, 3.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The starts are half a turn apart. Each arc spans 0.62 of a half turn, which leaves a gap for
  // its arrow head before the other arc begins.
  for (double start : {-kPi * 0.95, kPi * 0.05}) {
    const double end = start + kPi * 0.62;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, kArc, start, end);
    cairo_stroke(cr);
    // Places the tip about 4 pixels past the arc's end (18 * 0.22), so the head covers the rounded
    // line end. Angles grow clockwise on screen, so a quarter turn more gives the direction of
    // travel.
    const double tip = end + 0.22;
    ArrowHead(cr, cx + kArc * std::cos(tip), cy + kArc * std::sin(tip), tip + kPi / 2);
  }
  // The cap setting outlives this function, and round ends would lengthen the open lines of the
  // tilt pad drawn next.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  RoundedRect(cr, cx - 5, cy - 8, 10, 16, 2.5);
  SetColour(cr, 0xe8ecf2, 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// A recessed square with a green cross-hair grid: drag inside it to tilt the device.
void TiltPad(cairo_t* cr, const tessaril::DeviceGeometry& g) {
  const double cx = g.padX, cy = g.padY;
  const double left = cx - kPadHalf, top = cy - kPadHalf, size = 2 * kPadHalf;
  cairo_pattern_t* well = cairo_pattern_create_linear(0, top, 0, top + size);
  Stop(well, 0.0, 0x06100b);
  Stop(well, 1.0, 0x10241a);
  RoundedRect(cr, left, top, size, size, kPadRadius);
  cairo_set_source(cr, well);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(well);
  cairo_save(cr);
  // Clips to the rounded square but keeps its path for the stroke below. Only the inner half of
  // that 1.5-pixel border shows, and the grid lines cannot stick out at the corners.
  cairo_clip_preserve(cr);
  SetColour(cr, 0x4fd18b, 0.55);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);

  SetColour(cr, 0x4fd18b, 0.22);
  cairo_set_line_width(cr, 1.0);
  // Gives offsets 10, 20 and 30; 40 would fall on the border.
  for (double d = kPadGridStep; d < kPadHalf; d += kPadGridStep) {
    for (double sign : {-1.0, 1.0}) {
      // Snaps to a pixel centre so the thin lines stay sharp: 110.3 becomes 110.5, covering pixel
      // 110 alone.
      const double o = std::floor(cx + sign * d) + 0.5;
      const double p = std::floor(cy + sign * d) + 0.5;
      cairo_move_to(cr, o, top);
      cairo_line_to(cr, o, top + size);
      cairo_move_to(cr, left, p);
      cairo_line_to(cr, left + size, p);
    }
  }
  // Stroking all grid lines as one path keeps the crossings from getting brighter, as separate
  // translucent strokes would overlap there.
  cairo_stroke(cr);

  SetColour(cr, 0x6ff0a8, 0.85);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, cx, top + 4);
  cairo_line_to(cr, cx, top + size - 4);
  cairo_move_to(cr, left + 4, cy);
  cairo_line_to(cr, left + size - 4, cy);
  cairo_stroke(cr);
  for (double r : {12.0, 26.0}) {
    // Without a new sub-path, a line would join the previous circle to this one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  }
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 3.0, 0, 2 * kPi);
  cairo_fill(cr);
  // Lifts the clip, which would otherwise confine later drawing to the pad.
  cairo_restore(cr);
}

}  // namespace

void BodyPath(cairo_t* cr, const tessaril::DeviceGeometry& g) {
  RoundedRect(cr, kBodyInset, kBodyInset, g.skinWidth - 2 * kBodyInset,
              g.skinHeight - 2 * kBodyInset, kBodyRadius);
}

void PaintSkin(cairo_t* cr, const tessaril::DeviceGeometry& g, bool landscape) {
  // The rounded body leaves the corners of the picture uncovered, so they keep this black.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  Body(cr, g);
  Bezel(cr, g);
  FrontFeatures(cr, g, landscape);
  HomeButton(cr, g);
  RotateButton(cr, g);
  TiltPad(cr, g);
}

}  // namespace skingen
