// Journal replay and recording, and snapshots at frames, hooked onto the frame step.
#include "tools/session.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "core/runtime.h"
#include "shell/shell.h"
#include "tessaril_host.h"
#include "tools/gif_recorder.h"

namespace tessaril {
namespace {

// Keeps one shared session that feeds journal events back to the shell, writes live input to a new
// journal, and saves snapshots at chosen frames. LoadReplay and AppendJournal fill the queue, and
// DeliverDue drains it through Deliver into HandleEvent. RecordInput works the other way, turning
// platform events into journal lines. All of it is timed by FrameCounter. ReportSnapshotFailures
// reads the marks that Take leaves, so it has to run before ResetSession clears them.
struct Snapshot {
  SnapshotKind kind;
  int frame;
  std::string path;
  bool taken = false;
  bool failed = false;
};

// Delivered events stay in replay and next moves past them, so ReplayLastFrame still answers after
// the whole journal was played. The session owns the open record file.
struct Session {
  std::vector<JournalEvent> replay;
  std::size_t next = 0;  // first journal event not yet delivered
  std::vector<Snapshot> snapshots;
  std::FILE* record = nullptr;
  bool buttonHeld = false;  // moves are recorded only while a button is held
};

Session g_session;

platform::Event PointerEvent(platform::EventKind kind, const JournalEvent& e) {
  platform::Event event;
  event.kind = kind;
  event.x = e.x;
  event.y = e.y;
  // The journal's click count goes out with a press alone; moves and releases carry 1.
  event.clicks = kind == platform::EventKind::kMouseDown ? e.clicks : 1;
  return event;
}

void Deliver(const JournalEvent& e) {
  switch (e.kind) {
    case JournalKind::kPress:
      HandleEvent(PointerEvent(platform::EventKind::kMouseDown, e));
      break;
    case JournalKind::kMove:
      HandleEvent(PointerEvent(platform::EventKind::kMouseMove, e));
      break;
    case JournalKind::kRelease:
      HandleEvent(PointerEvent(platform::EventKind::kMouseUp, e));
      break;
    case JournalKind::kTap:
      // One journal line becomes two events, a press and a release at the same place within one
      // frame.
      HandleEvent(PointerEvent(platform::EventKind::kMouseDown, e));
      HandleEvent(PointerEvent(platform::EventKind::kMouseUp, e));
      break;
    case JournalKind::kChar: {
      platform::Event event;
      event.kind = platform::EventKind::kChar;
      event.code = e.code;
      event.shift = e.shift != 0;
      HandleEvent(event);
      break;
    }
  }
}

void DeliverDue() {
  const int now = static_cast<int>(FrameCounter());
  // Stops at the first event that is not yet due, so replay must be in frame order. With events
  // for frames 3, 5 and 9 waiting at frame 5, two go out and the third stays.
  while (g_session.next < g_session.replay.size() && Running() &&
         g_session.replay[g_session.next].frame <= now) {
    // The index moves on before the event is handled, so a nested call would start with the
    // following event and not repeat this one.
    Deliver(g_session.replay[g_session.next++]);
  }
}

void Take(Snapshot& s) {
  // Set before the write is tried, so a snapshot that fails is not tried again.
  s.taken = true;
  const int ok = s.kind == SnapshotKind::kScreen ? HostWriteScreenPng(s.path.c_str())
                                                 : HostWriteStateJson(s.path.c_str());
  s.failed = ok == 0;
}

void WriteLine(const JournalEvent& e) {
  const std::string line = FormatJournalEvent(e) + "\n";
  std::fputs(line.c_str(), g_session.record);
  // Every line reaches the file at once, so that any way out of the program leaves it whole.
  std::fflush(g_session.record);
}

}  // namespace

bool LoadReplay(const std::string& path, std::string* error) {
  std::vector<JournalEvent> events;
  if (!ReadJournal(path, &events, error)) return false;
  // The old journal is replaced only once the new one was read without error.
  g_session.replay = std::move(events);
  g_session.next = 0;
  if (Running()) DeliverDue();
  return true;
}

bool AppendJournal(const std::string& text, std::string* error) {
  // Live input may not be stamped with a frame that is over, nor go back before what is
  // already waiting, so that delivery keeps the journal's order.
  int first = Running() ? static_cast<int>(FrameCounter()) : 0;
  // Waiting events raise the lowest frame allowed: at frame 10 with the last one waiting for 15,
  // new lines start at 15. Once everything is delivered, they start at 10 again.
  if (g_session.next < g_session.replay.size() && g_session.replay.back().frame > first) {
    first = g_session.replay.back().frame;
  }
  std::istringstream in(text);
  std::vector<JournalEvent> events;
  if (!ParseJournalText(in, "text", first, &events, error)) return false;
  g_session.replay.insert(g_session.replay.end(), events.begin(), events.end());
  if (Running()) DeliverDue();
  return true;
}

int ReplayLastFrame() { return g_session.replay.empty() ? -1 : g_session.replay.back().frame; }

bool StartRecording(const std::string& path) {
  // Closes an earlier recording first, so its file is not leaked. That recording stays ended even
  // if the new file cannot be opened.
  StopRecording();
  // Binary: a journal's lines end in a line feed alone on every system, so that one recorded on
  // Windows reads the same everywhere.
  g_session.record = std::fopen(path.c_str(), "wb");
  g_session.buttonHeld = false;
  return g_session.record != nullptr;
}

void StopRecording() {
  if (g_session.record != nullptr) std::fclose(g_session.record);
  g_session.record = nullptr;
}

void RecordInput(const platform::Event& event) {
  if (g_session.record == nullptr) return;
  JournalEvent e;
  e.frame = static_cast<int>(FrameCounter());
  e.x = event.x;
  e.y = event.y;
  switch (event.kind) {
    case platform::EventKind::kMouseDown:
      e.kind = JournalKind::kPress;
      // Journal presses are single or double: a count of 3 is written as 2, and 0 as 1.
      e.clicks = event.clicks >= 2 ? 2 : 1;
      g_session.buttonHeld = true;
      break;
    case platform::EventKind::kMouseMove:
      if (!g_session.buttonHeld) return;
      e.kind = JournalKind::kMove;
      break;
    case platform::EventKind::kMouseUp:
      e.kind = JournalKind::kRelease;
      g_session.buttonHeld = false;
      break;
    case platform::EventKind::kChar:
      e.kind = JournalKind::kChar;
      e.code = event.code;
      e.shift = event.shift ? 1 : 0;
      break;
    default:
      return;
  }
  WriteLine(e);
}

void AddSnapshot(SnapshotKind kind, int frame, const std::string& path) {
  g_session.snapshots.push_back({kind, frame, path});
}

void AtFrameEnd() {
  const int now = static_cast<int>(FrameCounter());
  for (Snapshot& s : g_session.snapshots) {
    // Only an exact match counts, so a snapshot asked for after its frame is never taken and shows
    // up in the report.
    if (!s.taken && s.frame == now) Take(s);
  }
  RecordGifFrames();
  // Comes after the snapshots, so they show the frame before its own journal events act on it.
  DeliverDue();
}

int ReportSnapshotFailures(const char* program) {
  int failures = 0;
  const unsigned last = FrameCounter();
  for (const Snapshot& s : g_session.snapshots) {
    if (s.taken && !s.failed) continue;
    ++failures;
    // If the run ended at frame 50, an untaken snapshot for frame 20 was asked for too late, and
    // one for frame 80 was never reached.
    if (s.failed) {
      std::fprintf(stderr, "%s: cannot write '%s'\n", program, s.path.c_str());
    } else if (s.frame <= static_cast<int>(last)) {
      std::fprintf(stderr, "%s: frame %d was already over when '%s' was asked for\n", program,
                   s.frame, s.path.c_str());
    } else {
      std::fprintf(stderr,
                   "%s: frame %d is past the end of the run (the last frame was %u): '%s' "
                   "was not written\n",
                   program, s.frame, last, s.path.c_str());
    }
  }
  return failures + ReportGifFailures(program);
}

void ResetSession() {
  StopRecording();
  ResetGifRecordings();
  g_session.replay.clear();
  g_session.next = 0;
  g_session.snapshots.clear();
}

}  // namespace tessaril
