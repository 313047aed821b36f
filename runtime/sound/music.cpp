// Music: MP3 files decoded whole at load time into the sound table, played one at a time.
#include <cstdio>
#include <memory>
#include <new>

#include "core/runtime.h"
#include "sound/sound_table.h"
#include "tessaril.h"

namespace tessaril {
namespace {

// Only the start of a longer file is read.
constexpr std::size_t kMaxInputBytes = 6000000;
// Decoded PCM stops short of this size.
constexpr std::size_t kMaxPcmBytes = 50000000;
// Room offered to each decoding step after the first: more than one frame's output.
constexpr std::size_t kDecodeStepBytes = 8192;
// The file is read in pieces of this size, so a short file costs only its own size.
constexpr std::size_t kReadPiece = 256 * 1024;

bool g_musicOpen = false;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads up to kMaxInputBytes of the file. False when it cannot be opened.
bool ReadStart(const std::string& path, std::vector<std::uint8_t>* bytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  while (bytes->size() < kMaxInputBytes) {
    const std::size_t piece = std::min(kReadPiece, kMaxInputBytes - bytes->size());
    const std::size_t before = bytes->size();
    bytes->resize(before + piece);
    const std::size_t got = std::fread(bytes->data() + before, 1, piece, file.get());
    bytes->resize(before + got);
    if (got < piece) break;
  }
  return true;
}

bool LoadMp3(const std::string& path, std::vector<std::uint8_t>* pcm) {
  try {
    std::vector<std::uint8_t> input;
    if (!ReadStart(path, &input)) return false;
    return platform::DecodeMp3(input.data(), input.size(), kMaxPcmBytes, kDecodeStepBytes, pcm);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Music names a loaded sound that holds data; anything else is refused before the current
// music is touched.
bool Playable(int handle) { return SoundHandleValid(handle) && SoundAt(handle).hasData; }

int StartMusic(int handle, bool loop) {
  if (!Playable(handle)) return 0;
  MusicStop();
  g_musicOpen = true;
  if (HaveBackend()) {
    const SoundEntry& entry = SoundAt(handle);
    CurrentBackend().Audio().StartMusic(entry.pcm.data(), entry.pcm.size(), loop);
  }
  return 1;
}

}  // namespace
}  // namespace tessaril

using namespace tessaril;

int MusicAdd(const char* name) {
  const char* safeName = name != nullptr ? name : "";
  const std::string path = AssetPath(safeName);
  return AddSound(safeName, path,
                  [&path](std::vector<std::uint8_t>* pcm) { return LoadMp3(path, pcm); });
}

int MusicLoop(int sound) { return StartMusic(sound, true); }
int MusicPlay(int sound) { return StartMusic(sound, false); }

int MusicStop(void) {
  if (!g_musicOpen) return 0;
  g_musicOpen = false;
  if (HaveBackend()) CurrentBackend().Audio().StopMusic();
  return 0;
}
