// A windowed application with one focused edit field that prints each entry on Enter.
//
// Printed lines: "READY" once the window runs, then for each Enter "TEXT:<text>" and
// "CODES:<decimal codes>", and "AppExit" when the exit path is taken.
#include <string>

#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// Closes the window after about a minute of frames even if nobody types Escape.
constexpr int kMaxFrames = 1800;

int g_field = 0;
bool g_ready = false;
bool g_refocus = false;

int OnEnter() {
  char text[100];
  EditGetText(g_field, text);
  std::string codes;
  for (const char* p = text; *p != '\0'; ++p) {
    codes += ' ' + std::to_string(static_cast<unsigned char>(*p));
  }
  DebugPrint("TEXT:%s\n", text);
  DebugPrint("CODES:%s\n", codes.c_str());
  g_refocus = true;  // the entry ends after this callback; the next frame starts a new one
  return 0;
}

}  // namespace

void AppStart(void) {
  LandscapeSet();
  g_field = EditAdd(40, 40, 400);
  EditSetLabel(g_field, "Type here");
  EditSetCallback(OnEnter);
  EditSetFocus(g_field, 1);
}

void AppFrame(void) {
  if (!g_ready) {
    g_ready = true;
    DebugPrint("READY\n");
  }
  if (g_refocus) {
    g_refocus = false;
    EditSetText(g_field, "");
    EditSetFocus(g_field, 1);
    DebugPrint("FOCUSED\n");
  }
}

void AppExit(void) { DebugPrint("AppExit\n"); }

int main() { return HostRunWindowed(kMaxFrames, nullptr); }
