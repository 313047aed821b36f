// Writing the runtime's BGR pictures straight into a 32-bit window surface, zoomed.
#pragma once

#include <cstdint>

namespace tessaril::platform {

// Writes w x h pixels of a 24-bit BGR picture (rows `stride` bytes apart), each as a
// zoom x zoom block of 32-bit 0xAARRGGBB words with alpha 255, into `out` (rows `pitch` bytes
// apart). This is the window surface's own format on a 24- or 32-bit X display, so the area
// needs no intermediate surface and no general format conversion.
void WriteXrgbArea(const std::uint8_t* bgr, int stride, int w, int h, int zoom, std::uint8_t* out,
                   int pitch);

}  // namespace tessaril::platform
