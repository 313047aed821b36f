// The system's files and folders on Linux and other POSIX systems (the browser's included).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace tessaril::platform {
namespace {

// Where the settings go when XDG_CONFIG_HOME does not say, below $HOME.
constexpr const char* kDefaultConfigFolder = "/.config/";
constexpr std::size_t kLongestPath = 4096;
constexpr unsigned kPermissionBits = 07777;

}  // namespace

std::string ExecutablePath() {
  char path[kLongestPath];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

std::string UserSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    std::string folder = config;
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + kDefaultConfigFolder;
}

// An installed app's layout (PREFIX/games and PREFIX/share) is told apart by the shell itself.
std::string DocumentsFolderOutsideProgram(const std::string&, const std::string&) { return ""; }

bool DisplayMayBeThere() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// The X desktop leaves scaling to the user's --zoom.
int PreferredZoom() { return 1; }

bool FlushToDisk(std::FILE* stream) {
  return std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
}

void CopyPermissions(std::FILE* from, std::FILE* to) {
  struct stat info;
  if (fstat(fileno(from), &info) == 0) fchmod(fileno(to), info.st_mode & kPermissionBits);
}

// rename() replaces the target in one step on every POSIX file system.
bool ReplaceFileWith(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace tessaril::platform
