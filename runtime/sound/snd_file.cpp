// Reading and decoding .snd effect files from any byte source.
#include "sound/snd_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sound/adpcm.h"

namespace tessaril::sound {
namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::int32_t kSndFormat = 1;
// Two 16-bit samples per code byte.
constexpr std::size_t kPcmBytesPerCode = 4;
// The PCM plus its 32-bit length must fit a 32-bit size: larger counts are not .snd files.
constexpr std::int64_t kMaxCodeBytes = (0xFFFFFFFFLL - 4) / 4;
// Code bytes are read in pieces of this size, so memory follows what the file really holds.
constexpr std::size_t kReadPiece = 64 * 1024;

std::int32_t LittleEndian32(const std::uint8_t* bytes) {
  const std::uint32_t value =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(value);
}

// Reads exactly `count` code bytes; false when the file ends first.
bool ReadCodes(const SndReader& read, std::size_t count, std::vector<std::uint8_t>* codes) {
  while (codes->size() < count) {
    const std::size_t piece = std::min(kReadPiece, count - codes->size());
    const std::size_t before = codes->size();
    codes->resize(before + piece);
    const std::size_t got = read(codes->data() + before, piece);
    codes->resize(before + got);
    if (got < piece) return false;
  }
  return true;
}

}  // namespace

SndStatus DecodeSnd(const SndReader& read, std::vector<std::uint8_t>* pcm) {
  pcm->clear();
  std::uint8_t header[kHeaderBytes];
  if (read(header, kHeaderBytes) < kHeaderBytes) return SndStatus::kTooShort;
  const std::int32_t format = LittleEndian32(header);
  const std::int32_t count = LittleEndian32(header + 4);
  if (format != kSndFormat || count < 0 || count > kMaxCodeBytes) return SndStatus::kBadFormat;
  const std::size_t codeBytes = static_cast<std::size_t>(count);
  try {
    std::vector<std::uint8_t> codes;
    if (!ReadCodes(read, codeBytes, &codes)) return SndStatus::kReadError;
    pcm->resize(codeBytes * kPcmBytesPerCode);
    // The vector's storage is suitably aligned for 16-bit samples.
    AdpcmDecode(codes.data(), codeBytes, reinterpret_cast<std::int16_t*>(pcm->data()));
  } catch (const std::bad_alloc&) {
    pcm->clear();
    return SndStatus::kNoMemory;
  }
  return SndStatus::kOk;
}

}  // namespace tessaril::sound
