// Services of the shell that every subsystem uses: the backend, folders, frame counter, messages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tessaril {

// The backend the runtime was started on. Only valid while the runtime is started.
platform::Backend& CurrentBackend();
bool HaveBackend();

// Folder of the executable, ending with "/", and the two folders beside it.
const std::string& ExecutableFolder();
std::string AssetPath(const std::string& name);
std::string DocumentPath(const std::string& name);

std::uint32_t FrameCounter();

// A modal message box (recorded by the headless backend, or passed to the host's sink).
void ShowMessageBox(const char* caption, const char* text);

// The home button's exit path: AppExit, then close the window.
void TakeExitPath();

}  // namespace tessaril
