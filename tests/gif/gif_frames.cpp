// Says whether a GIF decodes whole (trailer included) and how many frames it holds.
// Usage: gif_frames GIF   (prints "FRAMES HUNDREDTHS": the stored frames and their delays'
// sum; exit 1 when the file is not a whole GIF)
#include <cstdio>
#include <string>

#include "gif_decode.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gif_frames GIF\n");
    return 2;
  }
  giftest::Gif gif;
  std::string error;
  if (!giftest::DecodeGif(argv[1], &gif, &error)) {
    std::printf("not a whole GIF: %s\n", error.c_str());
    return 1;
  }
  int total = 0;
  for (const giftest::Frame& f : gif.frames) total += f.delay;
  std::printf("%zu %d\n", gif.frames.size(), total);
  return 0;
}
