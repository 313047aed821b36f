// Where an app finds its assets and keeps its documents: beside its executable, or, once
// installed, in the shared data folder and the user's own data folder.
#pragma once

#include <string>

namespace tessaril {

struct AppFolders {
  std::string assets;     // ends with "/"
  std::string documents;  // ends with "/"
  bool installed = false;
};

// The user's settings that decide where an installed app's documents go.
struct DataHome {
  const char* xdgDataHome = nullptr;  // $XDG_DATA_HOME, or null
  const char* home = nullptr;         // $HOME, or null
};

// `folder`'s own Assets/ and Documents/.
AppFolders FoldersBeside(const std::string& folder);

// The installed assets folder of the app `name` whose executable lies in `exeFolder`:
// PREFIX/share/games/NAME/ or PREFIX/share/NAME/ for an executable in PREFIX/games/ or
// PREFIX/bin/. Empty when the app has Assets/ beside it or no such folder exists.
std::string InstalledAssetsFolder(const std::string& exeFolder, const std::string& name);

// The documents folder of an installed app: $XDG_DATA_HOME/NAME/ when that is an absolute
// path, else $HOME/.local/share/NAME/. Empty when neither tells where the user's data goes.
std::string UserDocumentsFolder(const std::string& name, const DataHome& env);

// The folders of the app `name` run from `exeFolder` without a folder of its own: installed
// ones when the app is installed, else those beside the executable. On error (an installed
// app with nowhere to keep documents) returns false with the reason in *error.
bool ResolveAppFolders(const std::string& exeFolder, const std::string& name, const DataHome& env,
                       AppFolders* out, std::string* error);

// Creates a documents folder and the folders above it. False with the reason in *error when
// it does not exist afterwards.
bool CreateDocumentsFolder(const std::string& folder, std::string* error);

}  // namespace tessaril
