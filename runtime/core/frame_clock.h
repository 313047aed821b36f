// The fixed 33 ms frame clock, driven by a wrapping 32-bit millisecond clock.
#pragma once

#include <cstdint>

namespace tessaril {

inline constexpr std::uint32_t kFramePeriodMs = 33;
// The most frames a stall is made up by. A process that was stopped for a while (a suspended
// program, a browser tab in the background, a window move that blocks the loop) would otherwise
// race through every frame it missed at once; the rest of the debt is dropped.
inline constexpr std::uint32_t kMaxCatchUpFrames = 10;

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
  // Marks one frame as run at `now`. The due time advances by exactly one period (not to
  // `now`), so frames missed during a short stall are made up back to back afterwards; a debt
  // of more than kMaxCatchUpFrames frames is cut to that many first.
  void Advance(std::uint32_t now) {
    constexpr std::uint32_t kMaxDebtMs = kMaxCatchUpFrames * kFramePeriodMs;
    const auto elapsed = static_cast<std::int32_t>(now - last_);
    if (elapsed > static_cast<std::int32_t>(kMaxDebtMs)) last_ = now - kMaxDebtMs;
    last_ += kFramePeriodMs;
  }
  std::uint32_t last() const { return last_; }

 private:
  std::uint32_t last_ = 0;
};

}  // namespace tessaril
