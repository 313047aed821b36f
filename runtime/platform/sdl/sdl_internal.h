// Pieces of the SDL backend shared between its files.
#pragma once

#include <SDL.h>

#include <deque>
#include <memory>

#include "platform/platform.h"

namespace tessaril::platform {

// Turns SDL key and text events into 8-bit character messages with the Shift state, as a
// desktop character message would carry them. Returns true if the event was a keyboard one.
bool TranslateKeyboard(const SDL_Event& sdl, std::deque<Event>* out);

// The effect channels and the music, mixed by the software mixer and played on an SDL device.
std::unique_ptr<AudioOutput> CreateSdlAudio();

}  // namespace tessaril::platform
