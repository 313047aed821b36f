// Music decoding benchmark: makes a generated MP3, or times one MusicAdd of it and reports the
// memory that the call added at its peak. Driven by music_bench.sh.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "audio_fixtures.h"
#include "sound/sound_table.h"
#include "support/png_fixture.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

constexpr int kRate = 44100;

// A chord that changes every half second, a little wider on the right: an ordinary 128 kbit/s
// stereo stream to decode.
std::vector<std::int16_t> Music(double seconds) {
  const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<std::int16_t> out(frames * 2);
  const double notes[] = {220.0, 277.2, 329.6, 392.0, 440.0, 523.3};
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const int step = static_cast<int>(t * 2);
    double left = 0, right = 0;
    for (int k = 0; k < 3; ++k) {
      const double f = notes[(step + 2 * k) % 6];
      left += 0.15 * std::sin(2 * M_PI * f * t);
      right += 0.15 * std::sin(2 * M_PI * f * 1.005 * t);
    }
    out[2 * i] = static_cast<std::int16_t>(left * 32767);
    out[2 * i + 1] = static_cast<std::int16_t>(right * 32767);
  }
  return out;
}

// Resident-set figures of this process from /proc, in kilobytes.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

int Make(const char* path, double seconds) {
  const auto mp3 = fixtures::EncodeMp3(Music(seconds), kRate, 2, {.infoFrame = true});
  if (mp3.empty() || !testapp::WriteBytes(path, mp3)) return 1;
  std::printf("wrote %s: %.0f s, %zu bytes\n", path, seconds, mp3.size());
  return 0;
}

int Decode(const char* folder, const char* name) {
  if (!HostStartHeadless(folder)) return 1;
  // Resets the peak resident size, so that the peak read afterwards is the call's own.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS:");
  const auto start = std::chrono::steady_clock::now();
  const int handle = MusicAdd(name);
  const auto end = std::chrono::steady_clock::now();
  const long peak = StatusKb("VmHWM:");
  if (handle == 0) return 1;
  const double ms = std::chrono::duration<double, std::milli>(end - start).count();
  std::printf("MusicAdd: %.1f ms\n", ms);
  std::printf("decoded: %zu bytes\n", tessaril::SoundAt(handle).pcm.size());
  std::printf("resident before: %ld kB, peak during the call: %ld kB, added: %ld kB\n", before,
              peak, peak - before);
  HostShutdown();
  return 0;
}

}  // namespace

void AppStart(void) {}
void AppFrame(void) {}
void AppExit(void) {}

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "make") == 0) {
    return Make(argv[2], argc >= 4 ? std::atof(argv[3]) : 60.0);
  }
  if (argc == 4 && std::strcmp(argv[1], "decode") == 0) return Decode(argv[2], argv[3]);
  std::fprintf(stderr, "usage: music_bench make FILE [SECONDS] | decode FOLDER NAME\n");
  return 2;
}
