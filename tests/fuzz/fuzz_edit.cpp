// libFuzzer target: the keyboard path into an edit field. A field is focused by a tap, then every
// input byte pair becomes a typed character (any code, with or without Shift), frames between.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fuzz_folder.h"
#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

constexpr int kScreenLeft = 131;  // the landscape screen's place in the window
constexpr int kScreenTop = 30;
constexpr int kFieldX = 40, kFieldY = 120, kFieldWidth = 300;
constexpr int kEscape = 27;
constexpr int kCharsPerFrame = 8;
constexpr int kBuffer = 100;

int g_edit = 0;
int g_callbacks = 0;

int OnDone() {
  ++g_callbacks;
  return 0;
}

const std::string& Folder() { return fuzzfolder::WorkFolder(); }

void Tap(int x, int y) {
  HostMouse(1, kScreenLeft + x, kScreenTop + y);
  HostMouse(3, kScreenLeft + x, kScreenTop + y);
}

// What the field holds is always a terminated string within its buffer.
void CheckText() {
  char text[kBuffer];
  std::memset(text, 'x', sizeof text);
  EditGetText(g_edit, text);
  if (std::memchr(text, '\0', sizeof text) == nullptr) std::abort();
}

// A byte pair: the code (a byte, or one of the codes past the byte range), and Shift.
int CodeOf(std::uint8_t first, std::uint8_t second) {
  if ((second & 0x80) == 0) return first;
  return static_cast<std::int8_t>(first) * 16 + (second & 0x0F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testapp::StartHeadless(Folder(), [] {
    LandscapeSet();
    g_edit = EditAdd(kFieldX, kFieldY, kFieldWidth);
    EditSetLabel(g_edit, "Name:");
    EditSetText(g_edit, "Player");
    EditSetCallback(OnDone);
  });
  HostRunFrames(1);
  Tap(kFieldX + 5, kFieldY + 5);
  for (std::size_t i = 0; i + 1 < size && HostRunning() != 0; i += 2) {
    const int code = CodeOf(data[i], data[i + 1]);
    HostChar(code, data[i + 1] & 1);
    if (code == kEscape) break;  // the runtime ended
    CheckText();
    if (i / 2 % kCharsPerFrame == kCharsPerFrame - 1) HostRunFrames(1);
  }
  HostRunFrames(1);
  HostShutdown();
  return 0;
}
