// Decoded pictures: allocation, and reading picture files for the backend's decoder.
#include <cstdio>

#include "platform/platform.h"

namespace tessaril::platform {

// Appends to `bytes` without clearing it; a read error midway returns false but leaves the part
// already read there.
bool ReadPictureFile(const std::string& path, std::vector<unsigned char>* bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes->insert(bytes->end(), buffer, buffer + n);
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it needs
  // the stream still open.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

void Picture::Allocate(int w, int h) {
  width = w;
  height = h;
  // Rounds the row up to a multiple of 4: w = 5 gives 15 + 3 = 18, masked to 16.
  stride = (w * 3 + 3) & ~3;
  pixels.assign(static_cast<std::size_t>(stride) * h, 0);
  alpha.clear();
  hasKey = false;
  key = 0;
}

bool LoadPictureFile(const std::string& path, ImageHint hint, Picture* out) {
  // Cleared first, so an unreadable file also leaves `out` empty.
  out->Clear();
  std::vector<unsigned char> bytes;
  if (!ReadPictureFile(path, &bytes)) return false;
  return DecodePictureBytes(bytes, hint, out);
}

bool DecodePngMemory(const void* data, std::size_t size, Picture* out) {
  const auto* begin = static_cast<const unsigned char*>(data);
  return DecodePictureBytes(std::vector<unsigned char>(begin, begin + size), ImageHint::kPng, out);
}

}  // namespace tessaril::platform
