// The simulator's own keys: F12 screenshot, F5 pause, F6 single step, F2 inspection overlay,
// F9 GIF recording.
#include "tools/simulator_keys.h"

#include <string>

#include "core/runtime.h"
#include "display/compose.h"
#include "display/overlay.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "tessaril.h"
#include "tessaril_host.h"
#include "tools/gif_recorder.h"

namespace tessaril {
namespace {

// The application screen as Documents/screenshot-<frame>.png; its path goes to the debug output.
void SaveScreenshot() {
  const std::string path = DocumentPath("screenshot-" + std::to_string(FrameCounter()) + ".png");
  if (HostWriteScreenPng(path.c_str()) != 0) {
    DebugPrint("Screenshot saved: %s\n", path.c_str());
  } else {
    DebugPrint("Screenshot could not be written: %s\n", path.c_str());
  }
}

}  // namespace

void SimulatorKey(int key) {
  switch (key) {
    case platform::kSimulatorKeyScreenshot:
      SaveScreenshot();
      break;
    case platform::kSimulatorKeyPause:
      SetFramesPaused(!FramesPaused());
      SetOverlayPaused(FramesPaused());
      PresentWindow();
      break;
    case platform::kSimulatorKeyStep:
      StepOneFrame();
      break;
    case platform::kSimulatorKeyRecord:
      ToggleGifRecording();
      PresentWindow();  // the recording dot at once, also while the frame clock is paused
      break;
    case platform::kSimulatorKeyInspect:
      ToggleOverlay();
      // Shown at once, also while the frame clock is paused.
      PresentWindow();
      break;
    default:
      break;
  }
}

}  // namespace tessaril
