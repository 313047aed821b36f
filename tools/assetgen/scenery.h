// Scenery shared by several screens: factory wall, sky, clouds, bunting, logo, coins, panels.
#pragma once

#include <cairo.h>

#include <string>

#include "draw.h"

namespace assetgen {

// Fills the whole screen with the striped wall of the cake factory.
void FactoryWall(cairo_t* cr);
// Fills the whole screen with the menu's sky and hills.
void SkyBackdrop(cairo_t* cr);
// A row of little triangle flags from x to x + w, hanging from y.
void Bunting(cairo_t* cr, double x, double y, double w);
// A puffy cloud centred at (cx, cy).
void Cloud(cairo_t* cr, double cx, double cy, double scale, double alpha);
// The game's name as a logo centred at (cx, cy).
void DrawLogo(cairo_t* cr, double cx, double cy, double scale);
// A gold coin with a cake stamp, radius r.
void CoinGlyph(cairo_t* cr, double cx, double cy, double r);
// A full-screen board for a menu panel: background, frame and a title ribbon at the top left.
void ScreenBoard(cairo_t* cr, const std::string& title, const Color& ribbon);
// Title text in the big outlined style, baseline at y.
void TitleText(cairo_t* cr, const std::string& text, double x, double y, double size,
               const Color& fill, Align align);
// Plain body text in dark ink, baseline at y.
void BodyText(cairo_t* cr, const std::string& text, double x, double y, double size, Align align,
              bool bold = false);

}  // namespace assetgen
