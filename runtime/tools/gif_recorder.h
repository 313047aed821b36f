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

// How the range asked for with `path` stands. kFailed comes with `problem` saying why, in the
// words of ReportGifFailures (without the program's name).
enum class GifRangeStatus { kUnderWay, kWhole, kFailed };
GifRangeStatus GifRangeStatusOf(const std::string& path, std::string* problem);

// The file of the window key's last recording, once it has stopped and was written whole; ""
// when none has finished since the last call. A host that hands recordings on (the browser's
// page downloads them) asks after each frame and each simulator key.
std::string TakeFinishedRecording();

// Says on stderr which ranges were not recorded whole (the run ended first, the file could not
// be written, the screen turned). Returns how many.
int ReportGifFailures(const char* program);

// Closes every recording (each file is whole already) and forgets the ranges.
void ResetGifRecordings();

}  // namespace tessaril
