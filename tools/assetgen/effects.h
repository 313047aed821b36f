// The game's twenty sound effects, synthesized at 22050 Hz mono.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kEffectRate = 22050;
// Nine effects may sound at once; peaks at most a quarter of full scale keep mixes from
// clipping badly. Within that cap every effect is brought to about the same loudness, so a
// sustained buzz does not drown a short click.
inline constexpr double kEffectPeak = 0.25;
inline constexpr double kEffectRms = 0.056;  // about -25 dB of full scale

struct Effect {
  std::string name;  // asset name, "Sounds/....snd"
  std::vector<std::int16_t> pcm;
};

// Every effect the game loads, each under its asset name.
std::vector<Effect> MakeEffects();

}  // namespace assetgen
