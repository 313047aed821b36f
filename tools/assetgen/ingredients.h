// The cake ingredients (bases, creams, toppings), the squashed base and the cream splat frames.
#pragma once

#include <cairo.h>

#include "picture_set.h"

namespace assetgen {

// Each draws one ingredient of kind 1..4 into its own box (the size of its picture) with the
// box's top-left corner at (x, y), scaled by `scale`.
void DrawBase(cairo_t* cr, int kind, double x, double y, double scale);
void DrawSquashedBase(cairo_t* cr, double x, double y, double scale);
void DrawCream(cairo_t* cr, int kind, double x, double y, double scale);
void DrawTopping(cairo_t* cr, int kind, double x, double y, double scale);
// A whole cake as it looks on the belt, the base's top-left at (x, y); kinds 0 leave a part out.
void DrawCake(cairo_t* cr, int base, int cream, int topping, double x, double y, double scale);
// A piped dollop of cream of the given kind, centred at (cx, cy), `size` pixels wide.
void DrawDollop(cairo_t* cr, int kind, double cx, double cy, double size);

// Writes 11..14, 21..24, 31..34 and 41.
void MakeIngredientPictures(PictureSet& set);
// Writes the twelve splat frames of each cream kind.
void MakeCreamSplatPictures(PictureSet& set);

}  // namespace assetgen
