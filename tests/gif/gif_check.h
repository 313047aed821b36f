// Checks an animated GIF against the pictures it was made from, frame by frame.
#pragma once

#include <string>
#include <vector>

#include "gif_decode.h"

namespace giftest {

// One source picture, RGB rows top-down.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

struct CheckResult {
  std::vector<std::string> faults;  // empty when the GIF is right
  int maxError = 0;                 // the largest channel difference of a shown pixel
  double meanError = 0;             // the mean channel difference over all shown pixels
};

// The source frame each stored frame starts at, recovered from the delays (33 ms a frame,
// rounded hundredths carried), and one more entry: where the last one ends. Empty when the
// delays do not fit that clock.
std::vector<int> FrameStarts(const Gif& gif);

// Checks that the GIF shows every picture in turn at 33 ms a frame: its frames start exactly
// where the pictures change (identical pictures merged, nothing else); each stored rectangle
// is the tight box around the changed pixels; pixels that did not change keep exactly the
// colour shown before (transparent there); every shown colour is within maxError of its
// picture's and the mean difference within maxMean.
CheckResult CheckGif(const Gif& gif, const std::vector<Picture>& pictures, int maxError,
                     double maxMean);

}  // namespace giftest
