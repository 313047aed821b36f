// Placeholder for native fonts until the font renderer is built.
#include "platform/platform.h"

namespace tessaril::platform {
std::unique_ptr<NativeFont> CreateNativeFont(const char*, int) { return nullptr; }
}  // namespace tessaril::platform
