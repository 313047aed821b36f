// The simulator's own keys in the window: screenshot, pause, single step, inspection overlay,
// GIF recording.
#pragma once

namespace tessaril {

// Acts on one of the platform's kSimulatorKey... codes; other codes are ignored.
void SimulatorKey(int key);

}  // namespace tessaril
