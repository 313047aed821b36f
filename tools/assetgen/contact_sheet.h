// A review sheet: every generated picture, scaled into a grid cell with its name below.
#pragma once

#include <string>

#include "picture_set.h"

namespace assetgen {

// Writes the sheet of all kept pictures as a PNG; throws std::runtime_error on failure.
void WriteContactSheet(const PictureSet& set, const std::string& file_path);

}  // namespace assetgen
