// Writes a short generated MP3 as the first entry of the MP3 fuzzer's corpus.
#include <cstdio>

#include "audio_fixtures.h"
#include "support/png_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mp3_seed FILE\n");
    return 2;
  }
  const auto mp3 =
      fixtures::EncodeMp3(fixtures::Tone(0.1, 44100, 2, 440, 0.3), 44100, 2, {.kbps = 64});
  return !mp3.empty() && testapp::WriteBytes(argv[1], mp3) ? 0 : 1;
}
