// Input journals: pointer and character events, one a line, each stamped with the frame it follows.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace tessaril {

enum class JournalKind { kPress, kMove, kRelease, kTap, kChar };

// One journal line. A tap is a press and a release at one point, delivered together.
struct JournalEvent {
  int frame = 0;  // delivered after this frame ran, before the next one (0: before the first)
  JournalKind kind = JournalKind::kPress;
  int x = 0;  // window coordinates of pointer events
  int y = 0;
  int clicks = 1;  // 2 for the second press of a double click
  int code = 0;    // 8-bit character code
  int shift = 0;
};

// Reads one line. Blank and comment lines give true with *hasEvent false. A bad line gives false
// and says what is wrong in *error. `previousFrame` is the frame of the line before (or 0).
bool ParseJournalLine(const std::string& line, int previousFrame, JournalEvent* out, bool* hasEvent,
                      std::string* error);

// Reads journal lines from a stream named `name` in errors; no event may come before
// `firstFrame`. On failure *error is "journal NAME, line N: <what is wrong>".
bool ParseJournalText(std::istream& in, const std::string& name, int firstFrame,
                      std::vector<JournalEvent>* events, std::string* error);

// Reads a whole journal file. On failure *error is "journal FILE, line N: <what is wrong>" or
// "journal FILE: cannot be read".
bool ReadJournal(const std::string& path, std::vector<JournalEvent>* events, std::string* error);

// The event as one journal line, without the line end.
std::string FormatJournalEvent(const JournalEvent& event);

}  // namespace tessaril
