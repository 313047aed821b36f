// Draws the device pictures with cairo: body, bezel, home button, rotate button, tilt pad.
#pragma once

#include <cairo.h>

#include "core/device_geometry.h"

namespace skingen {

// The body's corner radius; it also decides how many rectangles the window shape needs.
inline constexpr double kBodyRadius = 72.0;

// Adds the outline of the device body to the current path.
void BodyPath(cairo_t* cr, const tessaril::DeviceGeometry& g);

// Paints the whole device picture for one orientation onto an RGB surface of the skin's size.
void PaintSkin(cairo_t* cr, const tessaril::DeviceGeometry& g, bool landscape);

}  // namespace skingen
