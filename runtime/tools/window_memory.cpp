// The window's settings file: where it lies, its text, reading at start and writing at the end.
#include "tools/window_memory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/runtime.h"
#include "platform/platform.h"
#include "shell/device.h"

namespace tessaril {
namespace {

// Carries a window's zoom, place and orientation from one run to the next in a small text file.
// BeginWindowMemory reads and parses the file into the shared g_memory and must come first, since
// it resets everything there. NoteWindowZoom and RestoreWindowOrientation then work on that state
// while the app starts. SaveWindowMemory asks the backend for the final place, formats the text
// and replaces the file. Trouble with the file costs a line on stderr and does not stop the run.
constexpr const char* kFileName = "window.conf";
constexpr int kMaxZoom = 3;
constexpr long kMaxPlace = 1000000;  // far beyond any desktop, yet safe in an int
// A settings file larger than this is damaged: the real one is a few dozen bytes.
constexpr std::uintmax_t kMaxFileBytes = 4096;

// While active is true, path is not empty. The zoom here is the one to be saved, apart from
// kept.zoom, which came from the file.
struct MemoryState {
  bool active = false;
  std::string path;
  std::string program;
  WindowMemory kept;  // what the file held at the start
  int zoom = 1;
};
MemoryState g_memory;

bool Number(const std::string& text, long lo, long hi, int* out) {
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it, so an older error would otherwise make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole word must be a number: "12px" stops at the p and is refused. On failure *out keeps
  // its value.
  if (*end != '\0' || errno != 0 || value < lo || value > hi) return false;
  *out = static_cast<int>(value);
  return true;
}

// Refuses unknown keys as well as bad values, so "zoom 4" fails just as "colour 1" does. A key
// given twice keeps its last value.
bool Setting(const std::string& key, const std::string& value, WindowMemory* m) {
  if (key == "zoom") return Number(value, 1, kMaxZoom, &m->zoom);
  if (key == "x") return Number(value, -kMaxPlace, kMaxPlace, &m->x);
  if (key == "y") return Number(value, -kMaxPlace, kMaxPlace, &m->y);
  if (key == "orientation" && (value == "portrait" || value == "landscape")) {
    m->hasOrientation = true;
    m->landscape = value == "landscape";
    return true;
  }
  return false;
}

bool ReadFile(const std::string& path, std::string* text, bool* missing) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  *missing = error == std::errc::no_such_file_or_directory;
  // The size is checked before reading, so an oversized file is never loaded into memory.
  if (error || size > kMaxFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  // An empty file passes: copying no characters marks the output stream as failed, while the input
  // stream tested here stays good.
  return static_cast<bool>(in);
}

// The whole file or nothing: written beside it, then renamed over it.
bool WriteFile(const std::string& path, const std::string& text, std::string* why) {
  std::error_code error;
  // The error is not looked at here, because a folder that could not be made shows up when fopen
  // fails.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  const std::string temporary = path + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    *why = std::strerror(errno);
    return false;
  }
  const bool written = std::fputs(text.c_str(), file) >= 0;
  // Closing flushes what is still buffered, so a full disk may show only here. It is a statement
  // of its own so that the file is closed even after a failed fputs.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !platform::ReplaceFileWith(temporary, path)) {
    *why = std::strerror(errno);
    // Runs after the reason was fetched, since remove may change errno.
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string WindowMemoryPath(const std::string& app) {
  // The name has to be a single folder name: "a/b" or ".." would lead somewhere else.
  if (app.empty() || app == "." || app == ".." || app.find('/') != std::string::npos) return "";
  const std::string folder = platform::UserSettingsFolder();
  if (folder.empty()) return "";
  // Nothing is put between folder and app, so the folder must already end in a separator.
  return folder + app + "/" + kFileName;
}

bool ParseWindowMemory(const std::string& text, WindowMemory* out, std::string* error) {
  WindowMemory m;
  bool hasX = false, hasY = false;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::istringstream words(line);
    std::string key, value, extra;
    // The third word is read only to catch a surplus: "zoom 2 3" is refused, and so is a remark
    // after a value.
    words >> key >> value >> extra;
    if (key.empty() || key[0] == '#') continue;
    if (value.empty() || !extra.empty() || !Setting(key, value, &m)) {
      *error = "line " + std::to_string(number);
      return false;
    }
    hasX = hasX || key == "x";
    hasY = hasY || key == "y";
  }
  if (hasX != hasY) {
    *error = "a place needs both x and y";
    return false;
  }
  // Either both coordinates were given or neither. The result is handed over only now, so a failed
  // parse leaves *out as it was.
  m.hasPlace = hasX;
  *out = m;
  return true;
}

std::string FormatWindowMemory(const WindowMemory& m) {
  std::string text = "# The device window as it was when the app last ended.\n";
  // Values that are not set get no line, so ParseWindowMemory reads them back as not set.
  if (m.zoom > 0) text += "zoom " + std::to_string(m.zoom) + "\n";
  if (m.hasPlace) text += "x " + std::to_string(m.x) + "\ny " + std::to_string(m.y) + "\n";
  if (m.hasOrientation) {
    text += std::string("orientation ") + (m.landscape ? "landscape" : "portrait") + "\n";
  }
  return text;
}

WindowMemory BeginWindowMemory(const std::string& path, const std::string& program) {
  g_memory = MemoryState();
  g_memory.active = !path.empty();
  g_memory.path = path;
  g_memory.program = program;
  if (path.empty()) return WindowMemory();
  std::string text, error;
  bool missing = false;
  if (!ReadFile(path, &text, &missing)) {
    if (!missing) {
      std::fprintf(stderr, "%s: cannot read the window settings '%s'; they are not used\n",
                   program.c_str(), path.c_str());
    }
    return WindowMemory();
  }
  // A damaged file leaves active on, so the save at the end replaces it with a good one.
  if (!ParseWindowMemory(text, &g_memory.kept, &error)) {
    std::fprintf(stderr, "%s: the window settings '%s' are damaged (%s); they are not used\n",
                 program.c_str(), path.c_str(), error.c_str());
    g_memory.kept = WindowMemory();
  }
  return g_memory.kept;
}

void NoteWindowZoom(int zoom) { g_memory.zoom = zoom; }

void RestoreWindowOrientation() {
  if (g_memory.active && g_memory.kept.hasOrientation) {
    TurnIfAllowed(g_memory.kept.landscape);
  }
}

void SaveWindowMemory() {
  if (!g_memory.active || !HaveBackend()) return;
  // Turned off before writing, so a second call does nothing even if this write fails.
  g_memory.active = false;
  WindowMemory now;
  now.zoom = g_memory.zoom;
  now.hasPlace = CurrentBackend().GetWindowPlace(&now.x, &now.y);
  now.hasOrientation = true;
  now.landscape = IsLandscape();
  std::string why;
  if (!WriteFile(g_memory.path, FormatWindowMemory(now), &why)) {
    std::fprintf(stderr, "%s: cannot write the window settings '%s': %s\n",
                 g_memory.program.c_str(), g_memory.path.c_str(), why.c_str());
  }
}

void EndWindowMemory() { g_memory = MemoryState(); }

}  // namespace tessaril
