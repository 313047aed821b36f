// Recording the application screen as animated GIFs: frame ranges asked for by the host, and the
// window's own recording key.
#pragma once

#include <string>

namespace tessaril {

// Asks for frames `from` to `to` (both included; frame 0 is right after start-up) as a GIF.
void AddGifRange(int from, int to, const std::string& path);

// Starts recording to Documents/recording-<frame>.gif with the current screen as its first frame,
// or stops the recording that runs. Says which in the debug output.
void ToggleGifRecording();
bool GifRecording();

// Runs after start-up and after each frame: adds the screen to every recording that covers it.
void RecordGifFrames();

// Says on stderr which ranges were not recorded whole (the run ended first, the file could not
// be written, the screen turned). Returns how many.
int ReportGifFailures(const char* program);

// Closes every recording (each file is whole already) and forgets the ranges.
void ResetGifRecordings();

}  // namespace tessaril
