#pragma once
// The simulation area: the square of the world around the player in which
// monsters live and act in a turn, and the walk over its living monsters.
#include "monster.h"
#include "point.h"
#include "rect.h"
#include "world.h"

namespace tarnwick {

// map_size cells beyond the centre on every side: 61 x 61 for the 30 x 30 view.
inline Rectangle simulation_area(Point center, Point map_size) { return Rectangle::center(center, map_size); }

// Calls f(chunk) for every existing chunk whose square meets the area. The chunks
// are looked up by origin rather than by walking the whole chunk map; the rules
// depend only on which chunks these are, never on their order.
template <typename WorldT, typename F>
void for_each_area_chunk(WorldT& world, const Rectangle& area, F&& f) {
  const int32_t size = world.chunk_size;
  const Point first = world.chunk_origin(area.top_left);
  const Point last = world.chunk_origin(area.bottom_right);
  for (int64_t y = first.y; y <= last.y; y += size) {
    for (int64_t x = first.x; x <= last.x; x += size) {
      auto it = world.chunks.find(ChunkPosition{{static_cast<int32_t>(x), static_cast<int32_t>(y)}});
      if (it != world.chunks.end()) f(it->second);
    }
  }
}

// Calls f(monster) for every monster of the area that is not dead and stands
// inside the world. The chunks along the world's low edges reach one row or column
// beyond it, and their monsters there are found by no lookup: they take no part in
// a turn, so that the monster step, the refill and the end of the turn agree.
template <typename WorldT, typename F>
void for_each_living_monster(WorldT& world, const Rectangle& area, F&& f) {
  for_each_area_chunk(world, area, [&](auto& chunk) {
    for (auto& monster : living_monsters(chunk)) {
      if (!monster.dead && area.contains(monster.position) && world.within_bounds(monster.position)) f(monster);
    }
  });
}

}  // namespace tarnwick
