// The game's pictures decoded by the two PNG paths of the platforms that read PNG with stb (the
// browser, Windows): stb's general path and the one-pass reader of the common kind. Prints the
// least time over several runs for all the files, in milliseconds.
// Usage: png_decode_bench IMAGES_FOLDER
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/codec/common_png.h"
#include "platform/codec/stb_pictures.h"

namespace {

constexpr int kRuns = 5;
using Bytes = std::vector<unsigned char>;
using Decoder = bool (*)(const unsigned char*, std::size_t, tessaril::platform::Picture*);

double LeastMilliseconds(const std::vector<Bytes>& files, Decoder decode) {
  double least = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (const Bytes& file : files) {
      tessaril::platform::Picture picture;
      if (!decode(file.data(), file.size(), &picture)) std::fprintf(stderr, "a file failed\n");
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    least = std::min(least, spent.count());
  }
  return least;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s IMAGES_FOLDER\n", argv[0]);
    return 2;
  }
  std::vector<Bytes> files;
  std::size_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    bytes += files.back().size();
  }
  std::printf("%zu files, %zu KB\n", files.size(), (bytes + 512) / 1024);
  std::printf("stb: %.1f ms\n", LeastMilliseconds(files, tessaril::platform::DecodePngWithStb));
  std::printf("one pass: %.1f ms\n", LeastMilliseconds(files, tessaril::platform::DecodeCommonPng));
  return 0;
}
