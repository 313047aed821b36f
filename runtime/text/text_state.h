// Start-up and reset hooks of the text subsystem.
#pragma once

namespace tessaril {

// Empties the font, text, record and edit tables for a fresh runtime.
void ResetText();
// The font that edit fields measure with; made when the window is created.
void CreateMeasuringFont();

}  // namespace tessaril
