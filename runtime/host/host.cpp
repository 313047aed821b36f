// The embedding interface: windowed and headless entry, injected input, the screen, the sinks.
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/runtime.h"
#include "display/compose.h"
#include "display/images.h"
#include "display/views.h"
#include "files/documents.h"
#include "input/buttons.h"
#include "input/touch.h"
#include "shell/device.h"
#include "shell/shell.h"
#include "sound/sound_table.h"
#include "tessaril_host.h"
#include "text/text_internal.h"
#include "tools/control.h"
#include "tools/gif_recorder.h"
#include "tools/session.h"
#include "tools/simulator_tools.h"
#include "tools/window_memory.h"

namespace tessaril {
namespace {

// The pointer kinds that HostMouse takes, numbered from 1: press, move, release.
constexpr int kFirstMouseKind = 1;
// HostMouseClicks indexes this by kind minus kFirstMouseKind, so the order here must stay press,
// move, release.
constexpr platform::EventKind kMouseKinds[] = {platform::EventKind::kMouseDown,
                                               platform::EventKind::kMouseMove,
                                               platform::EventKind::kMouseUp};
// While a control client is connected the window's loop waits at most this long per turn.
constexpr unsigned kControlTurnMs = 4;

// The headless backend of the current run, when the runtime was started headless.
platform::HeadlessBackend* g_headless = nullptr;
// A clock reading the host asked for before the runtime existed.
bool g_clockPreset = false;
// Has a meaning only while g_clockPreset is true; the next headless start applies it and drops the
// flag.
std::uint32_t g_clockPresetValue = 0;

// Stays set across HostShutdown, so a restarted runtime keeps the same provider; null makes
// HostStateJson answer "{}".
HostStateProvider g_stateProvider = nullptr;

constexpr int kMaxZoom = 3;
int g_zoom = 1;
bool g_zoomGiven = false;  // HostSetZoom was called: the zoom wins over the remembered one
bool g_onTop = false;
// The app whose window settings are kept; empty: none are read or written.
std::string g_windowMemoryApp;
// The folder a windowed start uses in place of the executable's; empty for the executable's.
std::string g_windowFolder;
std::string g_journalError;
std::string g_controlError;

// True from a successful start until the app closes. Input, clock and frame calls test it first,
// so a call made too early or too late does nothing.
bool Live() { return HaveBackend() && !Closed(); }

}  // namespace
}  // namespace tessaril

using namespace tessaril;

// Returns 1 when the runtime is up and 0 after printing the reason to stderr. The zoom, folder,
// on-top and window memory settings are read here only, so their setters must be called before
// this.
int HostStartWindowed(void) {
  const std::string memoryPath =
      g_windowMemoryApp.empty() ? "" : WindowMemoryPath(g_windowMemoryApp);
  const WindowMemory kept = BeginWindowMemory(memoryPath, g_windowMemoryApp);
  // The command line's zoom first, then the remembered one, then the one that suits the screen.
  const int zoom = g_zoomGiven ? g_zoom : (kept.zoom != 0 ? kept.zoom : platform::PreferredZoom());
  NoteWindowZoom(zoom);
  std::unique_ptr<platform::Backend> backend = platform::CreateWindowBackend(zoom);
  if (!backend) {
    std::fprintf(stderr, "Tessaril: this program was built without a window; run it headless.\n");
    return 0;
  }
  // On-top, place and folder are all settled through the backend before StartRuntime, because
  // std::move leaves this pointer empty.
  backend->SetOnTop(g_onTop);
  if (kept.hasPlace) backend->SetWindowPlace(kept.x, kept.y);
  const std::string folder = g_windowFolder.empty() ? backend->ExecutableFolder() : g_windowFolder;
  InstallSimulatorTools();
  if (!StartRuntime(std::move(backend), folder)) {
    std::fprintf(stderr, "Tessaril: no window could be opened (is there a display?).\n");
    return 0;
  }
  return 1;
}

// Frames run one at a time and journal events are delivered right after each of them inside
// the frame step, also when the clock catches up several frames back to back.
void HostRunWindowLoop(int maxFrames) {
  // A maxFrames of 0 or less means no limit, as `reached` tests the sign before it uses the cast
  // value. The limit is compared with the runtime's frame counter, not with turns of this loop:
  // with the counter already at 10, a limit of 5 ends the loop at once.
  const auto limit = static_cast<std::uint32_t>(maxFrames);
  const auto reached = [&] { return maxFrames > 0 && FrameCounter() >= limit; };
  while (!Closed() && HaveBackend() && !reached()) {
    // Requests are read every turn; a turn lasts a frame period at the most.
    ControlPoll();
    platform::Event event;
    // One event is taken per turn and the loop starts over, so waiting input is used up before the
    // next frame step, and an event that closes the app ends the loop before another frame runs.
    if (CurrentBackend().PollEvent(&event)) {
      HandleEvent(event);
      continue;
    }
    // The result is the time in milliseconds to wait; 0 goes straight to the next turn. After a
    // picture is decoded the loop also starts over, since the decoding has used up part of that
    // wait and the old figure no longer holds.
    unsigned wait = FrameStep();
    // Time to spare before the next frame decodes a picture that waits, if one does.
    if (wait > 0 && DecodeOneWaitingPicture()) continue;
    // A wait of 15 becomes 4 while a client is connected, so that ControlPoll is reached again
    // soon.
    if (ControlHasClient() && wait > kControlTurnMs) wait = kControlTurnMs;
    // The frame step may have closed the app or reached the limit, so both are tested again to
    // avoid a last useless wait.
    if (wait > 0 && !Closed() && !reached()) CurrentBackend().Wait(wait);
  }
}

// Returns a process exit status, 0 for success and 1 for failure, the reverse of the 1 and 0 of
// the start calls. The screenshot has to come before HostShutdown, while the screen's pixels still
// exist.
int HostRunWindowed(int maxFrames, const char* screenshotPath) {
  if (!HostStartWindowed()) return 1;
  HostRunWindowLoop(maxFrames);
  int status = 0;
  if (screenshotPath != nullptr && !HostWriteScreenPng(screenshotPath)) {
    std::fprintf(stderr, "Tessaril: cannot write the screenshot '%s'\n", screenshotPath);
    status = 1;
  }
  HostShutdown();
  return status;
}

void HostSetZoom(int zoom) {
  // Brings the zoom into 1 to kMaxZoom: 0 becomes 1 and 7 becomes 3.
  g_zoom = zoom < 1 ? 1 : (zoom > kMaxZoom ? kMaxZoom : zoom);
  g_zoomGiven = true;
}

void HostSetWindowMemory(const char* app) { g_windowMemoryApp = app != nullptr ? app : ""; }

void HostSetOnTop(int onTop) { g_onTop = onTop != 0; }

void HostSetFolder(const char* folder) { g_windowFolder = folder != nullptr ? folder : ""; }

void HostSetFolders(const char* assets, const char* documents) {
  UseFoldersAtNextStart(assets != nullptr ? assets : "", documents != nullptr ? documents : "");
}

// The runtime takes ownership of the backend, and g_headless only borrows it. It is cleared first
// and set after StartRuntime succeeds, so a failed start never leaves it pointing at a destroyed
// backend.
int HostStartHeadless(const char* folder) {
  g_headless = nullptr;
  EndWindowMemory();  // headless runs neither read nor write the window's settings
  auto backend = platform::CreateHeadlessBackend();
  platform::HeadlessBackend* headless = backend.get();
  // The preset is applied before StartRuntime so that start-up already sees that clock, and it
  // serves one start only.
  if (g_clockPreset) headless->SetClock(g_clockPresetValue);
  g_clockPreset = false;
  InstallSimulatorTools();
  if (!StartRuntime(std::move(backend), folder != nullptr ? folder : "")) return 0;
  g_headless = headless;
  return 1;
}

// Moves the clock without running a frame; HostIdle does that. Without a headless backend it does
// nothing.
void HostAdvanceClock(int milliseconds) {
  if (g_headless != nullptr && Live()) g_headless->AdvanceClock(milliseconds);
}

void HostIdle(void) {
  if (Live()) FrameStep();
}

// Moves the clock one whole period before each step, so the frames do not depend on real time. It
// stops early when the app closes.
void HostRunFrames(int n) {
  for (int i = 0; i < n && Live(); ++i) {
    HostAdvanceClock(static_cast<int>(kFramePeriodMs));
    HostIdle();
  }
}

// Without a live headless run the value is kept for the next headless start; of several such calls
// the last one counts.
void HostSetClock(unsigned int milliseconds) {
  if (g_headless != nullptr && Live()) {
    g_headless->SetClock(milliseconds);
    return;
  }
  g_clockPreset = true;
  g_clockPresetValue = milliseconds;
}

int HostFrameCount(void) { return static_cast<int>(FrameCounter()); }

void HostMouseClicks(int kind, int x, int y, int clicks) {
  if (!Live()) return;
  platform::Event event;
  event.x = x;
  event.y = y;
  event.clicks = clicks;
  // Kind 2 gives index 1, a move; kinds 0 and 4 give -1 and 3, which are both ignored.
  const int index = kind - kFirstMouseKind;
  if (index < 0 || index >= static_cast<int>(std::size(kMouseKinds))) return;
  event.kind = kMouseKinds[index];
  HandleEvent(event);
}

void HostMouse(int kind, int x, int y) { HostMouseClicks(kind, x, y, 1); }

void HostChar(int code, int shift) {
  if (!Live()) return;
  platform::Event event;
  event.kind = platform::EventKind::kChar;
  event.code = code;
  event.shift = shift != 0;
  HandleEvent(event);
}

// The pointer refers to the runtime's own pixels, so the caller must not free it. Rows are
// `stride` apart, which need not match the width. When the result is null the sizes are left
// unwritten.
const unsigned char* HostScreen(int* width, int* height, int* stride) {
  Surface& screen = ScreenSurface();
  if (screen.pixels.empty()) return nullptr;
  const Rect& rect = CurrentGeometry().screen;
  if (width != nullptr) *width = rect.width;
  if (height != nullptr) *height = rect.height;
  if (stride != nullptr) *stride = screen.stride;
  return screen.pixels.data();
}

const unsigned char* HostWindow(int* width, int* height, int* stride) {
  Surface& window = WindowSurface();
  if (window.pixels.empty()) return nullptr;
  if (width != nullptr) *width = window.width;
  if (height != nullptr) *height = window.height;
  if (stride != nullptr) *stride = window.stride;
  return window.pixels.data();
}

int HostWriteScreenPng(const char* path) {
  int width = 0, height = 0, stride = 0;
  const unsigned char* pixels = HostScreen(&width, &height, &stride);
  if (pixels == nullptr || path == nullptr) return 0;
  return platform::WritePngFile(path, pixels, stride, width, height) ? 1 : 0;
}

void HostSetDiagnosticSink(void (*sink)(const char* text)) { SetDiagnosticSink(sink); }

void HostSetMessageBoxSink(void (*sink)(const char* caption, const char* text)) {
  SetMessageBoxSink(sink);
}

int HostAudioCaptureStart(const char* path) {
  if (g_headless == nullptr || !Live() || path == nullptr) return 0;
  return g_headless->StartAudioCapture(path) ? 1 : 0;
}

// Tests HaveBackend rather than Live, so a capture can still be ended after the app has closed, as
// HostShutdown needs.
void HostAudioCaptureStop(void) {
  if (g_headless != nullptr && HaveBackend()) g_headless->StopAudioCapture();
}

void HostSetStateProvider(HostStateProvider provider) { g_stateProvider = provider; }

const char* HostStateJson(void) {
  const char* text = g_stateProvider != nullptr ? g_stateProvider() : nullptr;
  return text != nullptr ? text : "{}";
}

int HostWriteStateJson(const char* path) {
  if (path == nullptr) return 0;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 0;
  const bool written = std::fputs(HostStateJson(), file) >= 0 && std::fputc('\n', file) != EOF;
  // The file is closed first, whether or not the writing worked. Buffered text may fail only at
  // the close, so both results must be good for a 1.
  return std::fclose(file) == 0 && written ? 1 : 0;
}

int HostReplayJournal(const char* path) {
  // Cleared first so that an old message is not taken for this call's; a null path returns 0 with
  // an empty message.
  g_journalError.clear();
  if (path == nullptr) return 0;
  return LoadReplay(path, &g_journalError) ? 1 : 0;
}

const char* HostJournalError(void) { return g_journalError.c_str(); }
int HostJournalLastFrame(void) { return ReplayLastFrame(); }

int HostAddJournal(const char* text) {
  g_journalError.clear();
  if (text == nullptr) return 0;
  return AppendJournal(text, &g_journalError) ? 1 : 0;
}

int HostRecordJournal(const char* path) { return path != nullptr && StartRecording(path) ? 1 : 0; }

void HostScreenshotAt(int frame, const char* path) {
  if (path != nullptr) AddSnapshot(SnapshotKind::kScreen, frame, path);
}

void HostStateAt(int frame, const char* path) {
  if (path != nullptr) AddSnapshot(SnapshotKind::kState, frame, path);
}

void HostGifAt(int from, int to, const char* path) {
  if (path != nullptr) AddGifRange(from, to, path);
}

int HostReportSnapshotFailures(const char* program) {
  return ReportSnapshotFailures(program != nullptr ? program : "Tessaril");
}

int HostWriteWindowPng(const char* path) {
  int width = 0, height = 0, stride = 0;
  const unsigned char* pixels = HostWindow(&width, &height, &stride);
  if (pixels == nullptr || path == nullptr) return 0;
  return platform::WritePngFile(path, pixels, stride, width, height) ? 1 : 0;
}

void HostGetTableSizes(HostTableSizes* sizes) {
  if (sizes == nullptr) return;
  *sizes = HostTableSizes{};
  // When nothing runs the caller gets all zeros rather than old counts.
  if (!Running()) return;
  sizes->images = ImageCount();
  sizes->views = ViewCount();
  sizes->touches = TouchCount();
  sizes->buttons = ButtonCount();
  sizes->fonts = FontCount();
  sizes->nativeFonts = NativeFontCount();
  sizes->texts = TextCount();
  sizes->textRecords = TextRecordCount();
  sizes->edits = EditCount();
  sizes->sounds = SoundCount();
  sizes->openDocuments = OpenDocumentCount();
}

int HostRunning(void) { return Running() ? 1 : 0; }

int HostControlOpen(const char* path) {
  g_controlError.clear();
  if (path == nullptr || !Live()) {
    g_controlError = "the app is not running";
    return 0;
  }
  // The control code is told whether the run is headless: such a run is served by
  // HostControlServe, a windowed one by the ControlPoll in HostRunWindowLoop.
  return ControlOpen(path, g_headless != nullptr, &g_controlError) ? 1 : 0;
}

const char* HostControlError(void) { return g_controlError.c_str(); }

void HostControlServe(int maxFrames) {
  if (g_headless != nullptr) ControlServe(maxFrames);
}

void HostControlClose(void) { ControlClose(); }

// The capture is stopped while its backend still exists, and g_headless is cleared only afterwards
// because the stop needs it. Settings such as zoom and folder are kept for the next start.
void HostShutdown(void) {
  ControlClose();
  HostAudioCaptureStop();
  ShutdownRuntime();
  ResetSession();
  g_headless = nullptr;
}
