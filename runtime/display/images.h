// The image table: pictures loaded once from the asset folder and named by handle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "platform/platform.h"

namespace tessaril {

inline constexpr int kMaxImages = 1000;

struct ImageSlot {
  platform::Picture picture;
  // A picture file the platform knows to decode, kept undecoded until the picture is first
  // needed (or the host has time to spare): then `picture` is empty and `width` and `height`
  // are the file's.
  std::vector<std::uint8_t> waiting;
  platform::ImageHint hint = platform::ImageHint::kNone;
  std::string name;
  int width = 0;
  int height = 0;
  unsigned generation = 0;
  // Times the app was handed the pixels or alpha plane to write: turned copies kept from before
  // may differ from the picture since.
  unsigned handedOut = 0;
};

struct ImageTable : HandleTable<ImageSlot, kMaxImages> {
  ImageTable() : HandleTable({"image", "images", 0}) {}
};

// Decodes the built-in 10 x 10 red picture into slot 0, which every fresh table keeps for it.
void PrepareBuiltinImage();
int ImageCount();
// The picture of a slot below the count (it may be empty after a failed replacement), decoded
// first if it waits.
platform::Picture& ImagePicture(int image);
// The size of that picture, without decoding a picture that waits.
int ImagePictureWidth(int image);
int ImagePictureHeight(int image);
// Decodes one picture that waits, for a host with time to spare between frames; false when
// none waits.
bool DecodeOneWaitingPicture();
// Which images' pictures changed since start-up; views compare it to drop stale rotated copies.
unsigned ImageGeneration(int image);
// How often the image's pixels or alpha plane were handed to the app, which may write them.
unsigned ImageHandedOut(int image);

// Forgets every picture, for a fresh runtime.
void ResetImageTable();

// Called after ImageSetImage put a new picture into `image`. The views that show it take the new
// picture's size; the shell joins the two, so that a picture need not know what shows it.
using PictureReplaced = void (*)(int image);
void SetPictureReplacedHook(PictureReplaced hook);

}  // namespace tessaril
