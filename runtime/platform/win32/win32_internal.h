// Pieces of the Win32 backend shared between its files, and windows.h with its usual guards.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX  // windows.h would otherwise define min and max as macros
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tessaril::platform {

// The effect channels and the music, mixed by the software mixer and played through the
// system's wave output.
std::unique_ptr<AudioOutput> CreateWin32Audio();

// A Windows path with "/" between its folders, as the runtime writes paths everywhere.
std::string WithForwardSlashes(std::string path);

// The folder of the running program, ending with "/".
std::string ProgramFolder();

}  // namespace tessaril::platform
