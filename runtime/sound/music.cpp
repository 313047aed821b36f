// Music: MP3 files decoded whole into the sound table, played one at a time. A platform that
// decodes beside the frames (the browser) hands the samples over later: music played before
// they are there starts at the first frame after they arrive.
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "core/runtime.h"
#include "sound/sound.h"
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

// Reads the file and decodes it, or has the platform decode it beside the frames (*ticket then
// names that decoding and `pcm` stays empty until its samples are taken).
bool LoadMp3(const std::string& path, std::vector<std::uint8_t>* pcm, int* ticket) {
  try {
    std::vector<std::uint8_t> input;
    if (!ReadStart(path, &input)) return false;
    if (!input.empty()) *ticket = platform::StartMp3Decoding(input.data(), input.size());
    if (*ticket != 0) return true;
    return platform::DecodeMp3(input.data(), input.size(), kMaxPcmBytes, kDecodeStepBytes, pcm);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Music names a loaded sound that holds data; anything else is refused before the current
// music is touched.
bool Playable(int handle) { return SoundHandleValid(handle) && SoundAt(handle).hasData; }

// Music started before its samples were there: it starts once they are.
struct WaitingMusic {
  int handle = 0;
  bool loop = false;
};
WaitingMusic g_waiting;

// True when the sound's samples are in its entry (taken from a finished late decoding now).
bool SamplesThere(int handle) {
  SoundEntry& entry = SoundAt(handle);
  if (entry.lateDecoding == 0) return true;
  if (!platform::TakeDecodedMp3(entry.lateDecoding, kMaxPcmBytes, &entry.pcm)) return false;
  entry.lateDecoding = 0;
  return true;
}

void PlayOnBackend(int handle, bool loop) {
  if (!HaveBackend()) return;
  const SoundEntry& entry = SoundAt(handle);
  CurrentBackend().Audio().StartMusic(entry.pcm.data(), entry.pcm.size(), loop);
}

int StartMusic(int handle, bool loop) {
  if (!Playable(handle)) return 0;
  MusicStop();
  g_musicOpen = true;
  if (SamplesThere(handle)) {
    PlayOnBackend(handle, loop);
  } else {
    g_waiting = {handle, loop};
  }
  return 1;
}

}  // namespace
}  // namespace tessaril

using namespace tessaril;

int MusicAdd(const char* name) {
  const char* safeName = name != nullptr ? name : "";
  const std::string path = AssetPath(safeName);
  int ticket = 0;
  const int handle = AddSound(safeName, path, [&path, &ticket](std::vector<std::uint8_t>* pcm) {
    return LoadMp3(path, pcm, &ticket);
  });
  if (handle != 0 && ticket != 0) SoundAt(handle).lateDecoding = ticket;
  return handle;
}

int MusicLoop(int sound) { return StartMusic(sound, true); }
int MusicPlay(int sound) { return StartMusic(sound, false); }

int MusicStop(void) {
  g_waiting = WaitingMusic();
  if (!g_musicOpen) return 0;
  g_musicOpen = false;
  if (HaveBackend()) CurrentBackend().Audio().StopMusic();
  return 0;
}

void tessaril::MusicTakeDecoded() {
  if (g_waiting.handle == 0 || !SamplesThere(g_waiting.handle)) return;
  const WaitingMusic music = std::exchange(g_waiting, WaitingMusic());
  PlayOnBackend(music.handle, music.loop);
}
