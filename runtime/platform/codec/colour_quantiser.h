// Colour quantisation of our own, for the GIF writer: a palette of at most 256 colours for a
// picture's pixels, and each pixel's nearest entry. Only the C++ standard library, and integer
// arithmetic only, so that the same pixels give the same bytes on every platform.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tessaril::platform {

struct QuantisedColours {
  std::vector<std::uint8_t> palette;  // RGB triples, between 1 and maxColours entries
  std::vector<std::uint8_t> indices;  // one a pixel: its palette entry
};

// Chooses at most `maxColours` (1..256) colours for `pixels` (0xRRGGBB each) and maps every
// pixel to its nearest entry (least squared RGB distance; of equally near entries the first),
// without dithering. `weights` holds each pixel's importance (0..255), or is empty for all 1:
// a pixel of weight 0 takes no part in the palette and gets index 0, which the caller replaces
// (the GIF writer's pixels that did not change).
//
// When the weighted pixels have no more distinct colours than `maxColours`, the palette is
// exactly those colours, in ascending 0xRRGGBB order. Otherwise Wu's method cuts the colour
// cube into boxes of least variance and the palette is the boxes' weighted means (entries the
// boxes leave over go to the colours farthest from them), then a few rounds of k-means (Lloyd's
// algorithm) over the distinct colours move each entry to the weighted mean of the colours
// nearest it. False when `weights` is neither empty nor one a pixel, when the weights add up to
// 2^32 or more, or when maxColours is out of range.
bool QuantiseColours(std::span<const std::uint32_t> pixels, std::span<const std::uint8_t> weights,
                     int maxColours, QuantisedColours* out);

}  // namespace tessaril::platform
