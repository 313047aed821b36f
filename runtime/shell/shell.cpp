// Start-up sequence, frame step, event dispatch and exit path of the runtime shell.
#include "shell/shell.h"

#include <filesystem>
#include <system_error>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/sanitizer_defaults.h"  // every program that runs the runtime links this file
#include "display/compose.h"
#include "display/images.h"
#include "display/overlay.h"
#include "display/turn_cache.h"
#include "display/views.h"
#include "files/documents.h"
#include "input/buttons.h"
#include "input/touch.h"
#include "shell/app_folders.h"
#include "shell/device.h"
#include "sound/sound.h"
#include "tessaril.h"
#include "text/keyboard.h"

#include "text/text_state.h"
#include "text/text_tables.h"

namespace tessaril {
namespace {

constexpr const char* kWindowTitle = "Tessaril";

// The shell's own state beside the runtime record.
struct ShellState {
  FrameClock clock;
  bool paused = false;  // the frame clock is stopped; events are still handled
};

ShellState g_shell;
// The simulator's tools, kept across starts.
ShellHooks g_hooks;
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
  ClearTurnCache();  // its copies name slots that are about to hold other pictures
  ResetImageTable();
  ResetViewTable();
  ResetTouchTable();
  ResetButtonTable();
  ResetFontTables();
  ResetTextTable();
  ResetTextRecordTable();
  ResetEditTable();
  ResetComposition();
  ResetOverlay();
}

void Notify(void (*hook)()) {
  if (hook != nullptr) hook();
}

void CloseWindow() {
  RuntimeRecord& record = Record();
  record.running = false;
  record.closed = true;
  Notify(g_hooks.windowClosing);
  if (record.backend) record.backend->CloseWindow();
}

// The home button's exit path.
void ExitPath() {
  if (Record().closed) return;
  AppExit();
  CloseWindow();
}

void RunFrame() {
  RuntimeRecord& record = Record();
  SoundReleaseFinished();
  MusicTakeDecoded();
  ++record.frameCounter;
  g_shell.clock.Advance(record.backend->Milliseconds());
  ClearScreen();
  AppFrame();
  if (!record.running) return;
  DrawViews();
  CopyScreenToWindow();
  NoteOverlayFrame(record.backend->Milliseconds());
  PresentScreen();
  Notify(g_hooks.frameEnded);
}

// The folder's own Assets/ and Documents/, unless the host named others for this start.
void TakeFolders(const std::string& folder) {
  RuntimeRecord& record = Record();
  record.folder = WithSlash(folder);
  AppFolders folders = FoldersBeside(record.folder);
  if (!g_nextFolders.assets.empty()) folders.assets = g_nextFolders.assets;
  if (!g_nextFolders.documents.empty()) folders.documents = g_nextFolders.documents;
  g_nextFolders = AppFolders();
  record.assets = folders.assets;
  record.documents = folders.documents;
}

}  // namespace

void SetShellHooks(const ShellHooks& hooks) { g_hooks = hooks; }

void UseFoldersAtNextStart(const std::string& assets, const std::string& documents) {
  g_nextFolders = AppFolders{assets.empty() ? "" : WithSlash(assets),
                             documents.empty() ? "" : WithSlash(documents), false};
}

bool StartRuntime(std::unique_ptr<platform::Backend> backend, const std::string& folder) {
  ShutdownRuntime();
  RuntimeRecord& record = Record();
  record = RuntimeRecord();
  ResetRuntimeState();
  g_shell = ShellState();
  record.exitPath = ExitPath;
  SetPictureReplacedHook(RefreshViewsShowing);
  record.backend = std::move(backend);
  TakeFolders(folder);
  if (!record.backend->OpenWindow(kWindowTitle, kWindowSize, kWindowSize)) {
    record.backend.reset();
    return false;
  }
  // What the window's creation does, then the start-up sequence proper.
  CreateMeasuringFont();
  SoundInit();
  record.frameCounter = 0;
  CreateFolder(record.documents);
  CreateFolder(record.assets);
  ResetDocuments();
  CreateSurfaces();
  SwitchOrientation(false);
  PrepareBuiltinImage();
  FontNativeInit();
  AppStart();
  if (record.closed) return true;  // the application left during its own start
  Notify(g_hooks.appStarted);
  g_shell.clock.Start(record.backend->Milliseconds());
  record.running = true;
  record.backend->ShowWindow();
  PaintWindow();
  Notify(g_hooks.frameEnded);
  return true;
}

unsigned FrameStep() {
  if (!Running() || g_shell.paused) return kFramePeriodMs;
  const std::uint32_t wait = g_shell.clock.MsUntilDue(CurrentBackend().Milliseconds());
  if (wait > 0) return wait;
  RunFrame();
  return 0;
}

bool FramesPaused() { return g_shell.paused; }

void SetFramesPaused(bool paused) {
  if (!Running() || paused == g_shell.paused) return;
  g_shell.paused = paused;
  // The clock starts again from now: the paused time is not made up in frames afterwards.
  if (!paused) g_shell.clock.Start(CurrentBackend().Milliseconds());
}

void StepOneFrame() {
  if (Running() && g_shell.paused) RunFrame();
}

void HandleEvent(const platform::Event& event) {
  if (Closed() || !HaveBackend()) return;
  if (g_hooks.eventArrived != nullptr) g_hooks.eventArrived(event);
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
      if (g_hooks.simulatorKey != nullptr) g_hooks.simulatorKey(event.code);
      break;
  }
}

void ShutdownRuntime() {
  RuntimeRecord& record = Record();
  if (!record.backend) return;
  MusicStop();
  record.running = false;
  SoundExit();
  CloseAllDocuments();
  Notify(g_hooks.windowClosing);
  record.backend->CloseWindow();
  record.backend.reset();
  ResetRuntimeState();
}

}  // namespace tessaril
