// The application's one pseudo-random sequence: a small linear congruential generator.
#include <cstdint>

#include "core/random.h"
#include "core/runtime.h"
#include "tessaril.h"

namespace tessaril {
namespace {
constexpr std::uint32_t kStartState = 1;

std::uint32_t g_state = kStartState;
}  // namespace

void ResetRandom() { g_state = kStartState; }

}  // namespace tessaril

void RandomSeed(int seed) { tessaril::g_state = static_cast<std::uint32_t>(seed); }

void RandomSeedFromFrame(void) { tessaril::g_state = tessaril::FrameCounter(); }

int RandomGet(int range) {
  using namespace tessaril;
  constexpr std::uint32_t kMultiplier = 9301;
  constexpr std::uint32_t kIncrement = 49297;
  constexpr std::uint32_t kModulus = 233280;
  // All arithmetic is unsigned 32-bit: products keep only their low 32 bits.
  g_state = (g_state * kMultiplier + kIncrement) % kModulus;
  const std::uint32_t scaled = g_state * static_cast<std::uint32_t>(range);
  return static_cast<int>(scaled / kModulus);
}
