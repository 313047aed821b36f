// The shell's life cycle: start-up on a backend, the frame step, event dispatch, shutdown.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tessaril {

// Where the simulator's tools join the shell without the shell knowing them: each hook, when
// set, runs at its moment of every run.
struct ShellHooks {
  void (*eventArrived)(const platform::Event& event) = nullptr;  // every event, before dispatch
  void (*simulatorKey)(int key) = nullptr;                       // a key of the simulator
  void (*appStarted)() = nullptr;     // after AppStart, before the first frame
  void (*frameEnded)() = nullptr;     // after start-up and after each frame
  void (*windowClosing)() = nullptr;  // as the window closes (once a run)
};
// Kept across starts until set again.
void SetShellHooks(const ShellHooks& hooks);

// Folders the next start (only that one) uses in place of its folder's Assets/ and
// Documents/; an empty name keeps that folder's own.
void UseFoldersAtNextStart(const std::string& assets, const std::string& documents);

// Empties every table and takes the start-up sequence on `backend` with `folder` as the
// executable's folder (its Assets/ and Documents/). Calls AppStart. False if no window opened.
bool StartRuntime(std::unique_ptr<platform::Backend> backend, const std::string& folder);
// Runs one frame if one is due. Returns the milliseconds to wait otherwise (0 after a frame).
unsigned FrameStep();
// The frame clock's pause: no frame runs while paused; on resuming the clock starts again from
// now. A step runs exactly one frame while paused.
bool FramesPaused();
void SetFramesPaused(bool paused);
void StepOneFrame();
// One message of the window: pointer, character, paint or close.
void HandleEvent(const platform::Event& event);
// The exit steps: stop music, release the surfaces and the sound output, close the backend.
void ShutdownRuntime();

}  // namespace tessaril
