// The call fuzzer's driver and its application: a folder of good and damaged assets, the
// runtime started headless on it, and a mix of calls, frames and injected input.
#include "call_driver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "call_arguments.h"
#include "call_operations.h"
#include "fuzz_folder.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace callfuzz {
namespace {

namespace fs = std::filesystem;

// Turns a stream of choices into a session with the headless runtime. Run publishes its local
// Arguments and figures through globals, starts the runtime and takes steps until the input or the
// call budget is used up, restarting whenever a step ended the runtime. AppStart and AppFrame,
// entered from inside the runtime, draw from the same input, so their choices interleave with
// those of Step. The globals must be set before Start and cleared before Run returns, since they
// point at its locals.
constexpr int kMousePress = 1;
constexpr int kMouseRelease = 3;
constexpr int kEscape = 27;
// The home button's centre in window coordinates, landscape and portrait.
constexpr int kHomeLandscapeX = 659, kHomeLandscapeY = 192;
constexpr int kHomePortraitX = 191, kHomePortraitY = 659;
constexpr int kWindowSize = 728;
constexpr int kGarbageBytes = 300;
constexpr std::size_t kShortMusicBytes = 48 * 1024;
constexpr std::size_t kTruncatedMusicBytes = 1000;
constexpr int kScoreFileBytes = 196;

RunFigures* g_figures = nullptr;
Arguments* g_arguments = nullptr;

// A file that cannot be opened gives an empty vector, which MakeFolder relies on to detect missing
// assets.
std::vector<char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<char>& bytes, std::size_t limit = SIZE_MAX) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  // The smaller of the two sizes wins, so a limit beyond the end writes the whole content.
  out.write(bytes.data(), static_cast<std::streamsize>(std::min(limit, bytes.size())));
}

// A linear congruential generator with unsigned wraparound: the same seed gives the same bytes on
// every run, which keeps findings repeatable. Seed 1 steps to 1103527590, whose bits 16 to 23 make
// the first byte 0xC6.
std::vector<char> Garbage(unsigned seed) {
  std::vector<char> bytes(kGarbageBytes);
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// Good files are copies of the game's generated assets; damaged ones are cut or made up.
void MakeFolder(const fs::path& folder) {
  const fs::path assets = folder / "Assets";
  const fs::path game = TESSARIL_ASSETS_DIR;
  const std::vector<char> picture = ReadAll(game / "Images/Pause.png");
  const std::vector<char> effect = ReadAll(game / "Sounds/Click.snd");
  const std::vector<char> music = ReadAll(game / "Sounds/Menu.mp3");
  if (picture.empty() || effect.empty() || music.empty()) std::abort();  // no assets: no fuzzing
  for (const char* name : {"good.png", "png-named.jpg", "Font/F065.png", "Font/F066.png"}) {
    WriteAll(assets / name, picture);
  }
  WriteAll(assets / "Btn1.png", ReadAll(game / "Images/Buttons/About1.png"));
  WriteAll(assets / "Btn2.png", ReadAll(game / "Images/Buttons/About2.png"));
  WriteAll(assets / "truncated.png", picture, picture.size() / 2);
  WriteAll(assets / "garbage.png", Garbage(1));
  WriteAll(assets / "empty.png", {});
  WriteAll(assets / "good.snd", effect);
  WriteAll(assets / "truncated.snd", effect, effect.size() / 2);
  WriteAll(assets / "garbage.snd", Garbage(2));
  WriteAll(assets / "empty.snd", {});
  WriteAll(assets / "short.mp3", music, kShortMusicBytes);
  WriteAll(assets / "truncated.mp3", music, kTruncatedMusicBytes);
  WriteAll(assets / "garbage.mp3", Garbage(3));
  // An empty folder, so that the names "Images" and "Images/" offer a directory where a file is
  // expected.
  fs::create_directories(assets / "Images");
  WriteAll(folder / "Documents/Saved.dat", std::vector<char>(kScoreFileBytes, 'S'));
}

// The sink stays installed after Run returns, when g_figures is null again, so a late diagnostic
// is simply not counted.
void CountDiagnostic(const char*) {
  if (g_figures != nullptr) ++g_figures->diagnostics;
}
void IgnoreBox(const char*, const char*) {}

// Both sinks are installed before the start, so diagnostics from startup are counted too. The very
// first start also adds to restarts.
void Start(RunFigures& figures) {
  HostShutdown();
  HostSetDiagnosticSink(CountDiagnostic);
  HostSetMessageBoxSink(IgnoreBox);
  if (HostStartHeadless(FuzzFolder().c_str()) != 1) std::abort();
  ++figures.restarts;
}

void Pointer(CallInput& input) {
  // The range goes beyond the press and release kinds used in End. Each coordinate is drawn on its
  // own, so one may lie far outside while the other is within the window.
  const int kind = input.Between(0, 4);
  const int x = input.OneIn(8) ? input.Between(-100000, 100000) : input.Between(0, kWindowSize);
  const int y = input.OneIn(8) ? input.Between(-100000, 100000) : input.Between(0, kWindowSize);
  if (input.OneIn(8)) {
    HostMouseClicks(kind, x, y, input.Between(0, 3));
  } else {
    HostMouse(kind, x, y);
  }
}

void Character(CallInput& input) {
  constexpr int kCodes[] = {8, 9, 10, 13, 32, 48, 65, 97, 126, 127, 128, 200, 255, 256, -1, 0};
  const int code = input.OneIn(2) ? kCodes[input.Below(sizeof kCodes / sizeof kCodes[0])]
                                  : input.Between(-1000, 1000);
  // kCodes has no 27, but the wide range can hit it.
  if (code == kEscape) return;  // ending the runtime is a step of its own
  HostChar(code, input.Between(0, 1));
}

// Escape or the home button, in either orientation: the runtime ends.
void End(CallInput& input) {
  if (input.OneIn(2)) {
    HostChar(kEscape, 0);
    return;
  }
  const bool landscape = input.OneIn(2);
  const int x = landscape ? kHomeLandscapeX : kHomePortraitX;
  const int y = landscape ? kHomeLandscapeY : kHomePortraitY;
  HostMouse(kMousePress, x, y);
  HostMouse(kMouseRelease, x, y);
}

// One step: mostly calls, then frames, pointer and character input, and seldom the end.
void Step(CallInput& input, Arguments& arguments, RunFigures& figures) {
  // Out of 1000: 700 calls, 100 frame runs, 100 pointer events, 98 characters and 2 endings.
  // Endings are rare so that state can build up between restarts.
  const std::uint32_t choice = input.Below(1000);
  if (choice < 700) {
    CallOne(arguments);
    ++figures.calls;
  } else if (choice < 800) {
    const int frames = input.Between(1, 3);
    HostRunFrames(frames);
    figures.frames += frames;
  } else if (choice < 900) {
    Pointer(input);
    ++figures.inputs;
  } else if (choice < 998) {
    Character(input);
    ++figures.inputs;
  } else {
    End(input);
    ++figures.inputs;
  }
}

}  // namespace

const std::string& FuzzFolder() {
  // A static initialiser runs once per process, so later calls return the path without rewriting
  // the files.
  static const bool made = [] {
    MakeFolder(fuzzfolder::WorkFolder());
    return true;
  }();
  (void)made;
  return fuzzfolder::WorkFolder();
}

RunFigures Run(CallInput& input, long maxCalls, bool fresh) {
  RunFigures figures;
  Arguments arguments(input);
  g_figures = &figures;
  g_arguments = &arguments;
  SetCallbackArguments(&arguments);
  if (fresh || HostRunning() == 0) Start(figures);
  // Checked only between steps: a step that uses up the byte input midway finishes with zeros.
  // Calls made by callbacks, AppStart and AppFrame do not count towards maxCalls.
  while (!input.Done() && figures.calls < maxCalls) {
    Step(input, arguments, figures);
    if (HostRunning() == 0) Start(figures);
  }
  // The runtime may go on running after this, so its callbacks must find null rather than pointers
  // to dead locals.
  SetCallbackArguments(nullptr);
  g_arguments = nullptr;
  g_figures = nullptr;
  return figures;
}

}  // namespace callfuzz

// The call fuzzer's application: its call-ins make calls now and then, like any app.
void AppStart(void) {
  if (callfuzz::g_arguments != nullptr && callfuzz::g_arguments->Input().OneIn(2)) {
    callfuzz::CallOne(*callfuzz::g_arguments);
  }
}
void AppFrame(void) {
  // Null is tested first, so frames run outside Run draw nothing.
  if (callfuzz::g_arguments != nullptr && callfuzz::g_arguments->Input().OneIn(4)) {
    callfuzz::CallOne(*callfuzz::g_arguments);
  }
}
void AppExit(void) {}
