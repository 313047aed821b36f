// Small picture files for tests, written with libpng.
#include "support/png_fixture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testapp {
namespace {
// Writes test pictures through libpng and moves raw bytes to and from files. Both writing paths
// make the missing parent folders first, and a solid picture is a repeated colour passed to
// WritePng. Writers report a failed write as false, but a folder that cannot be made throws from
// create_directories.
void MakeParent(const std::string& path) {
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels,
              bool withAlpha) {
  MakeParent(path);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int channels = withAlpha ? 4 : 3;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * channels);
  bool ok = true;
  // On a fatal error libpng jumps back here with a nonzero value, and control goes on to the
  // shared cleanup. The row buffer is built before this point, so the jump does not skip its
  // destructor.
  if (setjmp(png_jmpbuf(png)) != 0) {
    ok = false;
  } else {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Pixels lie row by row from the top, and there must be at least width * height of them.
        const Rgba& p = pixels[static_cast<std::size_t>(y) * width + x];
        png_byte* out = &row[static_cast<std::size_t>(x) * channels];
        out[0] = p.r;
        out[1] = p.g;
        out[2] = p.b;
        if (withAlpha) out[3] = p.a;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return ok;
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
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testapp
