// The ready command line of every app: the device window, or headless runs with journals,
// snapshots and audio capture for people who test apps.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shell/app_folders.h"
#include "tessaril_host.h"

namespace {

// The program's own name, in front of every message and in the help text.
std::string g_program = "tessaril";
const char* Program() { return g_program.c_str(); }

constexpr long kMaxFrames = 100000000;
constexpr int kMaxZoom = 3;
// Exit statuses: a run whose outputs could not all be written, and bad command line or journal.
enum ExitStatus : int { kOutputError = 1, kUsageError = 2 };

// The build names the version (the project's, from the top CMakeLists.txt).
#ifdef TESSARIL_VERSION
constexpr const char* kRuntimeVersion = TESSARIL_VERSION;
#else
constexpr const char* kRuntimeVersion = "(unnumbered build)";
#endif

struct FrameFile {
  int frame;
  std::string path;
};

struct GifRange {
  int from;
  int to;
  std::string path;
};

struct Options {
  bool headless = false;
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

// The text lives in a file of its own so that ./run can print it without building the program.
constexpr const char kHelpText[] =
#include "tools/help_text.inc"
    ;
constexpr std::string_view kProgramMark = "PROGRAM";

void PrintHelp() {
  std::string text = kHelpText;
  text.replace(text.find(kProgramMark), kProgramMark.size(), g_program);
  std::fputs(text.c_str(), stdout);
}

void PrintVersion() {
  std::printf(
      "%s, on the Tessaril runtime %s\n"
      "Copyright (c) 2026 The Tessaril developers.\n"
      "Released under the zlib licence: free to use for any purpose, to change and to pass\n"
      "on, provided the origin is not misrepresented (see the LICENSE file).\n",
      g_program.c_str(), kRuntimeVersion);
}

bool NeedsValue(int i, int argc, const char* name) {
  if (i + 1 < argc) return true;
  std::fprintf(stderr, "%s: %s needs a value (see --help)\n", Program(), name);
  return false;
}

bool WholeNumber(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  *out = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && *out >= lo && *out <= hi;
}

// "N:FILE" with N a frame number.
bool FrameAndFile(const char* option, const char* text, std::vector<FrameFile>* out) {
  const char* colon = std::strchr(text, ':');
  long frame = 0;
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
  const char* second = first != nullptr ? std::strchr(first + 1, ':') : nullptr;
  long from = 0, to = 0;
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

constexpr const char* kValueOptions[] = {"--frames",   "--zoom",          "--screenshot-at",
                                         "--state-at", "--screenshot",    "--window-screenshot",
                                         "--state",    "--audio-capture", "--folder",
                                         "--replay",   "--record",        "--control",
                                         "--gif"};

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
  int Options::*field;
  const char* takes;
};
const NumberOption kNumberOptions[] = {
    {"--frames", 0, kMaxFrames, &Options::frames, "a whole number"},
    {"--zoom", 1, kMaxZoom, &Options::zoom, "1, 2 or 3"},
};

// The options whose value is kept as it is given.
struct TextOption {
  const char* name;
  std::string Options::*field;
};
const TextOption kTextOptions[] = {
    {"--screenshot", &Options::screenshot}, {"--window-screenshot", &Options::windowScreenshot},
    {"--state", &Options::state},           {"--audio-capture", &Options::audioCapture},
    {"--folder", &Options::folder},         {"--replay", &Options::replay},
    {"--control", &Options::control},       {"--record", &Options::record},
};

// One of kValueOptions with its value; false when the value is wrong.
bool ParseValue(const char* a, const char* v, Options* o) {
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
  if (std::strcmp(a, "--screenshot-at") == 0) return FrameAndFile(a, v, &o->screenshotsAt);
  if (std::strcmp(a, "--state-at") == 0) return FrameAndFile(a, v, &o->statesAt);
  if (std::strcmp(a, "--gif") == 0) return GifOption(v, &o->gifs);
  for (const TextOption& option : kTextOptions) {
    if (std::strcmp(a, option.name) != 0) continue;
    o->*option.field = v;
    return true;
  }
  return false;  // not reached: every name of kValueOptions is handled above
}

// Returns 0 to go on, or an exit code + 1 to stop with.
int Parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0) {
      PrintHelp();
      return 1;
    }
    if (std::strcmp(a, "--version") == 0) {
      PrintVersion();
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
    if (!NeedsValue(i, argc, a) || !ParseValue(a, argv[i + 1], o)) return kUsageError + 1;
    ++i;
  }
  return 0;
}

// The executable's full path (an app's Assets/ and Documents/ lie beside it).
std::string ExecutablePath(const char* argv0) {
  const std::string path = tessaril::platform::ExecutablePath();
  return path.empty() ? std::string(argv0) : path;
}

std::string ExecutableFolder(const char* argv0) {
  const std::string full = ExecutablePath(argv0);
  const std::size_t slash = full.rfind('/');
  return slash == std::string::npos ? "./" : full.substr(0, slash + 1);
}

// A Windows program's name ends in ".exe"; the app's name (its folders, its messages) does not.
std::string WithoutExeEnding(std::string name) {
  constexpr std::string_view kExe = ".exe";
  if (name.size() <= kExe.size()) return name;
  const std::size_t start = name.size() - kExe.size();
  for (std::size_t i = 0; i < kExe.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[start + i])) != kExe[i]) return name;
  }
  name.resize(start);
  return name;
}

std::string ExecutableName(const char* argv0) {
  const std::string full = ExecutablePath(argv0);
  return WithoutExeEnding(full.substr(full.rfind('/') + 1));
}

// An installed app run without --folder reads its shared assets folder and keeps its documents
// in the user's data folder, made here if missing. Returns 0 or an exit status.
int ChooseFolders(const Options& o, const char* argv0) {
  if (!o.folder.empty()) return 0;
  const tessaril::DataHome env{std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
  tessaril::AppFolders folders;
  std::string error;
  if (!tessaril::ResolveAppFolders(ExecutableFolder(argv0), ExecutableName(argv0), env, &folders,
                                   &error)) {
    std::fprintf(stderr, "%s: %s\n", Program(), error.c_str());
    return kOutputError;
  }
  // A program installed where the user may not write (Program Files) keeps its assets beside
  // it and its documents in the user's own folder.
  const std::string outside = tessaril::platform::DocumentsFolderOutsideProgram(
      ExecutableFolder(argv0), ExecutableName(argv0));
  if (!folders.installed && !outside.empty()) {
    folders.documents = outside;
    folders.installed = true;
  }
  if (folders.installed && !tessaril::CreateDocumentsFolder(folders.documents, &error)) {
    std::fprintf(stderr, "%s: %s\n", Program(), error.c_str());
    return kOutputError;
  }
  if (folders.installed) HostSetFolders(folders.assets.c_str(), folders.documents.c_str());
  return 0;
}

// Journal, recording and snapshots, all set up before the runtime starts. Returns 0 or an
// exit status.
int PrepareTools(const Options& o) {
  if (!o.replay.empty() && !HostReplayJournal(o.replay.c_str())) {
    std::fprintf(stderr, "%s: %s\n", Program(), HostJournalError());
    return kUsageError;
  }
  if (!o.record.empty() && !HostRecordJournal(o.record.c_str())) {
    std::fprintf(stderr, "%s: cannot write the journal '%s'\n", Program(), o.record.c_str());
    return kOutputError;
  }
  for (const FrameFile& f : o.screenshotsAt) HostScreenshotAt(f.frame, f.path.c_str());
  for (const FrameFile& f : o.statesAt) HostStateAt(f.frame, f.path.c_str());
  for (const GifRange& g : o.gifs) HostGifAt(g.from, g.to, g.path.c_str());
  return 0;
}

bool Write(const std::string& path, int (*writer)(const char*), const char* what) {
  if (path.empty() || writer(path.c_str()) != 0) return true;
  std::fprintf(stderr, "%s: cannot write the %s '%s'\n", Program(), what, path.c_str());
  return false;
}

// The outputs after the last frame, then the exit steps. Returns the exit status.
int Finish(const Options& o) {
  bool ok = Write(o.screenshot, HostWriteScreenPng, "screenshot");
  ok = Write(o.windowScreenshot, HostWriteWindowPng, "window screenshot") && ok;
  ok = Write(o.state, HostWriteStateJson, "state") && ok;
  ok = HostReportSnapshotFailures(Program()) == 0 && ok;
  HostShutdown();
  return ok ? 0 : kOutputError;
}

// The control channel, once the app has started. False (after the exit steps) when it cannot
// be opened.
bool OpenControl(const Options& o) {
  if (o.control.empty() || HostControlOpen(o.control.c_str()) != 0) return true;
  std::fprintf(stderr, "%s: --control: %s\n", Program(), HostControlError());
  HostShutdown();
  return false;
}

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
  const std::string folder = o.folder.empty() ? ExecutableFolder(argv0) : o.folder;
  if (!HostStartHeadless(folder.c_str())) {
    std::fprintf(stderr, "%s: the runtime did not start\n", Program());
    HostShutdown();
    return 1;
  }
  if (!o.audioCapture.empty() && !HostAudioCaptureStart(o.audioCapture.c_str())) {
    std::fprintf(stderr, "%s: cannot capture audio to '%s'\n", Program(), o.audioCapture.c_str());
    HostShutdown();
    return 1;
  }
  if (!OpenControl(o)) return kUsageError;
  if (o.control.empty()) {
    HostRunFrames(HeadlessFrames(o));
  } else {
    HostControlServe(o.frames > 0 ? o.frames : 0);
  }
  return Finish(o);
}

int RunWindowed(const Options& o) {
  if (o.zoom > 0) HostSetZoom(o.zoom);
  HostSetOnTop(o.onTop ? 1 : 0);
  HostSetWindowMemory(Program());
  HostSetFolder(o.folder.c_str());
  if (!HostStartWindowed()) {
    HostShutdown();
    return 1;
  }
  if (!OpenControl(o)) return kUsageError;
  HostRunWindowLoop(o.frames < 0 ? 0 : o.frames);
  return Finish(o);
}

// The program's name as the user typed it, without its folder.
std::string BaseName(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') return "tessaril";
  constexpr const char* kFolderSeparators = "/\\";
  std::string name = argv0;
  // Windows separates folders with either slash.
  const std::size_t slash = name.find_last_of(kFolderSeparators);
  if (slash != std::string::npos && slash + 1 < name.size()) name.erase(0, slash + 1);
  return WithoutExeEnding(name);
}

}  // namespace

int HostMain(int argc, char** argv) {
  g_program = BaseName(argc > 0 ? argv[0] : nullptr);
  Options options;
  if (const int stop = Parse(argc, argv, &options)) return stop - 1;
  if (!options.headless && !tessaril::platform::DisplayMayBeThere()) {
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
