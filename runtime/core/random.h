// Reset of the pseudo-random generator for a fresh runtime.
#pragma once

namespace tessaril {
void ResetRandom();
}
