// Turned copies of the images' pictures, shared by every view and kept within a fixed budget.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/platform.h"

namespace tessaril {

// Twice what a whole round of the cake-line game turns (about 2 MB: every angle of every kind of
// piece).
inline constexpr std::size_t kTurnCacheBudgetBytes = std::size_t{4} << 20;
// Copies larger than this (a turned picture of about 300 x 300) are drawn but not kept: large
// pictures seldom spin, and a few of them would push out the many small copies.
inline constexpr std::size_t kTurnCacheLargestCopyBytes = kTurnCacheBudgetBytes / 16;

// The picture of `image` turned by `degrees`: the kept copy when this turn of the same picture
// was made before, otherwise a new one (counted by CountRotation), kept when it fits the
// budget. The picture is the same while the image's generation and hand-out count are; the
// least recently used copies make room for new ones.
std::shared_ptr<const platform::Picture> TurnedPicture(int image, int degrees,
                                                       const platform::Picture& source);
// Forgets every kept copy (the image table starts again).
void ClearTurnCache();
// Bytes held by the kept copies.
std::size_t TurnCacheBytes();

}  // namespace tessaril
