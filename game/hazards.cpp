// Hazards: the bad one's clock, spawning, banana, bomb, plug, padlock and the explosion.
#include "game.h"
#include "tessaril.h"

namespace cakeline {

void HazardClock() {}
void SpawnHazard() {}
void UpdateHazard(int) {}
void HazardContacts(int) {}
void ExplosionDisplay() {}

}  // namespace cakeline
