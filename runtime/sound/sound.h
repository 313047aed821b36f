// Start-up, per-frame and exit hooks of the sound subsystem.
#pragma once

namespace tessaril {

// Resets the sound table and the channels and opens the effect output. True when it is ready.
bool SoundInit();
// Frees the channels whose effect has stopped playing (start of every frame).
void SoundReleaseFinished();
// Starts the music that waits for its samples once the platform has decoded them (start of
// every frame).
void MusicTakeDecoded();
// Releases every channel's buffer and the output.
void SoundExit();

}  // namespace tessaril
