// Reads animated GIFs back with giflib for the tests: every frame as the viewer shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace giftest {

struct Frame {
  int left = 0, top = 0, width = 0, height = 0;  // the stored rectangle
  int delay = 0;                                 // hundredths of a second
  int transparent = -1;
  int colours = 0;                    // entries of the frame's colour table
  std::vector<std::uint8_t> indices;  // the stored rectangle's colour indices
  std::vector<std::uint8_t> shown;    // the whole picture after this frame, RGB
};

struct Gif {
  int width = 0, height = 0;
  bool loops = false;  // has the looping application extension
  std::vector<Frame> frames;
};

// Decodes a whole file, its trailer included. False with *error set when giflib refuses it.
bool DecodeGif(const std::string& path, Gif* gif, std::string* error);

// An RGB picture from a PNG file. False when it cannot be read.
bool ReadPngRgb(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgb);

}  // namespace giftest
