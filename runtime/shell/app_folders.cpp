// The two folder layouts of an app: a build used in place keeps Assets/ and Documents/ beside
// its executable; an installed app reads the shared data folder and writes the user's own.
#include "shell/app_folders.h"

#include <filesystem>
#include <system_error>

namespace tessaril {
namespace {

constexpr const char* kAssetsFolder = "Assets/";
constexpr const char* kDocumentsFolder = "Documents/";
// The folder names an installed executable lies in, and where its data goes for each.
constexpr const char* kGamesFolder = "games";
constexpr const char* kBinFolder = "bin";
constexpr const char* kSharedGamesData = "share/games/";
constexpr const char* kSharedData = "share/";
// Where the user's data goes when XDG_DATA_HOME does not say.
constexpr const char* kDefaultDataHome = "/.local/share/";

std::string WithSlash(std::string folder) {
  if (folder.empty()) return "./";
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool IsFolder(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

bool Set(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

AppFolders FoldersBeside(const std::string& folder) {
  const std::string base = WithSlash(folder);
  return AppFolders{base + kAssetsFolder, base + kDocumentsFolder, false};
}

std::string InstalledAssetsFolder(const std::string& exeFolder, const std::string& name) {
  if (name.empty() || IsFolder(WithSlash(exeFolder) + kAssetsFolder)) return "";
  const std::filesystem::path exe = std::filesystem::path(exeFolder).lexically_normal();
  const std::filesystem::path folder = exe.has_filename() ? exe : exe.parent_path();
  const std::string last = folder.filename().string();
  if (last != kGamesFolder && last != kBinFolder) return "";
  const std::string prefix = WithSlash(folder.parent_path().string());
  for (const char* shared : {kSharedGamesData, kSharedData}) {
    const std::string candidate = prefix + shared + name + "/";
    if (IsFolder(candidate)) return candidate;
  }
  return "";
}

std::string UserDocumentsFolder(const std::string& name, const DataHome& env) {
  if (Set(env.xdgDataHome) && env.xdgDataHome[0] == '/') {
    return WithSlash(env.xdgDataHome) + name + "/";
  }
  if (!Set(env.home)) return "";
  std::string home = env.home;
  while (!home.empty() && home.back() == '/') home.pop_back();
  return home + kDefaultDataHome + name + "/";
}

bool ResolveAppFolders(const std::string& exeFolder, const std::string& name, const DataHome& env,
                       AppFolders* out, std::string* error) {
  const std::string assets = InstalledAssetsFolder(exeFolder, name);
  if (assets.empty()) {
    *out = FoldersBeside(exeFolder);
    return true;
  }
  const std::string documents = UserDocumentsFolder(name, env);
  if (documents.empty()) {
    *error = "neither XDG_DATA_HOME nor HOME tells where to keep the documents";
    return false;
  }
  *out = AppFolders{assets, documents, true};
  return true;
}

bool CreateDocumentsFolder(const std::string& folder, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (IsFolder(folder)) return true;
  *error = "cannot create the documents folder '" + folder +
           "': " + (code ? code.message() : std::string("it is not a folder"));
  return false;
}

}  // namespace tessaril
