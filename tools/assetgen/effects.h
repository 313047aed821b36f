// The game's twenty sound effects, synthesized at 22050 Hz mono.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kEffectRate = 22050;
// Nine effects may sound at once; peaks near a quarter of full scale keep mixes from clipping.
inline constexpr double kEffectPeak = 0.25;

struct Effect {
  std::string name;  // asset name, "Sounds/....snd"
  std::vector<std::int16_t> pcm;
};

// Every effect the game loads, each under its asset name.
std::vector<Effect> MakeEffects();

}  // namespace assetgen
