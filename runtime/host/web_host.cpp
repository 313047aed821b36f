// The host of an app in a web page: start-up on the browser backend, the frame loop driven by
// the page's animation frames, and the calls behind the page's `window.tessaril` interface.
//
// Frames run while they are due by the page's clock, at most kMaxCatchUpFrames back to back
// after a stall (a hidden tab gets no animation frames); each frame moves the runtime's clock
// by exactly one period, as a headless run does, so the same input gives the same frames.
// GIF recordings: ranges of frames the page asks for (written to the page's temporary files and
// handed over whole), and the simulator key's recordings, which the page downloads.
// Pointer, keys and journal lines enter through the runtime's one event path (HandleEvent).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/frame_clock.h"
#include "core/runtime.h"
#include "display/images.h"
#include "platform/web/web_backend.h"
#include "shell/shell.h"
#include "tessaril_host.h"
#include "text/keyboard.h"
#include "tools/gif_recorder.h"
#include "tools/simulator_tools.h"

namespace {

using tessaril::FrameClock;
using tessaril::kFramePeriodMs;

constexpr const char* kScreenshotPath = "/tmp/screenshot.png";
constexpr const char* kReplayPath = "/tmp/replay.journal";

tessaril::platform::WebBackend* g_web = nullptr;
// The page's own clock, in milliseconds: when the next frame is due.
FrameClock g_pageClock;
bool g_pageClockStarted = false;
std::string g_text;   // the last text handed to the page
int g_gifRanges = 0;  // how many GIF ranges the page has asked for
// How long the last frame run by tessaril_web_step took, in milliseconds of the page's
// high-resolution timer: a figure for measuring only, never read by the runtime or the app.
double g_lastStepMs = 0;

std::string GifPath(int id) { return "/tmp/range-" + std::to_string(id) + ".gif"; }

void RunOneFrame() {
  g_web->AdvanceClock(kFramePeriodMs);
  tessaril::FrameStep();
}

}  // namespace

EM_JS(int, PageWantsCapture, (), { return Module.tessarilPage.query.capture ? 1 : 0; });
EM_JS(int, PageHasReplay, (), { return Module.tessarilPage.replayLoaded ? 1 : 0; });
EM_JS(void, PageStarted, (int ok), { Module.tessarilPage.started(ok); });
EM_JS(void, PageReport, (const char* text),
      { Module.tessarilPage.messageBox("Tessaril", UTF8ToString(text)); });

int main() {
  auto backend = tessaril::platform::CreateWebBackend();
  g_web = backend.get();
  if (PageWantsCapture()) g_web->Audio().StartCapture();
  if (PageHasReplay() && !HostReplayJournal(kReplayPath)) PageReport(HostJournalError());
  tessaril::InstallSimulatorTools();
  if (!tessaril::StartRuntime(std::move(backend), "/")) {
    g_web = nullptr;
    PageStarted(0);
    return 0;
  }
  PageStarted(1);
  return 0;
}

// One animation frame of the page: the frames due by `nowMs` on the page's clock (the page
// passes the middle of the refresh interval that this animation frame's picture is shown in).
extern "C" EMSCRIPTEN_KEEPALIVE void tessaril_web_tick(double nowMs) {
  const auto now = static_cast<std::uint32_t>(static_cast<std::uint64_t>(nowMs));
  if (g_web == nullptr || !tessaril::Running() || tessaril::FramesPaused() || !g_pageClockStarted) {
    g_pageClock.Start(now);  // a stopped clock owes no frames when it goes on
    g_pageClockStarted = true;
    return;
  }
  while (tessaril::Running() && !tessaril::FramesPaused() && g_pageClock.MsUntilDue(now) == 0) {
    g_pageClock.Advance(now);  // past a long stall, only the last kMaxCatchUpFrames remain due
    RunOneFrame();
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void tessaril_web_pause(int paused) {
  tessaril::SetFramesPaused(paused != 0);
}

// One frame with the clock stopped; false when the app no longer runs.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaril_web_step() {
  if (g_web == nullptr || !tessaril::Running()) return 0;
  tessaril::SetFramesPaused(true);
  const double start = emscripten_get_now();
  g_web->AdvanceClock(kFramePeriodMs);
  tessaril::StepOneFrame();
  g_lastStepMs = emscripten_get_now() - start;
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE double tessaril_web_last_step_ms() { return g_lastStepMs; }

// Decodes one picture that waits to be decoded, with time the page has to spare; 0 when none
// waits.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaril_web_decode_waiting() {
  return g_web != nullptr && tessaril::Running() && tessaril::DecodeOneWaitingPicture() ? 1 : 0;
}

// The page's pointer: kind 1 press, 2 move, 3 release, in window coordinates; clicks 2 marks
// the second press of a double click.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaril_web_pointer(int kind, int x, int y, int clicks) {
  HostMouseClicks(kind, x, y, clicks);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tessaril_web_char(int code, int shift) {
  HostChar(code, shift);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tessaril_web_simulator_key(int code) {
  if (!tessaril::HaveBackend()) return;
  tessaril::platform::Event event;
  event.kind = tessaril::platform::EventKind::kSimulatorKey;
  event.code = code;
  tessaril::HandleEvent(event);
}

// The application screen as PNG bytes in the page's file system; its path, or "" on failure.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaril_web_screenshot() {
  return HostWriteScreenPng(kScreenshotPath) ? kScreenshotPath : "";
}

// The capture as WAV bytes; *size receives their count. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaril_web_capture(int* size) {
  g_text = g_web != nullptr ? g_web->Audio().CaptureWav() : std::string();
  *size = static_cast<int>(g_text.size());
  return g_text.data();
}

// 1 while characters reach an edit field: the page then brings up a phone's keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaril_web_wants_text() {
  return g_web != nullptr && tessaril::Running() && tessaril::EditHasFocus() ? 1 : 0;
}

// The runtime's own host calls, for the page's interface.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaril_web_frame() { return HostFrameCount(); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaril_web_state() { return HostStateJson(); }
// Journal lines; 0 with tessaril_web_journal_error() saying why when nothing was added.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaril_web_journal(const char* text) {
  return HostAddJournal(text);
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaril_web_journal_error() {
  return HostJournalError();
}

// Asks for frames `from` to `to` as a GIF; returns the number the page asks about it with.
// A range that starts at the frame just run takes its screen at once, as a range asked for
// before start-up takes the screen of frame 0.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaril_web_gif(int from, int to) {
  const int id = ++g_gifRanges;
  HostGifAt(from, to, GifPath(id).c_str());
  tessaril::RecordGifFrames();
  return id;
}

// The range's file while it stands: its path once whole, "" while it is under way, and
// "!" followed by what went wrong when it cannot be whole.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaril_web_gif_status(int id) {
  const std::string path = GifPath(id);
  std::string problem;
  switch (tessaril::GifRangeStatusOf(path, &problem)) {
    case tessaril::GifRangeStatus::kUnderWay:
      g_text.clear();
      break;
    case tessaril::GifRangeStatus::kWhole:
      g_text = path;
      break;
    case tessaril::GifRangeStatus::kFailed:
      g_text = "!" + problem;
      break;
  }
  return g_text.c_str();
}

// The file of the simulator key's recording that has just been written whole, or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaril_web_finished_recording() {
  g_text = tessaril::TakeFinishedRecording();
  return g_text.c_str();
}

// Where the page finds the device's parts in the window picture, for a phone's page that shows
// the application screen alone: `out` receives the screen's left, top, width and height, then
// the centres of the home and rotate buttons (a press there is the skin's own tap).
extern "C" EMSCRIPTEN_KEEPALIVE void tessaril_web_device_parts(int* out) {
  const tessaril::DeviceGeometry& g = tessaril::CurrentGeometry();
  const int parts[] = {g.screen.x,
                       g.screen.y,
                       g.screen.width,
                       g.screen.height,
                       g.home.x + g.home.width / 2,
                       g.home.y + g.home.height / 2,
                       g.rotateX,
                       g.rotateY};
  for (int i = 0; i < static_cast<int>(sizeof parts / sizeof parts[0]); ++i) out[i] = parts[i];
}
