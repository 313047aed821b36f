// The window backend of a program linked with the headless backend alone: there is none.
#include "platform/platform.h"

namespace tessaril::platform {

std::unique_ptr<Backend> CreateWindowBackend(int) { return nullptr; }

}  // namespace tessaril::platform
