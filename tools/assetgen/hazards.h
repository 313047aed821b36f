// Pictures of the hazards, the bad one, the explosion and the speed lever, as canvases so
// that both the play field and the help pages can use them.
#pragma once

#include "draw.h"

namespace assetgen {

Canvas MakeBadOnePicture();
Canvas MakeBananaPicture();
Canvas MakeBombPicture();
// A cork stopper `w` pixels wide for a dispenser nozzle.
Canvas MakeCorkPicture(int w);
Canvas MakePadlockPicture();
Canvas MakeExplosionPicture();
// The lever at speed 0, 1 or 2.
Canvas MakeLeverPicture(int speed);

// Paints a canvas onto another picture at (x, y), scaled.
void PaintCanvas(cairo_t* cr, const Canvas& canvas, double x, double y, double scale);

}  // namespace assetgen
