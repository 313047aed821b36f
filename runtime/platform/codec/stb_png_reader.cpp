// The PNG reader of platforms that have none of their own (the browser, Windows): stb's.
#include "platform/codec/stb_pictures.h"

namespace tessaril::platform {

bool DecodePngDirect(const unsigned char* data, std::size_t size, Picture* out) {
  return DecodePngWithStb(data, size, out);
}

}  // namespace tessaril::platform
