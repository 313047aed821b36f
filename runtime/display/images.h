// The image table: pictures loaded once from the asset folder and named by handle.
#pragma once

#include "platform/platform.h"

namespace tessaril {

inline constexpr int kMaxImages = 1000;

void ResetImages();
// Decodes the built-in 10 x 10 red picture into slot 0 and sets the count to 1.
void PrepareBuiltinImage();
int ImageCount();
// The picture of a slot below the count (it may be empty after a failed replacement).
platform::Picture& ImagePicture(int image);
// Which images' pictures changed since start-up; views compare it to drop stale rotated copies.
unsigned ImageGeneration(int image);
// How often the image's pixels or alpha plane were handed to the app, which may write them.
unsigned ImageHandedOut(int image);

}  // namespace tessaril
