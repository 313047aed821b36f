// The fixed 33 ms frame clock, driven by a wrapping 32-bit millisecond clock.
#pragma once

#include <cstdint>

namespace tessaril {

inline constexpr std::uint32_t kFramePeriodMs = 33;

class FrameClock {
 public:
  void Start(std::uint32_t now) { last_ = now; }
  // Milliseconds until the next frame is due; 0 when it is due now. The signed difference
  // keeps the clock going across the wrap-around of the millisecond counter.
  std::uint32_t MsUntilDue(std::uint32_t now) const {
    const auto elapsed = static_cast<std::int32_t>(now - last_);
    if (elapsed >= static_cast<std::int32_t>(kFramePeriodMs)) return 0;
    return kFramePeriodMs - static_cast<std::uint32_t>(elapsed < 0 ? 0 : elapsed);
  }
  // Marks one frame as run. The due time advances by exactly one period (not to `now`), so
  // frames missed during a stall are made up back to back afterwards.
  void Advance() { last_ += kFramePeriodMs; }
  std::uint32_t last() const { return last_; }

 private:
  std::uint32_t last_ = 0;
};

}  // namespace tessaril
