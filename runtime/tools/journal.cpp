// Input journals: parsing lines into events with exact error texts, and writing events as lines.
#include "tools/journal.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tessaril {
namespace {

// The narrowing cast in Number relies on these bounds: the largest, 100000000, still fits a 32-bit
// int. A limit raised past 2147483647 would let accepted values change in the cast.
constexpr long kMaxFrame = 100000000;
constexpr long kMaxCoordinate = 10000;
constexpr long kMaxCode = 255;
constexpr char kCommentMark = '#';

struct WordKind {
  const char* word;
  JournalKind kind;
};
// Read in both directions: Kind goes from word to kind, WordOf from kind to word. The expected
// words in Kind's error text are written out by hand, so a new row has to be added there as well.
constexpr WordKind kWords[] = {{"tap", JournalKind::kTap},
                               {"press", JournalKind::kPress},
                               {"move", JournalKind::kMove},
                               {"release", JournalKind::kRelease},
                               {"char", JournalKind::kChar}};

const char* WordOf(JournalKind kind) {
  for (const WordKind& w : kWords) {
    if (w.kind == kind) return w.word;
  }
  // Reached only by a kind without a row in kWords; Kind would refuse the "?" if such a line were
  // read back.
  return "?";
}

// The line's fields before any comment mark.
std::vector<std::string> Fields(const std::string& line) {
  // Without a mark, find gives npos and substr keeps the whole line. The mark cuts even inside a
  // field, so "5 tap 10 20#x" gives four fields.
  std::istringstream in(line.substr(0, line.find(kCommentMark)));
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

bool WholeNumber(const std::string& text, long* value) {
  if (text.empty()) return false;
  // strtol reports overflow only through errno and does not clear it on success, so a stale value
  // would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  *value = std::strtol(text.c_str(), &end, 10);
  // The conversion must reach the terminator: "12a" stops at the 'a', and a lone "-" converts
  // nothing and leaves `end` at its start, so both are refused.
  return *end == '\0' && errno == 0;
}

// Field `index` as a number in lo..hi; `name` is how the error text calls it.
bool Number(const std::vector<std::string>& fields, std::size_t index, const char* name, long lo,
            long hi, int* out, std::string* error) {
  if (index >= fields.size()) {
    *error = std::string("missing ") + name;
    return false;
  }
  long value = 0;
  if (!WholeNumber(fields[index], &value)) {
    *error = std::string(name) + " '" + fields[index] + "' is not a whole number";
    return false;
  }
  // Compared while still a long, before the cast below. With 0..255, "256" gives "character code
  // 256 is outside 0..255", and *out keeps its old value.
  if (value < lo || value > hi) {
    *error = std::string(name) + " " + fields[index] + " is outside " + std::to_string(lo) + ".." +
             std::to_string(hi);
    return false;
  }
  *out = static_cast<int>(value);
  return true;
}

// An optional last field: absent leaves *out as it is.
bool Optional(const std::vector<std::string>& fields, std::size_t index, const char* name, long lo,
              long hi, int* out, std::string* error) {
  // Absent is a success, so the defaults of JournalEvent (one click, no shift) stand. A field that
  // is present must pass the same checks as a required one.
  if (index >= fields.size()) return true;
  return Number(fields, index, name, lo, hi, out, error);
}

bool Kind(const std::string& word, JournalKind* kind, std::string* error) {
  for (const WordKind& w : kWords) {
    if (word == w.word) {
      *kind = w.kind;
      return true;
    }
  }
  *error = "unknown word '" + word + "' (expected tap, press, move, release or char)";
  return false;
}

// The fields after the word; returns the number of fields the kind may have.
bool Arguments(const std::vector<std::string>& f, JournalEvent* e, std::size_t* allowed,
               std::string* error) {
  // *allowed counts the frame and the word too: "7 char 65 1" has four fields, the last one
  // optional.
  if (e->kind == JournalKind::kChar) {
    *allowed = 4;
    return Number(f, 2, "character code", 0, kMaxCode, &e->code, error) &&
           Optional(f, 3, "shift", 0, 1, &e->shift, error);
  }
  // The || stops at the first bad coordinate, so the error names x when both are wrong.
  if (!Number(f, 2, "x coordinate", -kMaxCoordinate, kMaxCoordinate, &e->x, error) ||
      !Number(f, 3, "y coordinate", -kMaxCoordinate, kMaxCoordinate, &e->y, error)) {
    return false;
  }
  if (e->kind != JournalKind::kPress) {
    *allowed = 4;
    return true;
  }
  *allowed = 5;
  return Optional(f, 4, "clicks count", 1, 2, &e->clicks, error);
}

}  // namespace

// Works on a local event and copies it to *out only after the last check, so a refused line leaves
// the caller's event as it was.
bool ParseJournalLine(const std::string& line, int previousFrame, JournalEvent* out, bool* hasEvent,
                      std::string* error) {
  *hasEvent = false;
  const std::vector<std::string> f = Fields(line);
  if (f.empty()) return true;
  JournalEvent e;
  if (!Number(f, 0, "frame", 0, kMaxFrame, &e.frame, error)) return false;
  // An equal frame passes, so several events can follow one frame, in the order of their lines.
  if (e.frame < previousFrame) {
    *error = "frame " + std::to_string(e.frame) + " goes back (the line before has frame " +
             std::to_string(previousFrame) + ")";
    return false;
  }
  if (f.size() < 2) {
    *error = "missing event word after the frame";
    return false;
  }
  if (!Kind(f[1], &e.kind, error)) return false;
  std::size_t allowed = 0;
  if (!Arguments(f, &e, &allowed, error)) return false;
  // f[allowed] is the first surplus field: "3 tap 10 20 2" has five fields where a tap may have
  // four, so the error names '2'.
  if (f.size() > allowed) {
    *error = "unexpected '" + f[allowed] + "' after the " + WordOf(e.kind) + " event";
    return false;
  }
  *out = e;
  *hasEvent = true;
  return true;
}

bool ParseJournalText(std::istream& in, const std::string& name, int firstFrame,
                      std::vector<JournalEvent>* events, std::string* error) {
  events->clear();
  int previousFrame = 0;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts blank and comment lines too, so the number in an error is the line's place in the
    // stream.
    ++number;
    // getline removes only the line feed, so a line ended by CR LF still carries its carriage
    // return here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    JournalEvent e;
    bool hasEvent = false;
    std::string what;
    bool ok = ParseJournalLine(line, previousFrame, &e, &hasEvent, &what);
    // previousFrame starts at 0, so ParseJournalLine alone would accept an early event. With
    // firstFrame 50, a first line "40 tap 1 1" passes the order check and is refused here.
    if (ok && hasEvent && e.frame < firstFrame) {
      what = "frame " + std::to_string(e.frame) + " is over (events can be added from frame " +
             std::to_string(firstFrame) + " on)";
      ok = false;
    }
    if (!ok) {
      *error = "journal " + name + ", line " + std::to_string(number) + ": " + what;
      // The events read before the bad line are dropped, so a caller gets the whole journal or
      // nothing.
      events->clear();
      return false;
    }
    // Lines without an event leave previousFrame alone, so the order check spans them.
    if (!hasEvent) continue;
    previousFrame = e.frame;
    events->push_back(e);
  }
  return true;
}

bool ReadJournal(const std::string& path, std::vector<JournalEvent>* events, std::string* error) {
  events->clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "journal " + path + ": cannot be read";
    return false;
  }
  // A firstFrame of 0 turns the lower bound off, since Number already refuses negative frames.
  return ParseJournalText(in, path, 0, events, error);
}

// Writes the fields in the order ParseJournalLine reads them. The shift is written even when 0,
// but a click count only for a press with 2, because reading fills in 1 when it is absent: "5
// press 10 20 2" against "5 press 10 20".
std::string FormatJournalEvent(const JournalEvent& e) {
  std::string line = std::to_string(e.frame) + " " + WordOf(e.kind) + " ";
  if (e.kind == JournalKind::kChar) {
    return line + std::to_string(e.code) + " " + std::to_string(e.shift);
  }
  line += std::to_string(e.x) + " " + std::to_string(e.y);
  if (e.kind == JournalKind::kPress && e.clicks == 2) line += " 2";
  return line;
}

}  // namespace tessaril
