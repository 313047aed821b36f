// Writing generated files: creating folders and saving bytes, with clear errors on failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Joins the output folder and a relative asset name ("Images/Menu.png").
std::string JoinPath(const std::string& folder, const std::string& name);

// Creates the folder that will hold `file_path`; throws std::runtime_error on failure.
void MakeParentFolders(const std::string& file_path);

// Writes the bytes to the file, creating its folders; throws std::runtime_error on failure.
void WriteFileBytes(const std::string& file_path, const std::vector<std::uint8_t>& bytes);

// Appends a little-endian 32-bit value.
void PutLe32(std::vector<std::uint8_t>& out, std::int32_t value);

}  // namespace assetgen
