// The variable-length LZW compression of GIF image data.
#pragma once

#include <cstdint>
#include <vector>

namespace tessaril::platform {

// Compresses colour indices (each below 1 << minCodeSize, minCodeSize 2..8) into GIF image data:
// the minimum code size byte, the codes in sub-blocks of up to 255 bytes, and the empty block
// that ends them.
std::vector<std::uint8_t> GifLzwEncode(const std::uint8_t* indices, std::size_t count,
                                       int minCodeSize);

}  // namespace tessaril::platform
