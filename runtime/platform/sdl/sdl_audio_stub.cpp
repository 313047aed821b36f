// Placeholder SDL audio until the mixer-backed output is built.
#include "platform/null_audio.h"
#include "platform/sdl/sdl_internal.h"

namespace tessaril::platform {
std::unique_ptr<AudioOutput> CreateSdlAudio() { return std::make_unique<NullAudio>(); }
}  // namespace tessaril::platform
