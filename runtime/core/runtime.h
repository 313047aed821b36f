// The runtime record: what every subsystem reads of the running runtime (the backend, the
// folders, the frame counter, the device's orientation and skin) and the services they share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/device_geometry.h"
#include "platform/platform.h"

namespace tessaril {

// The running runtime's own facts. The shell fills it as it starts, runs frames, turns the device
// and stops; the subsystems read it through the functions below.
struct RuntimeRecord {
  std::unique_ptr<platform::Backend> backend;
  std::string folder;     // the executable's folder (or the one the host named), ending with "/"
  std::string assets;     // where pictures, sounds and fonts are read, ending with "/"
  std::string documents;  // where document files are kept, ending with "/"
  std::uint32_t frameCounter = 0;
  bool running = false;  // frames run: after start-up, until the window closes
  bool closed = false;   // the window has closed (exit path or any other close)
  bool landscape = false;
  const DeviceGeometry* geometry = &kPortraitGeometry;
  const platform::Picture* skin = nullptr;  // the device picture of the current orientation
  void (*exitPath)() = nullptr;             // what the home button and Escape do
};

// The record itself, for the shell that keeps it.
RuntimeRecord& Record();

// The backend the runtime was started on. Only valid while the runtime is started.
platform::Backend& CurrentBackend();
bool HaveBackend();

// Folder of the executable, ending with "/", and the two folders beside it.
const std::string& ExecutableFolder();
std::string AssetPath(const std::string& name);
std::string DocumentPath(const std::string& name);

std::uint32_t FrameCounter();
bool Running();
bool Closed();

// Where the screen and the device's controls lie in the current orientation, and its picture.
const DeviceGeometry& CurrentGeometry();
bool IsLandscape();
const platform::Picture& SkinPicture();

// A modal message box (recorded by the headless backend, or passed to the host's sink).
void ShowMessageBox(const char* caption, const char* text);

// The home button's exit path: AppExit, then close the window. Does nothing before the shell
// has started.
void TakeExitPath();

}  // namespace tessaril
