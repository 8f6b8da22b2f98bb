#pragma once
// A walk there and back that spends the player's point in every frame.
#include "state.h"

namespace tarnwick {

struct Walk {
  Point step;
  KeyCode there;
  KeyCode back;
};

// A step to an open neighbour, and the keys there and back.
inline Walk open_walk(const State& state) {
  const Point pos = state.player.pos;
  const Walk walks[] = {{{1, 0}, KeyCode::L, KeyCode::H},
                        {{-1, 0}, KeyCode::H, KeyCode::L},
                        {{0, 1}, KeyCode::J, KeyCode::K},
                        {{0, -1}, KeyCode::K, KeyCode::J}};
  for (const auto& w : walks) {
    if (state.world.walkable(pos + w.step, Blocker::WALL, pos)) return w;
  }
  return walks[0];
}

}  // namespace tarnwick
