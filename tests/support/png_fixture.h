// Small picture files for tests, written in the test itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testapp {

// One pixel of a fixture: red, green, blue, alpha.
struct Rgba {
  std::uint8_t r, g, b, a;
};

// Writes a PNG: RGBA when withAlpha, else RGB (alpha ignored). Creates missing folders.
// Returns false if the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels,
              bool withAlpha);
// A picture of one colour.
bool WriteSolidPng(const std::string& path, int width, int height, Rgba colour,
                   bool withAlpha = false);
// Writes raw bytes to a file (for damaged or foreign files). Creates missing folders.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

}  // namespace testapp
