// The inspection overlay: touch areas, buttons, frame number and measured rate over the window,
// and the red dot that says a GIF recording runs.
#pragma once

#include <cstdint>

#include "display/draw.h"

namespace tessaril {

void ResetOverlay();
void ToggleOverlay();
bool OverlayShown();
// The red dot in the window's top corner, beside the screen, while a GIF recording runs.
void SetRecordingDot(bool shown);
bool RecordingDotShown();
// Whether anything is drawn over the window: the inspection overlay or the recording dot.
bool OverlayActive();
// Shown in the overlay's status line while the frame clock is paused.
void SetOverlayPaused(bool paused);
// Notes that a frame ran at `ms` of the backend's clock, for the measured frames per second.
void NoteOverlayFrame(std::uint32_t ms);
// A copy of the window picture with the overlay and the recording dot drawn over it, as shown. The
// window surface itself, and with it the application screen and every screenshot, stays as it is.
const Surface& WindowWithOverlay(const Surface& window);

}  // namespace tessaril
