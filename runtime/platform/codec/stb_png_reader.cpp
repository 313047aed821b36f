// The PNG reader of platforms that have none of their own (the browser, Windows): the common
// kind of file in one pass of our own, every other kind by stb.
#include "platform/codec/common_png.h"
#include "platform/codec/stb_pictures.h"

namespace tessaril::platform {

bool DecodePngDirect(const unsigned char* data, std::size_t size, Picture* out) {
  return DecodeCommonPng(data, size, out) || DecodePngWithStb(data, size, out);
}

bool PngDecodesLater(const unsigned char* data, std::size_t size, int* width, int* height) {
  return CommonPngDecodes(data, size, width, height);
}

}  // namespace tessaril::platform
