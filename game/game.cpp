// The cake-line game's call-ins. Until the game's screens exist it shows a still picture.
#include "tessaril.h"

namespace {
int g_background = 0;
}  // namespace

void AppStart(void) {
  g_background = ViewAddFile("Images/Menu.png", 0, 0);
  LandscapeSet();
}

void AppFrame(void) {}

void AppExit(void) { DebugPrint("AppExit"); }
