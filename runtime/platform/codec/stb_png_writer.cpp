// Writes BGR pictures as truecolour PNG files with stb's writer, for platforms without libpng.
#include <cstdio>
#include <vector>

#include "platform/platform.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace tessaril::platform {
namespace {

constexpr int kRgb = 3;

struct Output {
  std::FILE* file;
  bool ok;
};

// The callback returns nothing, so a short write can only be noted in `ok`, which is never set
// back to true and is read once the encoder has returned.
void AppendToFile(void* context, void* data, int size) {
  auto* out = static_cast<Output*>(context);
  const auto bytes = static_cast<std::size_t>(size);
  if (std::fwrite(data, 1, bytes, out->file) != bytes) out->ok = false;
}

}  // namespace

bool WritePngFile(const std::string& path, const std::uint8_t* bgr, int stride, int width,
                  int height) {
  if (bgr == nullptr || width <= 0 || height <= 0) return false;
  // Widening `width` first keeps the whole product in `std::size_t`, so a large picture does not
  // overflow `int`.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * kRgb);
  for (int y = 0; y < height; ++y) {
    // Source rows lie `stride` bytes apart and may carry padding, while the copy is packed: at
    // width 5 its rows start 15 bytes apart, matching the row length given to stb.
    const std::uint8_t* src = bgr + static_cast<std::size_t>(y) * stride;
    std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * width * kRgb;
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3 + 0];
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  Output out{file, true};
  const bool written = stbi_write_png_to_func(AppendToFile, &out, width, height, kRgb, rgb.data(),
                                              width * kRgb) != 0;
  // Closing flushes what stdio still buffers, so a full disk may show only here; it runs even
  // after a failed write, and a partial file stays on disk.
  const bool closed = std::fclose(file) == 0;
  return written && out.ok && closed;
}

}  // namespace tessaril::platform
