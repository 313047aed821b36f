// Writes BGR pictures as truecolour PNG files with libpng (screenshots and tools).
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace tessaril::platform {

// Row y is read from bgr + y * stride, so padding after the width * 3 pixel bytes is skipped. A
// false return after the open can leave an incomplete file at path.
bool WritePngFile(const std::string& path, const std::uint8_t* bgr, int stride, int width,
                  int height) {
  if (bgr == nullptr || width <= 0 || height <= 0) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Sized before setjmp, so a long jump out of libpng skips no destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  bool ok = png != nullptr && info != nullptr;
  // With no error handler given, libpng's default one jumps back here; ok turns false and control
  // falls through to the cleanup below.
  if (ok && setjmp(png_jmpbuf(png)) != 0) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* src = bgr + static_cast<std::size_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        // PNG wants red first: BGR bytes 10, 20, 30 are written as 30, 20, 10.
        row[x * 3 + 0] = src[x * 3 + 2];
        row[x * 3 + 1] = src[x * 3 + 1];
        row[x * 3 + 2] = src[x * 3 + 0];
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a write error may show only here.
  const bool closed = std::fclose(file) == 0;
  return ok && closed;
}

}  // namespace tessaril::platform
