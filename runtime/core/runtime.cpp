// The runtime record's one instance and the services read from it.
#include "core/runtime.h"

#include "core/diagnostics.h"

namespace tessaril {
namespace {

RuntimeRecord g_record;
// Gives SkinPicture an empty picture to refer to while the record has no skin; being static, it
// outlives the call.
const platform::Picture kNoSkin;

}  // namespace

RuntimeRecord& Record() { return g_record; }

// Dereferences unchecked: ask HaveBackend first wherever the runtime may not be started.
platform::Backend& CurrentBackend() { return *g_record.backend; }
bool HaveBackend() { return g_record.backend != nullptr; }
const std::string& ExecutableFolder() { return g_record.folder; }
// Plain joining, so the folder must already end with "/": "data/" and "a.png" give "data/a.png".
std::string AssetPath(const std::string& name) { return g_record.assets + name; }
std::string DocumentPath(const std::string& name) { return g_record.documents + name; }
std::uint32_t FrameCounter() { return g_record.frameCounter; }
bool Running() { return g_record.running; }
bool Closed() { return g_record.closed; }

const DeviceGeometry& CurrentGeometry() { return *g_record.geometry; }
bool IsLandscape() { return g_record.landscape; }
const platform::Picture& SkinPicture() {
  return g_record.skin != nullptr ? *g_record.skin : kNoSkin;
}

void ShowMessageBox(const char* caption, const char* text) {
  // A sink set by the host replaces the backend's box; with neither, the message is dropped,
  // whereas a diagnostic would go to stderr.
  if (MessageBoxSink sink = CurrentMessageBoxSink()) {
    sink(caption, text);
  } else if (HaveBackend()) {
    CurrentBackend().ShowMessageBox(caption, text);
  }
}

void TakeExitPath() {
  if (g_record.exitPath != nullptr) g_record.exitPath();
}

}  // namespace tessaril
