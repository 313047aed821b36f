// The device pictures and window shapes stored in the program.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace tessaril {

// Decodes the skin picture of an orientation and its window shape. Returns false if the stored
// data is damaged.
bool LoadSkin(bool landscape, platform::Picture* picture, std::vector<platform::ShapeRect>* shape);

}  // namespace tessaril
