// Small picture files for tests, written with stb's PNG writer where there is no libpng (the
// Windows build).
#include "support/png_fixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testapp {
namespace {
// Offers the same functions as the libpng variant, with the picture packed into one byte buffer
// and handed to stb in a single call. Parent folders are made before each write, and a folder that
// cannot be made throws. Solid pictures go through WritePng as well.
void MakeParent(const std::string& path) {
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels,
              bool withAlpha) {
  MakeParent(path);
  const int channels = withAlpha ? 4 : 3;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * channels);
  // The loop stops at the shorter of the two: missing pixels stay zero and surplus ones are
  // ignored. A 2 x 2 RGB picture has 12 bytes, so it ends at i = 4.
  for (std::size_t i = 0; i < pixels.size() && i * channels < bytes.size(); ++i) {
    unsigned char* out = &bytes[i * channels];
    out[0] = pixels[i].r;
    out[1] = pixels[i].g;
    out[2] = pixels[i].b;
    if (withAlpha) out[3] = pixels[i].a;
  }
  // The last argument is the row length in bytes; rows are packed without padding. stb returns 0
  // on failure.
  return stbi_write_png(path.c_str(), width, height, channels, bytes.data(), width * channels) != 0;
}

bool WriteSolidPng(const std::string& path, int width, int height, Rgba colour, bool withAlpha) {
  return WritePng(path, width, height,
                  std::vector<Rgba>(static_cast<std::size_t>(width) * height, colour), withAlpha);
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  MakeParent(path);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testapp
