// Where the game's start-up time goes: every picture, effect and music it loads, read through
// the runtime in the order of kinds, each kind timed on its own, with the process's peak memory.
// Usage: startup_parts_bench ASSETS_PARENT_FOLDER
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "../game/asset_names.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

double g_pictures = 0, g_effects = 0, g_music = 0;

double Milliseconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

void AppStart(void) {
  namespace assets = cakeline::assets;
  auto t = std::chrono::steady_clock::now();
  for (const std::string& name : assets::AllPictureNames()) ImageAdd(name.c_str());
  for (const std::string& name : assets::AllButtonPictureNames()) ImageAdd(name.c_str());
  g_pictures = Milliseconds(t);
  t = std::chrono::steady_clock::now();
  for (const char* name : assets::kSoundEffects) SoundAdd(name);
  g_effects = Milliseconds(t);
  t = std::chrono::steady_clock::now();
  MusicAdd(assets::kMenuMusic);
  MusicAdd(assets::kPlayMusic);
  g_music = Milliseconds(t);
}
void AppFrame(void) {}
void AppExit(void) {}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER (holding Assets/)\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  if (!HostStartHeadless(argv[1])) return 1;
  const double total = Milliseconds(start);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("pictures: %.1f ms\neffects: %.1f ms\nmusic: %.1f ms\nall: %.1f ms\n", g_pictures,
              g_effects, g_music, total);
  std::printf("peak memory: %ld kB\n", usage.ru_maxrss);
  HostShutdown();
  return 0;
}
