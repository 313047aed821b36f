// A fuzz program's working folder: "<program>-work" in the current folder, emptied on first use
// (libFuzzer ends without exit handlers, so the folder is reused rather than removed).
#pragma once

#include <errno.h>

#include <filesystem>
#include <string>

namespace fuzzfolder {

inline const std::string& WorkFolder() {
  static const std::string* folder = [] {
    const auto path =
        std::filesystem::current_path() / (std::string(program_invocation_short_name) + "-work");
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    std::filesystem::create_directories(path);
    return new std::string(path.string() + "/");
  }();
  return *folder;
}

}  // namespace fuzzfolder
