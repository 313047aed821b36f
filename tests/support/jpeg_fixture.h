// JPEG files written by libjpeg, for tests and fuzzing corpora.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace testapp {

// The value of channel `channel` (0 red, 1 green, 2 blue) of the pixel at (x, y).
using JpegSample = std::function<std::uint8_t(int x, int y, int channel)>;

// A JPEG file of width x height RGB pixels at the given quality, baseline or progressive.
std::vector<std::uint8_t> JpegFile(int width, int height, int quality, bool progressive,
                                   const JpegSample& sample);

}  // namespace testapp
