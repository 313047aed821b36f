// Start-up hook of the text subsystem.
#pragma once

namespace tessaril {

// The font that edit fields measure with; made when the window is created.
void CreateMeasuringFont();

}  // namespace tessaril
