// The stb decoders' PNG reading on its own, for platforms without a PNG reader of their own.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace tessaril::platform {

// Decodes a PNG file held in memory with stb, laid out as the platform's PNG readers do.
bool DecodePngWithStb(const unsigned char* data, std::size_t size, Picture* out);

}  // namespace tessaril::platform
