// What a host asked for around the frames of a run: journal replay, recording, snapshots.
#pragma once

#include <string>

#include "platform/platform.h"
#include "tools/journal.h"

namespace tessaril {

// Loads a journal to replay; events already due are delivered at once when the runtime runs.
bool LoadReplay(const std::string& path, std::string* error);
// Adds journal lines to the events still to deliver: input that arrives while the app runs
// (a control channel, a web page's tools). An event stamped with the current frame is
// delivered at once, as it would have been right after that frame. No line may be stamped
// before the current frame or before an event still waiting; then nothing is added and
// *error says "journal text, line N: <what is wrong>".
bool AppendJournal(const std::string& text, std::string* error);
// The frame of the journal's last event, -1 without events.
int ReplayLastFrame();

// Writes every pointer and character event that reaches the runtime to a journal file.
bool StartRecording(const std::string& path);
void StopRecording();
// Called for every event that reaches the runtime; writes it when recording.
void RecordInput(const platform::Event& event);

enum class SnapshotKind { kScreen, kState };
// Asks for a snapshot right after frame `frame` ran (0: right after start-up).
void AddSnapshot(SnapshotKind kind, int frame, const std::string& path);

// Runs after start-up and after each frame: the snapshots of this frame, the GIF recordings'
// frames, then the journal events stamped with it (and any earlier ones not yet delivered).
void AtFrameEnd();

// Says on stderr which snapshots were not taken (their frame was never reached) or could not be
// written, and which GIF recordings were not made whole. Returns how many.
int ReportSnapshotFailures(const char* program);

// Forgets the journal, the snapshots and the GIF ranges, and closes the recordings.
void ResetSession();

}  // namespace tessaril
