// Animated GIF files written one frame at a time, each a valid, complete file after every frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessaril::platform {

// Hundredths of a second from the first frame's start to the start of frame `frame`, for
// frames 33 ms apart, rounded to the nearest hundredth. A GIF frame that stands for source
// frames a..b-1 gets the delay GifCentiseconds(b) - GifCentiseconds(a): 3 or 4 hundredths a
// frame, the rounding error carried, so the file's total time stays within half a hundredth of
// the frames' own time.
int GifCentiseconds(long frame);

// Writes BGR pictures of a fixed size as an endlessly looping animated GIF. The first frame's
// palette, made by our colour quantiser (codec/colour_quantiser.h: Wu's cuts refined by k-means,
// each pixel its nearest entry, undithered), is the file's global table. Every later frame stores
// only the rectangle that changed, in the global table's colours when they fit its changed pixels
// closely, else with its own palette made by the quantiser for the changed pixels alone; pixels
// that did not change are transparent there and so keep exactly the colour they had. A frame equal
// to the one before only lengthens that frame's delay. The trailer is written after every frame and
// overwritten by the next, and the file is flushed each time, so that however the program ends the
// file is whole.
class GifWriter {
 public:
  GifWriter() = default;
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Creates the file for pictures of width x height. False when it cannot be written.
  bool Open(const std::string& path, int width, int height);
  // Adds the next frame (shown for 33 ms). False once any write has failed.
  bool AddFrame(const std::uint8_t* bgr, int stride);
  // Closes the file. False when any write failed.
  bool Close();

  bool IsOpen() const { return file_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Frames given, and frames stored in the file (merged ones count once).
  long FramesAdded() const { return framesAdded_; }
  long FramesStored() const { return framesStored_; }

 public:
  struct Quantised;

 private:
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  bool ChangedBox(const std::uint8_t* bgr, int stride, Box* box) const;
  bool WriteFrame(const std::uint8_t* bgr, int stride, const Box& box);
  bool WriteFirst(const std::uint8_t* bgr, int stride);
  int NearestGlobal(const std::uint8_t* bgr);
  bool MapToGlobal(const std::uint8_t* bgr, int stride, const Box& box, Quantised* q);
  bool WriteQuantised(Quantised& q, const Box& box);
  bool WriteStill();
  bool Lengthens() const;
  bool Lengthen();
  void Keep(const std::uint8_t* bgr, int stride);
  bool Append(const std::vector<std::uint8_t>& frame);
  bool Put(const void* data, std::size_t size);
  bool EndWithTrailer();

  std::FILE* file_ = nullptr;
  bool ok_ = true;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> previous_;              // the last frame, BGR, tightly packed
  std::vector<std::uint8_t> global_;                // the global table, RGB, 256 entries
  int globalColours_ = 0;                           // entries of it that the first frame filled
  long globalOffset_ = -1;                          // where the global table lies in the file
  std::unordered_map<std::uint32_t, int> nearest_;  // colour to global entry, or -1
  long framesAdded_ = 0;
  long framesStored_ = 0;
  long lastStart_ = 0;       // the source frame the last stored frame starts at
  long delayOffset_ = -1;    // where the last stored frame's delay lies in the file
  long trailerOffset_ = -1;  // where the trailer lies, overwritten by the next frame
};

}  // namespace tessaril::platform
