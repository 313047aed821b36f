// Control requests: input as journal lines, the frame clock, the state and screenshots, quitting.
#include "tools/control_requests.h"

#include <cmath>
#include <functional>
#include <vector>

#include "core/runtime.h"
#include "shell/device.h"
#include "shell/shell.h"
#include "tessaril_host.h"
#include "tools/json_reader.h"

namespace tessaril {
namespace {

// What outlives a single request. ResetControlRequests replaces it whole when a channel opens, but
// a client that leaves does not reset it, so a held tilt or a headless pause is still there for
// the next client.
struct RequestState {
  bool headless = false;
  bool paused = false;  // headless only: the window has the frame clock's own flag
  // Set while a press sent by Tilt has had no release. tiltX and tiltY are the last place the
  // journal accepted, which is where the release goes.
  bool tiltHeld = false;
  int tiltX = 0;
  int tiltY = 0;
};
RequestState g_requests;

using Fields = std::vector<JsonField>;

// The first field of that name, or null. The pointer leads into `fields`, so it holds only while
// that vector lives unchanged.
const JsonValue* Find(const Fields& fields, const char* name) {
  for (const JsonField& f : fields) {
    if (f.name == name) return &f.value;
  }
  return nullptr;
}

// The text may carry what the client sent, such as a path or a field name, so it goes through
// JsonQuote, which also supplies the quotes around it.
std::string Error(const std::string& what) {
  return "{\"ok\":false,\"error\":" + JsonQuote(what) + "}";
}

std::string Frame() { return std::to_string(HostFrameCount()); }
std::string FrameReply() { return "{\"ok\":true,\"frame\":" + Frame() + "}"; }

// Headless, the flag only shows in the replies: "step" runs its frames whether it is set or not.
bool Paused() { return g_requests.headless ? g_requests.paused : FramesPaused(); }

// A whole number field in lo..hi. With `fallback` set an absent field takes its value.
bool Whole(const Fields& fields, const char* name, long lo, long hi, const long* fallback, int* out,
           std::string* error) {
  // A null `fallback` makes the field required. The fallback itself is not checked against lo..hi,
  // and *out keeps its old value on an error.
  const JsonValue* v = Find(fields, name);
  if (v == nullptr) {
    if (fallback != nullptr) {
      *out = static_cast<int>(*fallback);
      return true;
    }
    *error = std::string("missing field '") + name + "'";
    return false;
  }
  // 3.0 passes and 3.5 does not. A NaN is refused here too, since it never equals itself.
  if (v->kind != JsonKind::kNumber || std::floor(v->number) != v->number) {
    *error = std::string("field '") + name + "' must be a whole number";
    return false;
  }
  // Compared as doubles before the cast, because converting a double that does not fit an int is
  // undefined. The bounds passed in must therefore fit an int.
  if (v->number < static_cast<double>(lo) || v->number > static_cast<double>(hi)) {
    *error = std::string("field '") + name + "' must be between " + std::to_string(lo) + " and " +
             std::to_string(hi);
    return false;
  }
  *out = static_cast<int>(v->number);
  return true;
}

bool Point(const Fields& fields, int* x, int* y, std::string* error) {
  constexpr long kMaxCoordinate = 10000;  // as in journals
  return Whole(fields, "x", -kMaxCoordinate, kMaxCoordinate, nullptr, x, error) &&
         Whole(fields, "y", -kMaxCoordinate, kMaxCoordinate, nullptr, y, error);
}

// Journal lines stamped with the current frame enter where every other input enters.
std::string Input(const std::string& lines) {
  // A refused line becomes an error reply with the journal's own message; an accepted one is
  // answered with the current frame, without waiting for a frame to run.
  if (HostAddJournal(lines.c_str()) == 0) return Error(HostJournalError());
  return FrameReply();
}

std::string Stamp() { return Frame() + " "; }

// At frame 120 a tap at 40, 60 gives "120 tap 40 60" and a line end. The line end is part of the
// result, so Tilt can join two lines as they are.
std::string PointerLine(const char* word, int x, int y) {
  return Stamp() + word + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A pointer request ends a held tilt: its press and release are the pointer's own.
std::string Pointer(const char* word, const Fields& fields) {
  constexpr long kMaxClicks = 2;
  int x = 0, y = 0, clicks = 1;
  std::string error;
  if (!Point(fields, &x, &y, &error)) return Error(error);
  const long one = 1;
  // Only "press" lists "clicks" among its fields in Requests(), so the other pointer words always
  // get the default of 1 here.
  if (!Whole(fields, "clicks", 1, kMaxClicks, &one, &clicks, &error)) return Error(error);
  std::string line = PointerLine(word, x, y);
  // Inserted before the closing line end: "120 press 40 60" becomes "120 press 40 60 2".
  if (clicks > 1) line.insert(line.size() - 1, " 2");
  // No release line is sent for the tilt, so a later "tilt" without a place finds nothing held and
  // adds no input.
  g_requests.tiltHeld = false;
  return Input(line);
}

std::string Char(const Fields& fields) {
  constexpr long kMaxCode = 255;
  int code = 0, shift = 0;
  std::string error;
  const long zero = 0;
  // The code is required, while a missing shift counts as 0: code 65 alone at frame 120 gives "120
  // char 65 0". A held tilt stays held.
  if (!Whole(fields, "code", 0, kMaxCode, nullptr, &code, &error) ||
      !Whole(fields, "shift", 0, 1, &zero, &shift, &error)) {
    return Error(error);
  }
  return Input(Stamp() + "char " + std::to_string(code) + " " + std::to_string(shift) + "\n");
}

// A press and release on a skin control, at its centre in the current orientation.
std::string Control(int x, int y) {
  g_requests.tiltHeld = false;
  return Input(PointerLine("tap", x, y));
}

std::string Home(const Fields&) {
  // The geometry is looked up for each request, so the tap follows the device after a rotation.
  const Rect& home = CurrentGeometry().home;
  return Control(home.x + home.width / 2, home.y + home.height / 2);
}

std::string Rotate(const Fields&) {
  const DeviceGeometry& g = CurrentGeometry();
  return Control(g.rotateX, g.rotateY);
}

// The low edges belong to the pad and the high edges do not, which makes it exactly 2 *
// kPadHalfSize pixels each way, the size the error message in Tilt gives.
bool OnPad(int x, int y) {
  const DeviceGeometry& g = CurrentGeometry();
  return x >= g.padX - kPadHalfSize && x < g.padX + kPadHalfSize && y >= g.padY - kPadHalfSize &&
         y < g.padY + kPadHalfSize;
}

// A press on the pad at the place, held (moved to the next place) until a tilt without one.
std::string Tilt(const Fields& fields) {
  // One coordinate is enough to count as a place, so a lone "x" is reported as a missing "y"
  // instead of releasing the tilt.
  const bool hasPlace = Find(fields, "x") != nullptr || Find(fields, "y") != nullptr;
  if (!hasPlace) {
    // Letting go when nothing is held succeeds and adds no input, so a client may send it without
    // knowing the state.
    if (!g_requests.tiltHeld) return FrameReply();
    g_requests.tiltHeld = false;
    return Input(PointerLine("release", g_requests.tiltX, g_requests.tiltY));
  }
  int x = 0, y = 0;
  std::string error;
  if (!Point(fields, &x, &y, &error)) return Error(error);
  if (!OnPad(x, y)) {
    const DeviceGeometry& g = CurrentGeometry();
    return Error("(" + std::to_string(x) + ", " + std::to_string(y) +
                 ") is not on the accelerometer pad (the square of " +
                 std::to_string(2 * kPadHalfSize) + " pixels around " + std::to_string(g.padX) +
                 ", " + std::to_string(g.padY) + ")");
  }
  // The first place gives a press and a move stamped with the same frame; while the tilt is held,
  // later places give a move alone.
  const std::string lines =
      (g_requests.tiltHeld ? "" : PointerLine("press", x, y)) + PointerLine("move", x, y);
  const std::string reply = Input(lines);
  // Input returns only text, so success is read from how the reply begins. FrameReply must keep
  // "ok" as its first field, or a tilt would never count as held. After a refusal the earlier
  // state stays.
  if (reply.rfind("{\"ok\":true", 0) == 0) {
    g_requests.tiltHeld = true;
    g_requests.tiltX = x;
    g_requests.tiltY = y;
  }
  return reply;
}

std::string PauseReply() {
  return "{\"ok\":true,\"frame\":" + Frame() + ",\"paused\":" + (Paused() ? "true" : "false") + "}";
}

std::string SetPaused(bool paused) {
  if (g_requests.headless) {
    g_requests.paused = paused;
  } else {
    SetFramesPaused(paused);
  }
  return PauseReply();
}

std::string Pause(const Fields&) { return SetPaused(true); }
std::string Resume(const Fields&) { return SetPaused(false); }
std::string FrameRequest(const Fields&) { return PauseReply(); }

std::string State(const Fields&) {
  // Line ends in JSON can only be white space between tokens: the answer stays one line.
  std::string state = HostStateJson();
  for (char& c : state) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return "{\"ok\":true,\"frame\":" + Frame() + ",\"state\":" + state + "}";
}

std::string Screenshot(const Fields& fields) {
  const JsonValue* path = Find(fields, "path");
  if (path == nullptr) return Error("missing field 'path'");
  if (path->kind != JsonKind::kString || path->text.empty()) {
    return Error("field 'path' must be a file name");
  }
  const JsonValue* window = Find(fields, "window");
  if (window != nullptr && window->kind != JsonKind::kBool) {
    return Error("field 'window' must be true or false");
  }
  // Without "window", or with it false, only the app's screen is written.
  const bool whole = window != nullptr && window->flag;
  const int written =
      whole ? HostWriteWindowPng(path->text.c_str()) : HostWriteScreenPng(path->text.c_str());
  if (written == 0) return Error("cannot write '" + path->text + "'");
  return FrameReply();
}

std::string Quit(const Fields&) {
  // The reply is made before the exit path is taken, so its frame is the one at which the request
  // was answered.
  const std::string reply = FrameReply();
  TakeExitPath();
  return reply;
}

// A request answered at once. "step" and "wait" are not in this table, because their answers may
// have to wait and need the ControlPending that AnswerRequest hands them.
struct Request {
  const char* name;
  std::vector<const char*> fields;  // the fields it takes besides "do"
  std::function<std::string(const Fields&)> answer;
};

const std::vector<Request>& Requests() {
  static const std::vector<Request> requests = {
      {"tap", {"x", "y"}, [](const Fields& f) { return Pointer("tap", f); }},
      {"press", {"x", "y", "clicks"}, [](const Fields& f) { return Pointer("press", f); }},
      {"move", {"x", "y"}, [](const Fields& f) { return Pointer("move", f); }},
      {"release", {"x", "y"}, [](const Fields& f) { return Pointer("release", f); }},
      {"char", {"code", "shift"}, Char},
      {"home", {}, Home},
      {"rotate", {}, Rotate},
      {"tilt", {"x", "y"}, Tilt},
      {"pause", {}, Pause},
      {"resume", {}, Resume},
      {"frame", {}, FrameRequest},
      {"state", {}, State},
      {"screenshot", {"path", "window"}, Screenshot},
      {"quit", {}, Quit},
  };
  return requests;
}

// Every field but "do" must be one the request takes, so that a misspelt field is not ignored.
bool KnownFields(const Fields& fields, const std::string& name,
                 const std::vector<const char*>& allowed, std::string* error) {
  // Answer calls this before the handler, so a tap with "x" and "yy" is told of the unknown "yy",
  // not of a missing "y".
  for (const JsonField& f : fields) {
    if (f.name == "do") continue;
    bool known = false;
    for (const char* a : allowed) known = known || f.name == a;
    if (!known) {
      *error = "unknown field '" + f.name + "' for " + name;
      return false;
    }
  }
  return true;
}

// At or past the frame, since the count may move by more than one between two polls.
bool Reached(int frame) { return HostFrameCount() >= frame; }

// "step": headless and in the paused window the frames run now; in the running window the
// answer waits until they have run at the clock's pace.
bool Step(const Fields& fields, ControlPending* pending, std::string* reply) {
  constexpr long kMaxStepFrames = 1000000;
  int frames = 0;
  std::string error;
  const long one = 1;
  if (!KnownFields(fields, "step", {"frames"}, &error) ||
      !Whole(fields, "frames", 1, kMaxStepFrames, &one, &frames, &error)) {
    *reply = Error(error);
    return true;
  }
  // Fixed before any frame runs: at frame 120, 5 frames give 125. If the app ends on the way the
  // count stays below that, and the reply says so.
  const int target = HostFrameCount() + frames;
  // Tested first because FramesPaused() is the window's flag. The frames run inside this call, so
  // the next request is read only after them.
  if (g_requests.headless) {
    HostRunFrames(frames);
  } else if (FramesPaused()) {
    for (int i = 0; i < frames && HostRunning() != 0; ++i) StepOneFrame();
  } else {
    // No deadline is set: this wait ends when the frame is reached or the app ends.
    pending->kind = ControlPending::Kind::kStep;
    pending->frame = target;
    return false;
  }
  *reply = Reached(target) ? FrameReply() : EndedReply();
  return true;
}

bool Wait(const Fields& fields, ControlPending* pending, std::string* reply) {
  constexpr long kMaxFrame = 100000000;
  constexpr long kMaxTimeoutMs = 3600000;
  constexpr int kDefaultTimeoutMs = 10000;
  int frame = 0, timeout = 0;
  std::string error;
  const long fallback = kDefaultTimeoutMs;
  if (!KnownFields(fields, "wait", {"frame", "timeout_ms"}, &error) ||
      !Whole(fields, "frame", 0, kMaxFrame, nullptr, &frame, &error) ||
      !Whole(fields, "timeout_ms", 0, kMaxTimeoutMs, &fallback, &timeout, &error)) {
    *reply = Error(error);
    return true;
  }
  // AnswerPending is asked straight away, so a frame already reached, or a timeout of 0, is
  // answered without waiting. Requests behind a wait are not read until it is answered, so in a
  // headless run, where only "step" moves the clock, a wait for a later frame lasts until its
  // timeout.
  pending->kind = ControlPending::Kind::kWait;
  pending->frame = frame;
  pending->timeoutMs = timeout;
  pending->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
  return AnswerPending(pending, reply);
}

std::string Answer(const Fields& fields) {
  const JsonValue* what = Find(fields, "do");
  if (what == nullptr) return Error("missing field 'do'");
  if (what->kind != JsonKind::kString) return Error("field 'do' must be a string");
  for (const Request& r : Requests()) {
    if (what->text != r.name) continue;
    std::string error;
    if (!KnownFields(fields, r.name, r.fields, &error)) return Error(error);
    return r.answer(fields);
  }
  return Error("unknown request '" + what->text + "'");
}

}  // namespace

void ResetControlRequests(bool headless) {
  g_requests = RequestState();
  g_requests.headless = headless;
}

// True means *reply is ready; false means the request now waits in *pending and *reply is
// untouched. The channel reads no further line while one waits, which keeps the answers in order.
bool AnswerRequest(const std::string& line, ControlPending* pending, std::string* reply) {
  *pending = ControlPending();
  Fields fields;
  std::string error;
  if (!ReadFlatJsonObject(line, &fields, &error)) {
    *reply = Error("not a JSON object: " + error);
    return true;
  }
  // Checked after parsing, so a malformed line is still reported as such once the app has ended.
  if (HostRunning() == 0) {
    *reply = EndedReply();
    return true;
  }
  const JsonValue* what = Find(fields, "do");
  if (what != nullptr && what->kind == JsonKind::kString && what->text == "step") {
    return Step(fields, pending, reply);
  }
  if (what != nullptr && what->kind == JsonKind::kString && what->text == "wait") {
    return Wait(fields, pending, reply);
  }
  *reply = Answer(fields);
  return true;
}

// Called on every poll, and once by Wait. False means nothing waits or the answer is not due yet,
// and *pending is then unchanged. It is cleared only after the reply is built, because the timeout
// message reads its frame and timeout.
bool AnswerPending(ControlPending* pending, std::string* reply) {
  if (pending->kind == ControlPending::Kind::kNone) return false;
  // A step whose window was paused meanwhile (F5) runs its remaining frames now.
  if (pending->kind == ControlPending::Kind::kStep && FramesPaused()) {
    while (!Reached(pending->frame) && HostRunning() != 0) StepOneFrame();
  }
  // Tested before the end of the app and the deadline, so a frame reached just as either happens
  // still counts as success.
  if (Reached(pending->frame)) {
    *reply = FrameReply();
  } else if (HostRunning() == 0) {
    *reply = EndedReply();
  } else if (pending->kind == ControlPending::Kind::kWait &&
             std::chrono::steady_clock::now() >= pending->deadline) {
    *reply = Error("frame " + std::to_string(pending->frame) + " was not reached within " +
                   std::to_string(pending->timeoutMs) + " ms (the frame is " + Frame() + ")");
  } else {
    return false;
  }
  *pending = ControlPending();
  return true;
}

std::string EndedReply() { return Error("the app has ended (at frame " + Frame() + ")"); }

// The timeout for poll() in ControlServe. With no deadline it is -1, which waits until the socket
// has something to report.
int PendingTimeoutMs(const ControlPending& pending) {
  if (pending.kind != ControlPending::Kind::kWait) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      pending.deadline - std::chrono::steady_clock::now());
  // A deadline already past must give 0, since a negative value would make poll() wait without
  // limit. The longest timeout, 3600000 ms, fits an int.
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace tessaril
