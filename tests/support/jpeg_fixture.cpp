// JPEG files written by libjpeg into memory, row by row from the caller's samples.
#include "support/jpeg_fixture.h"

#include <cstdio>  // libjpeg's header needs size_t and FILE declared before it
#include <cstdlib>

#include <jpeglib.h>

namespace testapp {

// Compresses a picture into memory, asking the callback for every channel of one row at a time.
// The steps follow the order libjpeg needs: error manager, create, destination, picture format,
// settings, rows, finish. The standard error manager ends the process on a fatal error, such as a
// width of zero, so no failure comes back to the caller.
std::vector<std::uint8_t> JpegFile(int width, int height, int quality, bool progressive,
                                   const JpegSample& sample) {
  constexpr int kChannels = 3;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  jpeg_mem_dest(&info, &buffer, &length);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = kChannels;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the colour space set above and overwrite quality and progression, so
  // those follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * kChannels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < kChannels; ++c) row[x * kChannels + c] = sample(x, y, c);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer and its length are final only after the finish call. Destroying the compressor does
  // not free the buffer.
  std::vector<std::uint8_t> out(buffer, buffer + length);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace testapp
