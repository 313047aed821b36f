// Allocation of decoded pictures.
#include "platform/platform.h"

namespace tessaril::platform {

void Picture::Allocate(int w, int h) {
  width = w;
  height = h;
  stride = (w * 3 + 3) & ~3;
  pixels.assign(static_cast<std::size_t>(stride) * h, 0);
  alpha.clear();
  hasKey = false;
  key = 0;
}

}  // namespace tessaril::platform
