// The simulator's tools joined to the shell: input recording, journal delivery, snapshots, GIF
// frames, the simulator's keys and the remembered window.
#pragma once

namespace tessaril {

// Sets the shell's hooks to the tools. Every start through the host interface does this first.
void InstallSimulatorTools();

}  // namespace tessaril
