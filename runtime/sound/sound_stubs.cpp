// Placeholders for effects and music until the sound subsystem is built.
#include "sound/sound.h"
#include "tessaril.h"

namespace tessaril {
bool SoundInit() { return false; }
void SoundReleaseFinished() {}
void SoundExit() {}
}  // namespace tessaril

int SoundAdd(const char*) { return 0; }
int SoundPlay(int) { return 0; }
int SoundLoop(int) { return 0; }
void SoundSetVolume(int) {}
int MusicAdd(const char*) { return 0; }
int MusicLoop(int) { return 0; }
int MusicPlay(int) { return 0; }
int MusicStop(void) { return 0; }
