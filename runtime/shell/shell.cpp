// Start-up sequence, frame step, event dispatch and exit path of the runtime shell.
#include "shell/shell.h"

#include <filesystem>
#include <system_error>

#include "display/compose.h"
#include "display/images.h"
#include "display/overlay.h"
#include "display/views.h"
#include "files/documents.h"
#include "shell/app_folders.h"
#include "shell/device.h"
#include "shell/diagnostics.h"
#include "shell/frame_clock.h"
#include "shell/random.h"
#include "shell/runtime.h"
#include "shell/sanitizer_defaults.h"  // every program that runs the runtime links this file
#include "shell/session.h"
#include "shell/simulator_keys.h"
#include "shell/tables.h"
#include "shell/window_memory.h"
#include "sound/sound.h"
#include "tessaril.h"
#include "text/keyboard.h"

#include "text/text_state.h"

namespace tessaril {
namespace {

constexpr const char* kWindowTitle = "Tessaril";

struct ShellState {
  std::unique_ptr<platform::Backend> backend;
  std::string folder;
  AppFolders folders;
  std::uint32_t frameCounter = 0;
  FrameClock clock;
  bool running = false;
  bool closed = false;
  bool paused = false;  // the frame clock is stopped; events are still handled
};

ShellState g_shell;
// Folders named for the next start in place of its folder's Assets/ and Documents/.
AppFolders g_nextFolders;

std::string WithSlash(std::string folder) {
  if (folder.empty()) return "./";
  if (folder.back() != '/') folder += '/';
  return folder;
}

void CreateFolder(const std::string& path) {
  std::error_code ignored;  // an existing or unwritable folder is not an error here
  std::filesystem::create_directory(path, ignored);
}

// Every table empty and the shell's other state as at start-up, for a fresh runtime.
void ResetRuntimeState() {
  ResetDevice();
  ResetRandom();
  ResetTables();
  ResetComposition();
  ResetOverlay();
}

void CloseWindow() {
  g_shell.running = false;
  g_shell.closed = true;
  SaveWindowMemory();
  if (g_shell.backend) g_shell.backend->CloseWindow();
}

void RunFrame() {
  SoundReleaseFinished();
  ++g_shell.frameCounter;
  g_shell.clock.Advance(g_shell.backend->Milliseconds());
  ClearScreen();
  AppFrame();
  if (!g_shell.running) return;
  DrawViews();
  CopyScreenToWindow();
  NoteOverlayFrame(g_shell.backend->Milliseconds());
  PresentScreen();
  AtFrameEnd();
}

// The folder's own Assets/ and Documents/, unless the host named others for this start.
void TakeFolders(const std::string& folder) {
  g_shell.folder = WithSlash(folder);
  g_shell.folders = FoldersBeside(g_shell.folder);
  if (!g_nextFolders.assets.empty()) g_shell.folders.assets = g_nextFolders.assets;
  if (!g_nextFolders.documents.empty()) g_shell.folders.documents = g_nextFolders.documents;
  g_nextFolders = AppFolders();
}

}  // namespace

platform::Backend& CurrentBackend() { return *g_shell.backend; }
bool HaveBackend() { return g_shell.backend != nullptr; }
const std::string& ExecutableFolder() { return g_shell.folder; }
std::string AssetPath(const std::string& name) { return g_shell.folders.assets + name; }
std::string DocumentPath(const std::string& name) { return g_shell.folders.documents + name; }
std::uint32_t FrameCounter() { return g_shell.frameCounter; }
bool Running() { return g_shell.running; }
bool Closed() { return g_shell.closed; }

void ShowMessageBox(const char* caption, const char* text) {
  if (MessageBoxSink sink = CurrentMessageBoxSink()) {
    sink(caption, text);
  } else if (HaveBackend()) {
    CurrentBackend().ShowMessageBox(caption, text);
  }
}

void TakeExitPath() {
  if (g_shell.closed) return;
  AppExit();
  CloseWindow();
}

void UseFoldersAtNextStart(const std::string& assets, const std::string& documents) {
  g_nextFolders = AppFolders{assets.empty() ? "" : WithSlash(assets),
                             documents.empty() ? "" : WithSlash(documents), false};
}

bool StartRuntime(std::unique_ptr<platform::Backend> backend, const std::string& folder) {
  ShutdownRuntime();
  ResetRuntimeState();
  g_shell = ShellState();
  g_shell.backend = std::move(backend);
  TakeFolders(folder);
  if (!g_shell.backend->OpenWindow(kWindowTitle, kWindowSize, kWindowSize)) {
    g_shell.backend.reset();
    return false;
  }
  // What the window's creation does, then the start-up sequence proper.
  CreateMeasuringFont();
  SoundInit();
  g_shell.frameCounter = 0;
  CreateFolder(g_shell.folders.documents);
  CreateFolder(g_shell.folders.assets);
  ResetDocuments();
  CreateSurfaces();
  SwitchOrientation(false);
  PrepareBuiltinImage();
  FontNativeInit();
  AppStart();
  if (g_shell.closed) return true;  // the application left during its own start
  RestoreWindowOrientation();
  g_shell.clock.Start(g_shell.backend->Milliseconds());
  g_shell.running = true;
  g_shell.backend->ShowWindow();
  PaintWindow();
  AtFrameEnd();
  return true;
}

unsigned FrameStep() {
  if (!g_shell.running || g_shell.paused) return kFramePeriodMs;
  const std::uint32_t wait = g_shell.clock.MsUntilDue(g_shell.backend->Milliseconds());
  if (wait > 0) return wait;
  RunFrame();
  return 0;
}

bool FramesPaused() { return g_shell.paused; }

void SetFramesPaused(bool paused) {
  if (!g_shell.running || paused == g_shell.paused) return;
  g_shell.paused = paused;
  // The clock starts again from now: the paused time is not made up in frames afterwards.
  if (!paused) g_shell.clock.Start(g_shell.backend->Milliseconds());
}

void StepOneFrame() {
  if (g_shell.running && g_shell.paused) RunFrame();
}

void HandleEvent(const platform::Event& event) {
  if (g_shell.closed || !g_shell.backend) return;
  RecordInput(event);
  switch (event.kind) {
    case platform::EventKind::kMouseDown:
      // The second press of a double click is not routed; its release is.
      if (event.clicks < 2) PointerPress(event.x, event.y);
      break;
    case platform::EventKind::kMouseMove:
      PointerMove(event.x, event.y);
      break;
    case platform::EventKind::kMouseUp:
      PointerRelease(event.x, event.y);
      break;
    case platform::EventKind::kChar:
      KeyboardChar(event.code, event.shift);
      break;
    case platform::EventKind::kExpose:
      PaintWindow();
      break;
    case platform::EventKind::kClose:
      CloseWindow();
      break;
    case platform::EventKind::kSimulatorKey:
      SimulatorKey(event.code);
      break;
  }
}

void ShutdownRuntime() {
  if (!g_shell.backend) return;
  MusicStop();
  g_shell.running = false;
  SoundExit();
  CloseAllDocuments();
  SaveWindowMemory();
  g_shell.backend->CloseWindow();
  g_shell.backend.reset();
  ResetRuntimeState();
}

}  // namespace tessaril
