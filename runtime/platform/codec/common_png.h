// The common kind of PNG (8-bit RGB or RGBA, not interlaced, nothing but pixel data) decoded in
// one pass straight into a picture, for platforms whose PNG reader is stb's.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace tessaril::platform {

// Decodes the file when it is of the common kind and whole, giving exactly the picture stb's
// path gives; false leaves it to stb (another kind of PNG, or anything out of the ordinary,
// damage included), with `out` cleared.
bool DecodeCommonPng(const unsigned char* data, std::size_t size, Picture* out);
// Whether DecodeCommonPng decodes the file, found out by everything short of unfiltering its
// rows (the pixel data is inflated and each row's filter looked at); gives the picture's size.
bool CommonPngDecodes(const unsigned char* data, std::size_t size, int* width, int* height);

}  // namespace tessaril::platform
