// The ready command line of every app: the device window, or headless runs with journals,
// snapshots and audio capture for people who test apps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/app_folders.h"
#include "tessaril_host.h"

namespace {

// The program's own name, in front of every message and in the help text.
std::string g_program = "tessaril";
// HostMain sets g_program once, before anything can print, so the returned pointer stays valid for
// the whole run. Assigning g_program again later could leave a kept pointer dangling.
const char* Program() { return g_program.c_str(); }

// Upper bound for frame numbers on the command line. It fits an int, so the casts from long in
// ParseValue, FrameAndFile and GifOption lose nothing.
constexpr long kMaxFrames = 100000000;
// The text "1, 2 or 3" in kNumberOptions and in the help is written by hand and has to change
// together with this limit.
constexpr int kMaxZoom = 3;
// Exit statuses: a run whose outputs could not all be written, and bad command line or journal.
enum ExitStatus : int { kOutputError = 1, kUsageError = 2 };

// One FRAME:FILE request. FrameAndFile adds it only after checking that frame lies in
// 0..kMaxFrames and that path is not empty.
struct FrameFile {
  int frame;
  std::string path;
};

// One --gif request, with 0 <= from <= to <= kMaxFrames as checked by GifOption. Equal ends are
// allowed and name a single frame.
struct GifRange {
  int from;
  int to;
  std::string path;
};

// What Parse collected, read-only afterwards. A repeated single-value option keeps its last value,
// while the three vectors collect every occurrence in command-line order.
struct Options {
  bool headless = false;
  // -1 stands for "not given" because 0 is itself a valid value: a headless run with --frames 0
  // runs no frame instead of the default number.
  int frames = -1;  // headless: frames to run; windowed: no limit
  int zoom = 0;     // 0: not given (the remembered zoom, or 1)
  bool onTop = false;
  std::string screenshot;
  std::string windowScreenshot;
  std::string state;
  std::string audioCapture;
  std::string folder = "";
  std::string replay;
  std::string record;
  std::string control;
  std::vector<FrameFile> screenshotsAt;
  std::vector<FrameFile> statesAt;
  std::vector<GifRange> gifs;
};

// The whole text is one printf format whose only argument is the program name, so a literal
// percent sign added to it must be doubled. The defaults 30 and 60 repeat the constants in
// HeadlessFrames by hand.
void PrintHelp() {
  std::printf(
      "Usage: %s [options]\n"
      "Runs the app in the Tessaril device window.\n\n"
      "  --headless               run without a window (virtual clock, no real input)\n"
      "  --frames N               stop after N frames (headless: default 30; with --replay\n"
      "                           the default is 60 frames after the journal's last frame,\n"
      "                           and in the window the run goes on until it is closed)\n"
      "  --screenshot FILE        write the application screen after the last frame as PNG\n"
      "  --window-screenshot FILE write the whole window picture after the last frame as PNG\n"
      "  --state FILE             write the game's state as JSON after the last frame\n"
      "  --screenshot-at N:FILE   write the application screen right after frame N (repeatable)\n"
      "  --state-at N:FILE        write the game's state right after frame N (repeatable)\n"
      "  --gif FROM:TO:FILE       record frames FROM to TO of the application screen as an\n"
      "                           animated GIF, 33 ms a frame (repeatable)\n"
      "  --replay FILE            feed an input journal in (window or headless)\n"
      "  --record FILE            write every press, release, move while a button is held and\n"
      "                           character that reaches the game to a journal\n"
      "  --zoom N                 show the window N times larger (1, 2 or 3; window only);\n"
      "                           without it the zoom of the app's last window run is used\n"
      "  --on-top                 keep the window above all others\n"
      "  --audio-capture FILE     headless: write everything that was played to a WAV file\n"
      "  --folder DIR             use DIR in place of the executable's folder (its Assets/\n"
      "                           and Documents/)\n"
      "  --control PATH           take requests from a test tool on a Unix domain socket at\n"
      "                           PATH (mode 0600, made once the app has started; a stale\n"
      "                           socket is replaced, any other file is refused). Headless,\n"
      "                           frames run only on \"step\" (--frames N: the run ends at\n"
      "                           frame N); in the window the clock runs as usual\n"
      "  --help                   show this text\n\n"
      "Snapshots at frame N are taken right after frame N ran, before the journal events\n"
      "stamped N are delivered (N = 0: right after start-up). A frame the run never reaches\n"
      "writes nothing, is reported, and makes the exit status 1.\n\n"
      "Journal format, one event a line (blank lines and text after # are ignored):\n"
      "  FRAME tap X Y            press and release at window coordinates X, Y\n"
      "  FRAME press X Y [2]      press; 2 marks the second press of a double click\n"
      "  FRAME move X Y\n"
      "  FRAME release X Y\n"
      "  FRAME char CODE [SHIFT]  one character message: 8-bit code, Shift 1 or 0 (default)\n"
      "An event stamped N is delivered after frame N ran and before frame N+1 (0: before the\n"
      "first frame); frames never decrease. The application screen's top-left corner is at\n"
      "window coordinates (131, 30) in landscape and (33, 131) in portrait. A bad line stops\n"
      "the program with exit status 2 before it starts.\n\n"
      "Control requests, one JSON object a line, each answered by one JSON line,\n"
      "{\"ok\":true,...} or {\"ok\":false,\"error\":\"...\"}; one client at a time (the\n"
      "next waits until it has gone):\n"
      "  {\"do\":\"tap\",\"x\":X,\"y\":Y}   also press (\"clicks\":2 optional), move, release;\n"
      "                           window coordinates, as in journals\n"
      "  {\"do\":\"char\",\"code\":C,\"shift\":0}\n"
      "  {\"do\":\"home\"}, {\"do\":\"rotate\"}   a press on the skin's button\n"
      "  {\"do\":\"tilt\",\"x\":X,\"y\":Y}  hold the accelerometer pad at that window point,\n"
      "                           until the next tilt; {\"do\":\"tilt\"} lets go\n"
      "  {\"do\":\"pause\"}, {\"do\":\"resume\"}, {\"do\":\"frame\"}\n"
      "  {\"do\":\"step\",\"frames\":N}  answers once N more frames have run\n"
      "  {\"do\":\"wait\",\"frame\":N,\"timeout_ms\":T}  answers once frame N has run, or an\n"
      "                           error after T ms (default 10000)\n"
      "  {\"do\":\"state\"}          the app's state, as --state writes it\n"
      "  {\"do\":\"screenshot\",\"path\":P,\"window\":false}  the application screen as PNG\n"
      "                           (\"window\":true: the whole window picture)\n"
      "  {\"do\":\"quit\"}           end the app as the home button does\n"
      "Input requests are journal events stamped with the current frame; the answers name it.\n\n"
      "The window's zoom, place and orientation are kept per app when it closes, in\n"
      "$XDG_CONFIG_HOME/<app>/window.conf (default ~/.config/<app>/window.conf), and taken\n"
      "again at the next windowed start; --zoom wins, a place off every screen is not taken,\n"
      "and a damaged or unwritable file is ignored with one line on stderr. Headless runs\n"
      "neither read nor write it.\n\n"
      "Keys of the simulator in the window (the game never sees them):\n"
      "  F12  save the application screen as Documents/screenshot-<frame>.png\n"
      "  F9   start and stop recording the application screen as\n"
      "       Documents/recording-<first frame>.gif (a red dot above the screen meanwhile)\n"
      "  F5   pause and resume the frame clock\n"
      "  F6   while paused, run exactly one frame\n"
      "  F2   show or hide the inspection overlay: touch areas (yellow), buttons (cyan),\n"
      "       the frame number and the measured frames per second\n",
      g_program.c_str());
}

// Checks only that another argument follows argv[i]. Whether that argument is acceptable is left
// to ParseValue, which prints its own message.
bool NeedsValue(int i, int argc, const char* name) {
  if (i + 1 < argc) return true;
  std::fprintf(stderr, "%s: %s needs a value (see --help)\n", Program(), name);
  return false;
}

// Accepts text only if all of it is one decimal number from lo to hi, both included. *out is
// written even on failure, so callers use it only after a true result.
bool WholeNumber(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  *out = std::strtol(text, &end, 10);
  // end == text means that no digits were found, as in an empty text, and a character left at end
  // rejects "12x". A number too large for long comes back from strtol as the largest long, which
  // the range test then refuses.
  return end != text && *end == '\0' && *out >= lo && *out <= hi;
}

// "N:FILE" with N a frame number.
bool FrameAndFile(const char* option, const char* text, std::vector<FrameFile>* out) {
  // The first colon ends the frame number, so the file name may contain colons itself:
  // "12:a:b.png" means frame 12 and file "a:b.png".
  const char* colon = std::strchr(text, ':');
  long frame = 0;
  // An empty file name, as in "12:", is refused before the number is read. The part in front of
  // the colon is copied because WholeNumber needs a text that ends right after the digits.
  if (colon != nullptr && colon[1] != '\0' &&
      WholeNumber(std::string(text, colon).c_str(), 0, kMaxFrames, &frame)) {
    out->push_back({static_cast<int>(frame), colon + 1});
    return true;
  }
  std::fprintf(stderr, "%s: %s takes FRAME:FILE, not '%s'\n", Program(), option, text);
  return false;
}

// "FROM:TO:FILE" with FROM and TO frame numbers, FROM not after TO.
bool GifOption(const char* text, std::vector<GifRange>* out) {
  const char* first = std::strchr(text, ':');
  // The second search starts behind the first colon and is skipped when there is none. Colons
  // after the second one belong to the file name.
  const char* second = first != nullptr ? std::strchr(first + 1, ':') : nullptr;
  long from = 0, to = 0;
  // The order of these tests matters: FROM must be parsed before it serves as the lower limit for
  // TO. "10:5:a.gif" therefore fails because 5 is below 10, while "5:5:a.gif" passes.
  if (second != nullptr && second[1] != '\0' &&
      WholeNumber(std::string(text, first).c_str(), 0, kMaxFrames, &from) &&
      WholeNumber(std::string(first + 1, second).c_str(), from, kMaxFrames, &to)) {
    out->push_back({static_cast<int>(from), static_cast<int>(to), second + 1});
    return true;
  }
  std::fprintf(stderr, "%s: --gif takes FROM:TO:FILE with FROM not after TO, not '%s'\n", Program(),
               text);
  return false;
}

// Parse consults this list before it calls ParseValue, so a new option with a value needs an entry
// here and handling there. Without the entry here it is reported as unknown; without the handling
// the program stops with status 2 and no message.
constexpr const char* kValueOptions[] = {"--frames",   "--zoom",          "--screenshot-at",
                                         "--state-at", "--screenshot",    "--window-screenshot",
                                         "--state",    "--audio-capture", "--folder",
                                         "--replay",   "--record",        "--control",
                                         "--gif"};

// Names are compared whole, so "--state" does not match "--state-at", and a joined form such as
// "--frames=30" is refused as an unknown option.
bool TakesValue(const char* a) {
  for (const char* name : kValueOptions) {
    if (std::strcmp(a, name) == 0) return true;
  }
  return false;
}

// The options whose value is one whole number in a range, and what their message says they take.
struct NumberOption {
  const char* name;
  long lowest;
  long highest;
  // A pointer to the member of Options that receives the number, which lets one loop in ParseValue
  // fill any of these fields.
  int Options::*field;
  const char* takes;
};
// Both limits are inclusive. Zoom starts at 1, which leaves 0 free to mean "not given" in Options.
const NumberOption kNumberOptions[] = {
    {"--frames", 0, kMaxFrames, &Options::frames, "a whole number"},
    {"--zoom", 1, kMaxZoom, &Options::zoom, "1, 2 or 3"},
};

// The options whose value is kept as it is given.
struct TextOption {
  const char* name;
  std::string Options::*field;
};
// A further plain text option needs a row here, a member in Options and its name in kValueOptions.
const TextOption kTextOptions[] = {
    {"--screenshot", &Options::screenshot}, {"--window-screenshot", &Options::windowScreenshot},
    {"--state", &Options::state},           {"--audio-capture", &Options::audioCapture},
    {"--folder", &Options::folder},         {"--replay", &Options::replay},
    {"--control", &Options::control},       {"--record", &Options::record},
};

// One of kValueOptions with its value; false when the value is wrong.
bool ParseValue(const char* a, const char* v, Options* o) {
  // The first row with a matching name settles the result: the number is either stored or reported
  // as wrong, and the later tables are not tried.
  for (const NumberOption& option : kNumberOptions) {
    if (std::strcmp(a, option.name) != 0) continue;
    long n = 0;
    if (WholeNumber(v, option.lowest, option.highest, &n)) {
      o->*option.field = static_cast<int>(n);
      return true;
    }
    std::fprintf(stderr, "%s: %s takes %s, not '%s'\n", Program(), a, option.takes, v);
    return false;
  }
  // These three options append to their lists instead of overwriting, which is what makes them
  // repeatable.
  if (std::strcmp(a, "--screenshot-at") == 0) return FrameAndFile(a, v, &o->screenshotsAt);
  if (std::strcmp(a, "--state-at") == 0) return FrameAndFile(a, v, &o->statesAt);
  if (std::strcmp(a, "--gif") == 0) return GifOption(v, &o->gifs);
  for (const TextOption& option : kTextOptions) {
    if (std::strcmp(a, option.name) != 0) continue;
    // The text is stored unchecked. A path that cannot be used shows up only when the run reads or
    // writes it.
    o->*option.field = v;
    return true;
  }
  return false;  // not reached: every name of kValueOptions is handled above
}

// Returns 0 to go on, or an exit code + 1 to stop with.
int Parse(int argc, char** argv, Options* o) {
  // Arguments are handled strictly from left to right, and the first --help or error ends the
  // parse. A wrong option in front of --help is thus reported and the help is not shown.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // The result 1 stands for exit status 0, since results are shifted by one to keep 0 free for
    // "go on". A usage error is returned as 3 and becomes status 2 in HostMain.
    if (std::strcmp(a, "--help") == 0) {
      PrintHelp();
      return 1;
    }
    if (std::strcmp(a, "--headless") == 0) {
      o->headless = true;
      continue;
    }
    if (std::strcmp(a, "--on-top") == 0) {
      o->onTop = true;
      continue;
    }
    if (!TakesValue(a)) {
      std::fprintf(stderr, "%s: unknown option '%s' (see --help)\n", Program(), a);
      return kUsageError + 1;
    }
    // NeedsValue has to come first, because it guarantees that argv[i + 1] is there before
    // ParseValue is given it.
    if (!NeedsValue(i, argc, a) || !ParseValue(a, argv[i + 1], o)) return kUsageError + 1;
    // Steps over the value just used, which would otherwise be read as an option of its own.
    ++i;
  }
  return 0;
}

// The executable's full path, from /proc (an app's Assets/ and Documents/ lie beside it).
std::string ExecutablePath(const char* argv0) {
  char path[4096];
  // readlink writes no terminating zero, so the string is built from the returned length. If the
  // link cannot be read, argv0 serves instead.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : argv0;
}

// Keeps the trailing slash: "/opt/game/bin/app" gives "/opt/game/bin/". A bare name without a
// slash gives the current folder, "./".
std::string ExecutableFolder(const char* argv0) {
  const std::string full = ExecutablePath(argv0);
  const std::size_t slash = full.rfind('/');
  return slash == std::string::npos ? "./" : full.substr(0, slash + 1);
}

std::string ExecutableName(const char* argv0) {
  const std::string full = ExecutablePath(argv0);
  // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole string is taken.
  // With /proc this is the name of the real file, even when the app was started through a symbolic
  // link; messages use the typed name from BaseName.
  return full.substr(full.rfind('/') + 1);
}

// An installed app run without --folder reads its shared assets folder and keeps its documents
// in the user's data folder, made here if missing. Returns 0 or an exit status.
int ChooseFolders(const Options& o, const char* argv0) {
  if (!o.folder.empty()) return 0;
  const tessaril::DataHome env{std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
  tessaril::AppFolders folders;
  std::string error;
  // The documents folder is created only after the folders were resolved and only for an installed
  // app. Either failure leaves its reason in error, so one message serves both.
  if (!tessaril::ResolveAppFolders(ExecutableFolder(argv0), ExecutableName(argv0), env, &folders,
                                   &error) ||
      (folders.installed && !tessaril::CreateDocumentsFolder(folders.documents, &error))) {
    std::fprintf(stderr, "%s: %s\n", Program(), error.c_str());
    return kOutputError;
  }
  // For an app that is not installed nothing is named here, and the run goes on with the folder
  // that RunHeadless or RunWindowed passes.
  if (folders.installed) HostSetFolders(folders.assets.c_str(), folders.documents.c_str());
  return 0;
}

// Journal, recording and snapshots, all set up before the runtime starts. Returns 0 or an
// exit status.
int PrepareTools(const Options& o) {
  // The journal must be loaded here, because HeadlessFrames later asks for its last frame. A bad
  // journal counts as a usage error, while a recording that cannot be opened counts as an output
  // error.
  if (!o.replay.empty() && !HostReplayJournal(o.replay.c_str())) {
    std::fprintf(stderr, "%s: %s\n", Program(), HostJournalError());
    return kUsageError;
  }
  if (!o.record.empty() && !HostRecordJournal(o.record.c_str())) {
    std::fprintf(stderr, "%s: cannot write the journal '%s'\n", Program(), o.record.c_str());
    return kOutputError;
  }
  // Requests are registered before the start because frame 0 means right after start-up, a moment
  // that has already passed once the frames run.
  for (const FrameFile& f : o.screenshotsAt) HostScreenshotAt(f.frame, f.path.c_str());
  for (const FrameFile& f : o.statesAt) HostStateAt(f.frame, f.path.c_str());
  for (const GifRange& g : o.gifs) HostGifAt(g.from, g.to, g.path.c_str());
  return 0;
}

// The writers return nonzero for success. An empty path means that the output was not asked for
// and counts as success, so Finish can call this for each output without testing first.
bool Write(const std::string& path, int (*writer)(const char*), const char* what) {
  if (path.empty() || writer(path.c_str()) != 0) return true;
  std::fprintf(stderr, "%s: cannot write the %s '%s'\n", Program(), what, path.c_str());
  return false;
}

// The outputs after the last frame, then the exit steps. Returns the exit status.
int Finish(const Options& o) {
  bool ok = Write(o.screenshot, HostWriteScreenPng, "screenshot");
  // The call stands to the left of && so that it is made even when an earlier output failed. One
  // unwritable file does not cost the user the others, but the exit status still becomes 1.
  ok = Write(o.windowScreenshot, HostWriteWindowPng, "window screenshot") && ok;
  ok = Write(o.state, HostWriteStateJson, "state") && ok;
  ok = HostReportSnapshotFailures(Program()) == 0 && ok;
  // Shutdown comes after the writers, which need the screen and the app's state as the last frame
  // left them.
  HostShutdown();
  return ok ? 0 : kOutputError;
}

// The control channel, once the app has started. False (after the exit steps) when it cannot
// be opened.
bool OpenControl(const Options& o) {
  // HostControlOpen returns nonzero for success. On failure the runtime is shut down here, so
  // callers just return their exit status and must not go on to Finish.
  if (o.control.empty() || HostControlOpen(o.control.c_str()) != 0) return true;
  std::fprintf(stderr, "%s: --control: %s\n", Program(), HostControlError());
  HostShutdown();
  return false;
}

// An explicit --frames wins, 0 included. Otherwise a replay whose last event is at frame 200 runs
// 260 frames, and a negative last frame counts as 0, giving 60. PrepareTools must have loaded the
// journal before.
int HeadlessFrames(const Options& o) {
  constexpr int kDefaultHeadlessFrames = 30;
  // Without --frames a headless replay runs this many frames past the journal's last frame.
  constexpr int kReplayTailFrames = 60;
  if (o.frames >= 0) return o.frames;
  if (o.replay.empty()) return kDefaultHeadlessFrames;
  const int last = HostJournalLastFrame();
  return (last < 0 ? 0 : last) + kReplayTailFrames;
}

int RunHeadless(const Options& o, const char* argv0) {
  // A start needs some folder even if --folder was not given. For an installed app ChooseFolders
  // has already named the assets and documents folders to the host.
  const std::string folder = o.folder.empty() ? ExecutableFolder(argv0) : o.folder;
  if (!HostStartHeadless(folder.c_str())) {
    std::fprintf(stderr, "%s: the runtime did not start\n", Program());
    HostShutdown();
    return 1;
  }
  // Capture begins after the start but before the first frame is run, so the sound of every frame
  // falls inside it.
  if (!o.audioCapture.empty() && !HostAudioCaptureStart(o.audioCapture.c_str())) {
    std::fprintf(stderr, "%s: cannot capture audio to '%s'\n", Program(), o.audioCapture.c_str());
    HostShutdown();
    return 1;
  }
  if (!OpenControl(o)) return kUsageError;
  // With a control channel the client decides when frames run, so the defaults of HeadlessFrames
  // do not apply. A missing --frames and --frames 0 are both passed on as 0.
  if (o.control.empty()) {
    HostRunFrames(HeadlessFrames(o));
  } else {
    HostControlServe(o.frames > 0 ? o.frames : 0);
  }
  return Finish(o);
}

// The settings go to the host before HostStartWindowed creates the window.
int RunWindowed(const Options& o) {
  // Without --zoom nothing is set, which leaves the choice to the zoom remembered from the app's
  // last window run.
  if (o.zoom > 0) HostSetZoom(o.zoom);
  HostSetOnTop(o.onTop ? 1 : 0);
  HostSetWindowMemory(Program());
  HostSetFolder(o.folder.c_str());
  if (!HostStartWindowed()) {
    HostShutdown();
    return 1;
  }
  if (!OpenControl(o)) return kUsageError;
  // The loop takes 0 as "no limit", so the -1 of a missing --frames is turned into 0. In the
  // window --frames 0 therefore also means no limit.
  HostRunWindowLoop(o.frames < 0 ? 0 : o.frames);
  return Finish(o);
}

// The program's name as the user typed it, without its folder.
std::string BaseName(const char* argv0) {
  // "./bin/chess" gives "chess". A null or empty name falls back to "tessaril", and a name ending
  // in a slash is kept whole so that the result is not empty.
  if (argv0 == nullptr || argv0[0] == '\0') return "tessaril";
  const char* slash = std::strrchr(argv0, '/');
  return slash != nullptr && slash[1] != '\0' ? slash + 1 : argv0;
}

}  // namespace

// Everything that can be refused early is checked first: options, display, folders, then journal
// and recording. The runtime starts only after all of them have passed.
int HostMain(int argc, char** argv) {
  g_program = BaseName(argc > 0 ? argv[0] : nullptr);
  Options options;
  // Undoes the shift by one made in Parse: 1 becomes exit status 0 after --help, and 3 becomes 2
  // after a usage error.
  if (const int stop = Parse(argc, argv, &options)) return stop - 1;
  // Only a windowed run needs a display, and either of the two variables is enough to go on.
  if (!options.headless && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::fprintf(stderr,
                 "%s: no display found (DISPLAY is not set), so no window can open.\n"
                 "Run '%s --headless --frames 30 --screenshot shot.png' instead.\n",
                 Program(), Program());
    return kUsageError;
  }
  if (const int status = ChooseFolders(options, argv[0])) return status;
  if (const int status = PrepareTools(options)) return status;
  return options.headless ? RunHeadless(options, argv[0]) : RunWindowed(options);
}
