// Writes the first entries of the picture, score-file and edit-field fuzzers' corpora: small
// valid PNG, JPEG and TGA pictures, the generated default score files, and typed texts.
//
//   fuzz_seeds IMAGE_CORPUS SCORES_CORPUS EDIT_CORPUS ASSETS_DIR
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/jpeg_fixture.h"
#include "support/png_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The image fuzzer's first byte picks the name (see fuzz_image.cpp).
enum NamePick : std::uint8_t { kPng = 0, kJpg = 1, kTga = 3, kPngAsJpg = 1 };

// Goes into the TGA header as single bytes with a zero high byte, so it must stay at 255 or below.
constexpr int kSeedSide = 8;
constexpr int kJpegQuality = 80;
constexpr std::size_t kPersonalBestBytes = 32;

// Puts the name byte ahead of the file, the reverse of how fuzz_image.cpp splits its input. That
// target takes the byte modulo its name count, so a pick is an index into kNames.
Bytes WithPick(std::uint8_t pick, const Bytes& file) {
  Bytes out{pick};
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

Bytes Jpeg() {
  return testapp::JpegFile(kSeedSide, kSeedSide, kJpegQuality, false, [](int x, int y, int c) {
    // The cast keeps the low eight bits: x 7, y 7, c 0 gives 350, stored as 94.
    return static_cast<std::uint8_t>((x * 3 + c) * 10 + y * 20);
  });
}

// An uncompressed true-colour TGA, 32 bits with alpha or 24 without.
Bytes Tga(bool alpha) {
  const std::uint8_t depth = alpha ? 32 : 24;
  // The 18-byte header: type 2 at offset 2, little-endian width and height from offset 12, then
  // the depth and the number of alpha bits.
  Bytes out = {0,         0, 2,         0, 0,     0,
               0,         0, 0,         0, 0,     0,
               kSeedSide, 0, kSeedSide, 0, depth, static_cast<std::uint8_t>(alpha ? 8 : 0)};
  for (int i = 0; i < kSeedSide * kSeedSide; ++i) {
    // Pixels are stored blue, green, red, then alpha. The largest i is 63, so blue ends at 252 and
    // alpha at 189 without wrapping.
    out.insert(out.end(), {static_cast<std::uint8_t>(i * 4), 0x80, 0x20});
    if (alpha) out.push_back(static_cast<std::uint8_t>(i * 3));
  }
  return out;
}

bool ImageSeeds(const std::string& dir) {
  // The PNG writer wants a path, so both pictures pass through this file. It goes before the seeds
  // are written, as it has no name byte.
  const std::string scratch = dir + "/.scratch.png";
  if (!testapp::WriteSolidPng(scratch, kSeedSide, kSeedSide / 2, {200, 40, 10, 255})) return false;
  const Bytes png = testapp::ReadBytes(scratch);
  // An odd width makes row padding matter: 3 pixels take 9 bytes, which fuzz_image.cpp rounds up
  // to a stride of 12.
  if (!testapp::WriteSolidPng(scratch, 3, 5, {10, 200, 40, 128}, true)) return false;
  const Bytes pngAlpha = testapp::ReadBytes(scratch);
  std::remove(scratch.c_str());
  return testapp::WriteBytes(dir + "/png", WithPick(kPng, png)) &&
         testapp::WriteBytes(dir + "/png-alpha", WithPick(kPng, pngAlpha)) &&
         testapp::WriteBytes(dir + "/png-named-jpg", WithPick(kPngAsJpg, png)) &&
         testapp::WriteBytes(dir + "/jpeg", WithPick(kJpg, Jpeg())) &&
         testapp::WriteBytes(dir + "/tga", WithPick(kTga, Tga(false))) &&
         testapp::WriteBytes(dir + "/tga-alpha", WithPick(kTga, Tga(true)));
}

// A two-byte length of "Scores.dat", then it, then "MyScore.dat".
Bytes ScoresInput(const Bytes& scores, const Bytes& best) {
  // High byte first, as fuzz_scores.cpp reads it: 300 bytes become 1, 44. Two bytes can express at
  // most 65535.
  Bytes out = {static_cast<std::uint8_t>(scores.size() >> 8),
               static_cast<std::uint8_t>(scores.size() & 0xFF)};
  out.insert(out.end(), scores.begin(), scores.end());
  out.insert(out.end(), best.begin(), best.end());
  return out;
}

bool ScoreSeeds(const std::string& dir, const std::string& assets) {
  const Bytes scores = testapp::ReadBytes(assets + "/Scores.dat");
  if (scores.empty()) return false;
  // The minimum keeps the range inside a score file shorter than 32 bytes.
  const Bytes best(scores.begin(), scores.begin() + std::min(kPersonalBestBytes, scores.size()));
  return testapp::WriteBytes(dir + "/defaults", ScoresInput(scores, best)) &&
         testapp::WriteBytes(dir + "/no-personal-best", ScoresInput(scores, {}));
}

// Byte pairs: a character and its Shift bit (see fuzz_edit.cpp).
Bytes Typed(const std::string& text) {
  Bytes out;
  // A zero second byte means no Shift, and its clear top bit makes CodeOf return the character
  // unchanged.
  for (char c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), 0});
  return out;
}

// The 120 letters of the long seed exceed the 100-byte buffer that fuzz_edit.cpp reads the field
// into.
bool EditSeeds(const std::string& dir) {
  return testapp::WriteBytes(dir + "/name", Typed("Ann Lee\r")) &&
         testapp::WriteBytes(dir + "/backspaces", Typed("abc\b\b\bxyz\b\t\n")) &&
         testapp::WriteBytes(dir + "/long", Typed(std::string(120, 'W') + "\r"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: fuzz_seeds IMAGE_CORPUS SCORES_CORPUS EDIT_CORPUS ASSETS_DIR\n");
    return 2;
  }
  // Stops at the first group that fails and exits with 1; wrong usage exits with 2.
  return ImageSeeds(argv[1]) && ScoreSeeds(argv[2], argv[4]) && EditSeeds(argv[3]) ? 0 : 1;
}
