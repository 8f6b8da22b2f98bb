#pragma once
// Hand-made worlds for the turn tests: chunks of open ground or of trees, made
// without the generator so that a test says exactly what is where.
#include <initializer_list>

#include "rng.h"
#include "world.h"

namespace tarnwick::testing {

inline constexpr int32_t kWorldSide = 1'073'741'824;

// Chunks for every origin from `first` to `last` (chunk origins, both included),
// every cell of the given tile kind, no monsters and no items.
inline World fixture_world(Point first, Point last, TileKind kind = TileKind::Empty) {
  World world = World::make(1, kWorldSide);
  for (int32_t y = first.y; y <= last.y; y += world.chunk_size) {
    for (int32_t x = first.x; x <= last.x; x += world.chunk_size) {
      Chunk chunk{ChunkPosition{{x, y}}, Isaac32(0), Level::make({world.chunk_size, world.chunk_size}), {}};
      for (Cell& cell : chunk.level.cells) cell.tile.kind = kind;
      world.chunks.emplace(chunk.position, std::move(chunk));
    }
  }
  return world;
}

// Open ground in the chunks around the origin, reaching at least `cells` in every direction.
inline World open_world(int32_t cells = 64) {
  const int32_t reach = (cells + 31) / 32 * 32;
  return fixture_world({-reach, -reach}, {reach, reach});
}

inline void set_tile(World& world, Point p, TileKind kind) { world.cell_mut(p)->tile.kind = kind; }

inline void plant_trees(World& world, std::initializer_list<Point> trees) {
  for (Point p : trees) set_tile(world, p, TileKind::Tree);
}

// A monster of the kind at p, with the kind's defaults.
inline Monster& place_monster(World& world, MonsterKind kind, Point p) {
  Isaac32 rng(7);
  Chunk* chunk = world.chunk_mut(p);
  chunk->add_monster(Monster::make(kind, p, rng));
  return chunk->monsters.back();
}

}  // namespace tarnwick::testing
