#pragma once
// Frame timing kept for the exit summary and the timing overlay. Never saved.
#include <cstdint>
#include <deque>
#include <vector>

#include "timer.h"

namespace tarnwick {

struct FrameStats {
  Duration update_time;    // input and game logic
  Duration drawcall_time;  // drawing

  friend constexpr bool operator==(const FrameStats&, const FrameStats&) = default;
};

struct Stats {
  uint64_t size = 0;
  std::deque<FrameStats> frame_stats;  // oldest first
  std::vector<Duration> slowest_updates;
  std::vector<Duration> slowest_drawcalls;

  friend bool operator==(const Stats&, const Stats&) = default;
};

}  // namespace tarnwick
