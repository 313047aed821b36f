// The call fuzzer's driver: runs the runtime headless and feeds it calls, frames and input.
#pragma once

#include <string>

#include "call_input.h"

namespace callfuzz {

struct RunFigures {
  long calls = 0;
  long frames = 0;
  long inputs = 0;
  long restarts = 0;
  long diagnostics = 0;
};

// Runs steps (calls, frames, pointer and character input) until the input runs out or
// `maxCalls` calls were made. A runtime that ended (Escape, the home button) is started again.
// With `fresh`, the runtime is started anew first.
RunFigures Run(CallInput& input, long maxCalls, bool fresh);

// The fuzzing folder with its assets and documents, made on first use.
const std::string& FuzzFolder();

}  // namespace callfuzz
