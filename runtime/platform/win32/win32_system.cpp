// The system's files and folders on Windows, and the console of a program started from one.
#include <io.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/win32_internal.h"

namespace tessaril::platform {
namespace {

constexpr DWORD kLongestPath = 32768;  // the longest path Windows allows, in characters
constexpr const char* kProgramFilesVariables[] = {"ProgramFiles", "ProgramW6432",
                                                  "ProgramFiles(x86)"};

std::string EnvironmentFolder(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return "";
  std::string folder = WithForwardSlashes(value);
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  if (start.empty() || text.size() < start.size()) return false;
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.data(),
                        static_cast<int>(start.size()), start.data(),
                        static_cast<int>(start.size())) == CSTR_EQUAL;
}

// Whether the program lies in a folder meant for installed programs, which users do not write
// to (Windows redirects or refuses such writes; Wine allows them, so the place decides, not a
// write that happens to succeed).
bool UnderProgramFiles(const std::string& folder) {
  for (const char* variable : kProgramFilesVariables) {
    if (StartsWithNoCase(folder, EnvironmentFolder(variable))) return true;
  }
  return false;
}

// A program built for the window subsystem gets no console. Started from a terminal it takes
// the terminal's console, so that its messages still appear there; standard streams that
// already lead somewhere (a pipe or a file, as tests give them) are kept.
void AttachToStartingConsole() {
  // Messages reach a log file or a pipe as they are written, as on Linux: the C runtime here
  // would otherwise buffer standard error that does not lead to a console.
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const bool errUsable = err != nullptr && err != INVALID_HANDLE_VALUE;
  const bool outUsable = out != nullptr && out != INVALID_HANDLE_VALUE;
  if (errUsable && outUsable) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return;
  if (!outUsable && std::freopen("CONOUT$", "w", stdout) != nullptr)
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!errUsable && std::freopen("CONOUT$", "w", stderr) != nullptr)
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

// Runs before main(): messages of the command line come before any window.
const bool g_consoleAttached = [] {
  AttachToStartingConsole();
  return true;
}();

}  // namespace

std::string WithForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string ExecutablePath() {
  std::string path(kLongestPath, '\0');
  const DWORD n = GetModuleFileNameA(nullptr, path.data(), kLongestPath);
  if (n == 0 || n >= kLongestPath) return "";
  path.resize(n);
  return WithForwardSlashes(path);
}

std::string ProgramFolder() {
  const std::string path = ExecutablePath();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// Settings and documents go in the user's roaming application data (%APPDATA%), which Windows
// keeps per user and carries along with a roaming profile.
std::string UserSettingsFolder() {
  std::string folder = EnvironmentFolder("APPDATA");
  if (!folder.empty()) return folder;
  char path[MAX_PATH];
  if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
    return "";
  folder = WithForwardSlashes(path);
  return folder.back() == '/' ? folder : folder + "/";
}

std::string DocumentsFolderOutsideProgram(const std::string& exeFolder, const std::string& name) {
  if (name.empty() || !UnderProgramFiles(exeFolder)) return "";
  const std::string settings = UserSettingsFolder();
  return settings.empty() ? "" : settings + name + "/";
}

bool DisplayMayBeThere() { return true; }

bool FlushToDisk(std::FILE* stream) {
  if (std::fflush(stream) != 0) return false;
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  return file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != 0;
}

// Windows files carry no POSIX permission bits; a new file takes its folder's access rules.
void CopyPermissions(std::FILE*, std::FILE*) {}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

int PreferredZoom() {
  constexpr int kPlainDpi = 96;  // 100 % scale
  constexpr int kLargestZoom = 3;
  const HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 1;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  const int zoom = dpi / kPlainDpi;
  return zoom < 1 ? 1 : (zoom > kLargestZoom ? kLargestZoom : zoom);
}

}  // namespace tessaril::platform
