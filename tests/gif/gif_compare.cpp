// Compares a GIF with the PNG screenshots of the same frames and says what differs.
// Usage: gif_compare GIF PREFIX FROM TO MAX_ERROR MAX_MEAN   (pictures PREFIX<N>.png)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gif_check.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: gif_compare GIF PREFIX FROM TO MAX_ERROR MAX_MEAN\n");
    return 2;
  }
  giftest::Gif gif;
  std::string error;
  if (!giftest::DecodeGif(argv[1], &gif, &error)) {
    std::printf("the GIF does not decode: %s\n", error.c_str());
    return 1;
  }
  std::vector<giftest::Picture> pictures;
  for (int n = std::atoi(argv[3]); n <= std::atoi(argv[4]); ++n) {
    giftest::Picture p;
    const std::string path = std::string(argv[2]) + std::to_string(n) + ".png";
    if (!giftest::ReadPngRgb(path, &p.width, &p.height, &p.rgb)) {
      std::printf("cannot read %s\n", path.c_str());
      return 1;
    }
    pictures.push_back(std::move(p));
  }
  const giftest::CheckResult r =
      giftest::CheckGif(gif, pictures, std::atoi(argv[5]), std::atof(argv[6]));
  std::printf("%zu pictures, %zu stored frames, largest colour difference %d, mean %.3f\n",
              pictures.size(), gif.frames.size(), r.maxError, r.meanError);
  for (const std::string& fault : r.faults) std::printf("FAULT: %s\n", fault.c_str());
  return r.faults.empty() ? 0 : 1;
}
