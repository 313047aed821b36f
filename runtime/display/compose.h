// Frame composition: the screen and window surfaces, the view walk, the copies to the window.
#pragma once

#include "display/draw.h"

namespace tessaril {

void ResetComposition();
// Start-up: creates the window surface and the screen surface, both black.
void CreateSurfaces();
Surface& ScreenSurface();
Surface& WindowSurface();
void SetWindowSurfaceSize(int width, int height);

// Clears the screen surface's application screen to black.
void ClearScreen();
// Draws every visible view in ascending handle order onto the screen surface. After a clear the
// result is the same as drawing every view over black, but only the places where this frame's
// views draw otherwise than the last frame's are drawn again.
void DrawViews();
// Something was drawn on the screen surface outside composition: the next frame draws it whole.
void ForgetComposedScreen();
// Copies the application screen into the window surface at the screen's place in the skin.
void CopyScreenToWindow();
// Copies the window surface (skin-sized) to the window.
void PresentWindow();
// Copies only the application screen's part of the window surface to the window, as a frame
// changes nothing else.
void PresentScreen();
// Paint handler: the skin at its natural size into the window surface, then present.
void PaintWindow();

}  // namespace tessaril
