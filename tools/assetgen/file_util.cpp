// Folder creation and file writing for the generator's output.
#include "file_util.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace assetgen {

// An empty folder gives the name unchanged, so the path stays relative instead of becoming
// "/name".
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

void MakeParentFolders(const std::string& file_path) {
  const std::filesystem::path parent = std::filesystem::path(file_path).parent_path();
  if (parent.empty()) return;
  std::error_code error;
  // The error_code overload reports failure without throwing, so the message below can name the
  // folder. A folder that already exists is no error.
  std::filesystem::create_directories(parent, error);
  if (error) {
    throw std::runtime_error("cannot create folder " + parent.string() + ": " + error.message());
  }
}

void WriteFileBytes(const std::string& file_path, const std::vector<std::uint8_t>& bytes) {
  MakeParentFolders(file_path);
  std::FILE* file = std::fopen(file_path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot open " + file_path + " for writing");
  // An empty vector may have a null data(), so fwrite is skipped and the count of 0 still matches.
  const std::size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed write
  // too.
  const bool closed = std::fclose(file) == 0;
  if (written != bytes.size() || !closed) throw std::runtime_error("cannot write " + file_path);
}

void PutLe32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
  }
}

}  // namespace assetgen
