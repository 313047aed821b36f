// The shell's hooks, each given to the tool that acts at that moment of a run.
#include "tools/simulator_tools.h"

#include "shell/shell.h"
#include "tools/session.h"
#include "tools/simulator_keys.h"
#include "tools/window_memory.h"

namespace tessaril {

void InstallSimulatorTools() {
  ShellHooks hooks;
  hooks.eventArrived = RecordInput;
  hooks.simulatorKey = SimulatorKey;
  hooks.appStarted = RestoreWindowOrientation;
  hooks.frameEnded = AtFrameEnd;
  hooks.windowClosing = SaveWindowMemory;
  SetShellHooks(hooks);
}

}  // namespace tessaril
