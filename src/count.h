#pragma once
// The counts that play adds to without an end of its own: the turns, the tolerance
// and the High streaks.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarnwick {

// Where such a count stops. No game gets near a billion turns or doses, so a real
// game never meets it; a hand-made file may hold it, and play then stays there
// instead of running off the end of the 32-bit numbers. The load check holds
// every count to it, so the game that a count stops in still loads back.
inline constexpr int32_t kLargestCount = 1 << 30;

// The count moved by `amount` and stopped at the largest count.
constexpr int32_t add_to_count(int32_t count, int32_t amount) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{count} + amount, std::numeric_limits<int32_t>::min(),
                                                  kLargestCount));
}

}  // namespace tarnwick
