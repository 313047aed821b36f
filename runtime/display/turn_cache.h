// Turned copies of the images' pictures, shared by every view and kept within a fixed budget.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/platform.h"

namespace tessaril {

// Enough for every turning step of a few dozen small pictures; larger copies are not kept.
inline constexpr std::size_t kTurnCacheBudgetBytes = std::size_t{8} << 20;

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
