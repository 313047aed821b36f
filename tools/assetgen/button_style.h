// The shared look of buttons and badges: glossy outlined pills with outlined labels.
#pragma once

#include <cairo.h>

#include <string>

#include "draw.h"

namespace assetgen {

// Draws a pill-shaped button face filling a w x h picture; `pressed` sinks it and darkens it.
void DrawButtonFace(cairo_t* cr, double w, double h, const Color& colour, bool pressed,
                    double radius = -1);
// A button face with a centred label.
void DrawLabelButton(cairo_t* cr, double w, double h, const Color& colour, bool pressed,
                     const std::string& label, double font_size);
// A rounded panel with outline and soft shadow, used for boards and badges.
void DrawPanel(cairo_t* cr, double x, double y, double w, double h, const Color& fill,
               double radius = 14);

// How far a pressed face sinks, in pixels.
inline constexpr double kPressDepth = 2;

}  // namespace assetgen
