// The device window's zoom, place and orientation, kept per app between windowed runs.
#pragma once

#include <string>

namespace tessaril {

struct WindowMemory {
  int zoom = 0;  // 0: none kept
  bool hasPlace = false;
  int x = 0;  // the window's top-left corner on the desktop
  int y = 0;
  bool hasOrientation = false;
  bool landscape = false;
};

// The app's settings file: $XDG_CONFIG_HOME/APP/window.conf, or ~/.config/APP/window.conf when
// XDG_CONFIG_HOME is unset or not an absolute path; "" without either, or for an app name that
// is not a plain file name.
std::string WindowMemoryPath(const std::string& app);

// The file's text: "zoom N", "x N", "y N" and "orientation portrait|landscape" lines, in any
// order; blank lines and lines starting with "#" are skipped. False, with *error naming the
// line, for anything else.
bool ParseWindowMemory(const std::string& text, WindowMemory* out, std::string* error);
std::string FormatWindowMemory(const WindowMemory& memory);

// Turns the memory on for the next windowed start ("" keeps it off) and returns what the file at
// `path` holds: nothing for a missing file; a damaged or unreadable one is ignored with one line
// on stderr, `program` in front.
WindowMemory BeginWindowMemory(const std::string& path, const std::string& program);
// The zoom the window opens with, for the file written at its end.
void NoteWindowZoom(int zoom);
// After AppStart: turns the device to the kept orientation when the app allows both.
void RestoreWindowOrientation();
// As the window closes: writes the window's zoom, place and orientation (once; a file that
// cannot be written costs one line on stderr). Does nothing while the memory is off.
void SaveWindowMemory();
// Turns the memory off without writing.
void EndWindowMemory();

}  // namespace tessaril
