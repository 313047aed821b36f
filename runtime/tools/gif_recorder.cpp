// The screen's frames into animated GIFs: ranges of frames a host asked for, and the recording
// the window's key starts and stops. Each file is whole after every frame it holds.
#include "tools/gif_recorder.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "core/runtime.h"
#include "display/overlay.h"
#include "platform/gif_writer.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace tessaril {
namespace {

// Room for a problem's text: a path and a few numbers.
constexpr std::size_t kProblemTextSize = 4096;

struct GifRange {
  int from;
  int to;
  std::string path;
  std::unique_ptr<platform::GifWriter> writer;
  int first = -1;  // the first and last frame recorded; -1 before the first
  int last = -1;
  bool failed = false;   // the file could not be written
  bool stopped = false;  // no more frames: done, failed, or the screen turned
};

struct Recorder {
  std::vector<GifRange> ranges;
  std::unique_ptr<GifRange> live;  // the window key's recording
  std::string finished;            // the last recording written whole, until a host takes it
};

Recorder g_recorder;

// Adds the current screen to a recording, opening its file at its first frame. False when the
// recording cannot go on (the file failed, or the screen is no longer the size it began with).
bool AddScreen(GifRange& r, int frame) {
  int width = 0, height = 0, stride = 0;
  const unsigned char* pixels = HostScreen(&width, &height, &stride);
  if (pixels == nullptr) return false;
  if (!r.writer) {
    r.writer = std::make_unique<platform::GifWriter>();
    if (!r.writer->Open(r.path, width, height)) {
      r.failed = true;
      return false;
    }
    r.first = frame;
  }
  if (width != r.writer->Width() || height != r.writer->Height()) return false;
  if (!r.writer->AddFrame(pixels, stride)) {
    r.failed = true;
    return false;
  }
  r.last = frame;
  return true;
}

void Stop(GifRange& r) {
  r.stopped = true;
  if (r.writer && !r.writer->Close()) r.failed = true;
}

void StopLive(const char* how) {
  GifRange& r = *g_recorder.live;
  Stop(r);
  if (r.failed) {
    DebugPrint("Recording could not be written: %s\n", r.path.c_str());
  } else {
    DebugPrint("Recording saved%s: %s (frames %d to %d)\n", how, r.path.c_str(), r.first, r.last);
    g_recorder.finished = r.path;
  }
  g_recorder.live.reset();
  SetRecordingDot(false);
}

std::string RangeProblem(const GifRange& r, unsigned lastFrame) {
  char text[kProblemTextSize];
  if (r.failed) {
    std::snprintf(text, sizeof text, "cannot write '%s'", r.path.c_str());
  } else if (r.first >= 0) {
    std::snprintf(text, sizeof text, "'%s' holds frames %d to %d only, not %d to %d",
                  r.path.c_str(), r.first, r.last, r.from, r.to);
  } else if (r.from <= static_cast<int>(lastFrame)) {
    std::snprintf(text, sizeof text, "frames %d to %d were already over when '%s' was asked for",
                  r.from, r.to, r.path.c_str());
  } else {
    std::snprintf(text, sizeof text,
                  "frame %d is past the end of the run (the last frame was %u): '%s' "
                  "was not written",
                  r.from, lastFrame, r.path.c_str());
  }
  return text;
}

bool Whole(const GifRange& r) { return !r.failed && r.first == r.from && r.last == r.to; }

}  // namespace

void AddGifRange(int from, int to, const std::string& path) {
  GifRange r{from, to, path, nullptr};
  g_recorder.ranges.push_back(std::move(r));
}

void ToggleGifRecording() {
  if (g_recorder.live) {
    StopLive("");
    return;
  }
  const int frame = static_cast<int>(FrameCounter());
  const std::string path = DocumentPath("recording-" + std::to_string(frame) + ".gif");
  g_recorder.live.reset(new GifRange{frame, frame, path, nullptr});
  if (!AddScreen(*g_recorder.live, frame)) {
    StopLive("");
    return;
  }
  SetRecordingDot(true);
  DebugPrint("Recording started: %s\n", path.c_str());
}

bool GifRecording() { return g_recorder.live != nullptr; }

void RecordGifFrames() {
  const int now = static_cast<int>(FrameCounter());
  for (GifRange& r : g_recorder.ranges) {
    if (r.stopped || now < r.from || now > r.to || now == r.last) continue;
    if (!AddScreen(r, now) || now == r.to) Stop(r);
  }
  if (g_recorder.live && g_recorder.live->last != now && !AddScreen(*g_recorder.live, now)) {
    StopLive(" (the screen turned)");
  }
}

GifRangeStatus GifRangeStatusOf(const std::string& path, std::string* problem) {
  const unsigned now = FrameCounter();
  for (const GifRange& r : g_recorder.ranges) {
    if (r.path != path) continue;
    if (r.stopped && Whole(r)) return GifRangeStatus::kWhole;
    // A range past its last frame that never stopped was asked for too late to begin.
    if (!r.stopped && !r.failed && static_cast<int>(now) <= r.to) return GifRangeStatus::kUnderWay;
    *problem = RangeProblem(r, now);
    return GifRangeStatus::kFailed;
  }
  *problem = "no recording was asked for as '" + path + "'";
  return GifRangeStatus::kFailed;
}

std::string TakeFinishedRecording() { return std::exchange(g_recorder.finished, std::string()); }

int ReportGifFailures(const char* program) {
  int failures = 0;
  const unsigned lastFrame = FrameCounter();
  for (const GifRange& r : g_recorder.ranges) {
    if (Whole(r)) continue;
    ++failures;
    std::fprintf(stderr, "%s: %s\n", program, RangeProblem(r, lastFrame).c_str());
  }
  return failures;
}

void ResetGifRecordings() {
  if (g_recorder.live) StopLive("");
  for (GifRange& r : g_recorder.ranges) Stop(r);
  g_recorder.ranges.clear();
}

}  // namespace tessaril
