// The sound table shared by effects and music: names, decoded PCM blocks and channel marks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessaril {

// Handles run from 1 to kMaxSounds - 1; entry 0 is never handed out.
inline constexpr int kMaxSounds = 2500;

struct SoundEntry {
  std::string name;               // exactly as the caller passed it
  bool hasData = false;           // a decoded block is present
  std::vector<std::uint8_t> pcm;  // signed 16-bit little-endian samples; size is the length
  int channel = 0;                // effect channel playing this sound, or 0
  int lateDecoding = 0;           // the platform's ticket while `pcm` is still being decoded
};

// Empties every entry and sets the next handle back to 1.
void ResetSoundTable();
// True for handles of loaded sounds (1 up to the count minus 1). Writes nothing.
bool SoundHandleValid(int handle);
// The next handle a sound or music load gives out: 1 + the sounds loaded since start-up.
int SoundCount();
SoundEntry& SoundAt(int handle);

// Fills `pcm` with the decoded sound; false when it could not be loaded (the loader has written
// its own diagnostic).
using SoundLoader = std::function<bool(std::vector<std::uint8_t>* pcm)>;

// The loading steps shared by effects and music: refusal when full, the case-sensitive name
// check, the handle taken before loading and given back (with the "SoundAdd Error" box naming
// `messagePath`) when loading fails.
int AddSound(const char* name, const std::string& messagePath, const SoundLoader& load);

}  // namespace tessaril
