// The .snd effect format: an 8-byte header (format 1, code count N) and N bytes of IMA ADPCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tessaril::sound {

enum class SndStatus { kOk, kTooShort, kBadFormat, kNoMemory, kReadError };

// Reads up to `count` bytes into `buffer` and returns how many arrived (fewer only at the end).
using SndReader = std::function<std::size_t(std::uint8_t* buffer, std::size_t count)>;

// Reads one .snd file from `read` and decodes it into 4N bytes of 16-bit PCM. On any status but
// kOk, `pcm` is left empty. Memory grows only as code bytes actually arrive, so a header that
// promises more than the file holds costs nothing.
SndStatus DecodeSnd(const SndReader& read, std::vector<std::uint8_t>* pcm);

}  // namespace tessaril::sound
