// The device pictures and window shapes stored in the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tessaril {

// Decodes the skin picture of an orientation and its window shape. Returns false, with the
// picture and shape cleared, if the stored data is damaged.
bool LoadSkin(bool landscape, platform::Picture* picture, std::vector<platform::ShapeRect>* shape);

// Decodes region data (32-byte header: header size 32, kind 1, rectangle count, data size,
// bounding rectangle; then left, top, right, bottom per rectangle, little-endian 32-bit).
// Returns false, with `rects` empty, for anything that does not follow the layout.
bool DecodeRegionData(const std::uint8_t* data, std::size_t size,
                      std::vector<platform::ShapeRect>* rects);

}  // namespace tessaril
