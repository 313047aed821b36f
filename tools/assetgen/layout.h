// The game's layout, which the generator draws its pictures to; the numbers live in the game.
#pragma once

#include "game/layout.h"

namespace assetgen {
namespace layout = cakeline::layout;
}  // namespace assetgen
