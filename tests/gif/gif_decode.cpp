// GIF decoding for the tests through giflib, an implementation independent of the runtime's own
// writer, with the frames laid over each other as a viewer shows them.
#include "gif_decode.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>

namespace giftest {
namespace {

constexpr int kRgb = 3;

// Looks for the application extension that marks a looping GIF. The length is tested before memcmp
// so that a shorter block is not read past its end.
bool IsLoopExtension(const SavedImage& image) {
  for (int e = 0; e < image.ExtensionBlockCount; ++e) {
    const ExtensionBlock& b = image.ExtensionBlocks[e];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
        std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
      return true;
    }
  }
  return false;
}

// Draws one stored image over the canvas already in frame->shown. On a canvas 10 wide, pixel (3,
// 0) of an image at left 2, top 1 goes to byte (1 * 10 + 2 + 3) * 3 = 45.
void Lay(const SavedImage& image, const ColorMapObject* map, int width, Frame* frame) {
  const GifImageDesc& d = image.ImageDesc;
  for (int y = 0; y < d.Height; ++y) {
    for (int x = 0; x < d.Width; ++x) {
      const int index = image.RasterBits[y * d.Width + x];
      // The index is kept before the skip below, so that transparent pixels are recorded too and
      // indices stays one entry a pixel, row by row.
      frame->indices.push_back(static_cast<std::uint8_t>(index));
      if (index == frame->transparent || index >= map->ColorCount) continue;
      std::uint8_t* p = frame->shown.data() + ((d.Top + y) * width + d.Left + x) * kRgb;
      p[0] = map->Colors[index].Red;
      p[1] = map->Colors[index].Green;
      p[2] = map->Colors[index].Blue;
    }
  }
}

}  // namespace

bool DecodeGif(const std::string& path, Gif* gif, std::string* error) {
  int code = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &code);
  if (file == nullptr) {
    *error = GifErrorString(code);
    return false;
  }
  // Reads the whole file into memory; SavedImages and ImageCount are complete only after it.
  if (DGifSlurp(file) != GIF_OK) {
    *error = GifErrorString(file->Error);
    DGifCloseFile(file, &code);
    return false;
  }
  *gif = Gif();
  gif->width = file->SWidth;
  gif->height = file->SHeight;
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(gif->width) * gif->height * kRgb, 0);
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    if (IsLoopExtension(image)) gif->loops = true;
    GraphicsControlBlock gcb{};
    // A frame without a graphics control block keeps this value, which matches no pixel index, and
    // a delay of 0.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(file, i, &gcb);
    Frame frame;
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    frame.delay = gcb.DelayTime;
    frame.transparent = gcb.TransparentColor;
    // A frame's own colour table takes precedence over the one shared by the file.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : file->SColorMap;
    if (map == nullptr) {
      *error = "a frame without a colour table";
      DGifCloseFile(file, &code);
      return false;
    }
    frame.colours = map->ColorCount;
    // Each frame starts from what the one before left showing, and its result becomes the next
    // canvas. Pixels it skips or does not cover thus keep their earlier colour.
    frame.shown = canvas;
    Lay(image, map, gif->width, &frame);
    canvas = frame.shown;
    gif->frames.push_back(std::move(frame));
  }
  DGifCloseFile(file, &code);
  return true;
}

bool ReadPngRgb(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // The format must be set between the two read calls and before PNG_IMAGE_SIZE, which depends on
  // it: RGB takes 3 bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  rgb->assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means tightly packed rows, the layout that SamePixel's offsets expect.
  if (png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) == 0) return false;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return true;
}

}  // namespace giftest
