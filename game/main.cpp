// The cakeline program: the game in the device window, or headless for people who test apps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "tessaril_host.h"

namespace {

struct Options {
  bool headless = false;
  // -1 means the option was not given, because 0 is a value a user may pass: headless turns -1
  // into 30 frames but runs 0 as 0, while the window gets 0 in both cases.
  int frames = -1;  // headless: frames to run; windowed: no limit
  std::string screenshot;
  std::string audioCapture;
  std::string folder = "";
};

void PrintHelp() {
  std::puts(
      "Usage: cakeline [options]\n"
      "Runs the cake-line game in the Tessaril device window.\n\n"
      "  --headless            run without a window (virtual clock, no input)\n"
      "  --frames N            stop after N frames (headless: default 30)\n"
      "  --screenshot FILE     write the application screen after the last frame as PNG\n"
      "  --audio-capture FILE  headless: write everything that was played to a WAV file\n"
      "  --folder DIR          headless: use DIR in place of the executable's folder\n"
      "  --help                show this text");
}

// Checks only that another argument follows the option at i, not what it looks like, so in
// "--screenshot --headless" the second word becomes the file name.
bool NeedsValue(int i, int argc, const char* name) {
  if (i + 1 < argc) return true;
  std::fprintf(stderr, "cakeline: %s needs a value (see --help)\n", name);
  return false;
}

// Returns 0 to go on, or an exit code + 1 to stop with.
int Parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0) {
      PrintHelp();
      // Exit code 0 plus 1: main subtracts the 1 again. The 3 returned for a bad command line ends
      // as exit code 2 in the same way.
      return 1;
    } else if (std::strcmp(a, "--headless") == 0) {
      o->headless = true;
    } else if (std::strcmp(a, "--frames") == 0) {
      if (!NeedsValue(i, argc, a)) return 3;
      char* end = nullptr;
      // The ++i consumes the value, so the loop does not take it for an option next.
      const long n = std::strtol(argv[++i], &end, 10);
      // "12x" leaves end at the x and is refused. A number too big for long comes back as the
      // largest long, which the upper bound catches; that bound also keeps the cast to int within
      // range.
      if (*end != '\0' || n < 0 || n > 100000000) {
        std::fprintf(stderr, "cakeline: --frames takes a whole number, not '%s'\n", argv[i]);
        return 3;
      }
      o->frames = static_cast<int>(n);
    } else if (std::strcmp(a, "--screenshot") == 0) {
      if (!NeedsValue(i, argc, a)) return 3;
      o->screenshot = argv[++i];
    } else if (std::strcmp(a, "--audio-capture") == 0) {
      if (!NeedsValue(i, argc, a)) return 3;
      o->audioCapture = argv[++i];
    } else if (std::strcmp(a, "--folder") == 0) {
      if (!NeedsValue(i, argc, a)) return 3;
      o->folder = argv[++i];
    } else {
      std::fprintf(stderr, "cakeline: unknown option '%s' (see --help)\n", a);
      return 3;
    }
  }
  return 0;
}

// The executable's folder, from /proc (the game's assets lie beside the executable).
std::string ExecutableFolder(const char* argv0) {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink writes no zero byte, so the string is built from its length n; if it fails, argv[0]
  // stands in.
  std::string full = n > 0 ? std::string(path, static_cast<std::size_t>(n)) : argv0;
  const std::size_t slash = full.rfind('/');
  // The slash is kept: "/opt/cake/cakeline" gives "/opt/cake/".
  return slash == std::string::npos ? "./" : full.substr(0, slash + 1);
}

int RunHeadless(const Options& o, const char* argv0) {
  const std::string folder = o.folder.empty() ? ExecutableFolder(argv0) : o.folder;
  if (!HostStartHeadless(folder.c_str())) {
    std::fprintf(stderr, "cakeline: the runtime did not start\n");
    return 1;
  }
  // Capture starts before the first frame runs, so that frame's sound is included. The runtime is
  // already up here, so a failure must shut it down before returning.
  if (!o.audioCapture.empty() && !HostAudioCaptureStart(o.audioCapture.c_str())) {
    std::fprintf(stderr, "cakeline: cannot capture audio to '%s'\n", o.audioCapture.c_str());
    HostShutdown();
    return 1;
  }
  HostRunFrames(o.frames < 0 ? 30 : o.frames);
  int status = 0;
  if (!o.screenshot.empty() && !HostWriteScreenPng(o.screenshot.c_str())) {
    std::fprintf(stderr, "cakeline: cannot write the screenshot '%s'\n", o.screenshot.c_str());
    // No early return, so the shutdown below still runs.
    status = 1;
  }
  HostShutdown();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int stop = Parse(argc, argv, &options)) return stop - 1;
  if (options.headless) return RunHeadless(options, argv[0]);
  // Tested after the headless branch, which therefore works without a display.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::fprintf(stderr,
                 "cakeline: no display found (DISPLAY is not set), so no window can open.\n"
                 "Run 'cakeline --headless --frames 30 --screenshot shot.png' instead.\n");
    return 2;
  }
  return HostRunWindowed(options.frames < 0 ? 0 : options.frames,
                         options.screenshot.empty() ? nullptr : options.screenshot.c_str());
}
