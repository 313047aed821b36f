// The groups of pictures the generator writes; each group lives in its own file.
#pragma once

#include "picture_set.h"

namespace assetgen {

// Every button pair and the small control pictures kept beside them (buttons.cpp).
void MakeButtonPictures(PictureSet& set);
// The play field: background, belt, lever, dispensers, hazards, icons (play_field.cpp).
void MakePlayFieldPictures(PictureSet& set);
// Pictures laid over the round: verdict screens, pause, result, countdown, splash (overlays.cpp).
void MakeOverlayPictures(PictureSet& set);
// Menu backdrop and menu panels, help pages (menu_screens.cpp).
void MakeMenuPictures(PictureSet& set);

}  // namespace assetgen
