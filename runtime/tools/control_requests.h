// What each control request does, apart from the socket that carries it.
#pragma once

#include <chrono>
#include <string>

namespace tessaril {

// A request whose answer waits for frames to run: a step in the running window, or a wait.
struct ControlPending {
  enum class Kind { kNone, kStep, kWait };
  Kind kind = Kind::kNone;
  int frame = 0;  // answered once this frame has run
  int timeoutMs = 0;
  std::chrono::steady_clock::time_point deadline;
};

// Puts the requests' own state (the held tilt, the headless pause flag) back to its start.
void ResetControlRequests(bool headless);
// Answers one request line. Returns false when the answer has to wait (`*pending` says for
// what); otherwise *reply is the answer, one JSON object without a line end.
bool AnswerRequest(const std::string& line, ControlPending* pending, std::string* reply);
// True, with *reply, once the waiting request can be answered.
bool AnswerPending(ControlPending* pending, std::string* reply);
// The answer to a waiting request when the app ended first.
std::string EndedReply();
// Milliseconds until a waiting request times out; -1 when nothing waits on the clock.
int PendingTimeoutMs(const ControlPending& pending);

}  // namespace tessaril
