#pragma once
// The practically endless map: chunks of cells made the first time anything asks
// for them, the lookups from a world position to its chunk, cell and monster, and
// the moving of monsters across the map. Positions are world cells unless called local.
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include <absl/container/node_hash_map.h>

#include "level.h"
#include "monster.h"
#include "point.h"
#include "rng.h"

namespace tarnwick {

struct Chunk {
  ChunkPosition position;
  Isaac32 rng;  // kept with the chunk; nothing draws from it after generation
  Level level;
  // Every monster ever put into the chunk, in the order put in; an entry is never
  // removed, so an index stays valid (a monster that dies or leaves is marked dead).
  std::vector<Monster> monsters;

  // Generates the chunk whose top-left cell is origin; it depends only on the world
  // seed and the origin.
  static Chunk make(Point origin, uint32_t seed, int32_t chunk_size);

  // Appends the monster (at a world position inside this chunk) and maps its cell
  // to its index.
  void add_monster(const Monster& monster);

  friend bool operator==(const Chunk&, const Chunk&) = default;
};

// The chunk's living monsters in the order they were put in, without a look at
// the dead entries (however many the chunk has gathered).
template <typename ChunkT>
auto living_monsters(ChunkT& chunk) {
  return chunk.level.living |
         std::views::transform([&monsters = chunk.monsters](uint64_t index) -> auto& { return monsters[index]; });
}

struct World {
  uint32_t seed = 0;
  int32_t half_dimension = 0;
  int32_t chunk_size = 32;
  // Node-based: a chunk is over 2 KB before its cells, and a flat map would keep
  // that inline in every empty slot as well.
  absl::node_hash_map<ChunkPosition, Chunk> chunks;

  // A square world of side `dimension` (positive, even, a multiple of 32), no chunks yet.
  static World make(uint32_t seed, int32_t dimension);

  // Per axis, the largest multiple of chunk_size not greater than the coordinate.
  Point chunk_origin(Point pos) const {
    // The game's chunk size is a power of two: then the floor division is a mask,
    // which keeps the lookup that path finding and every turn make cheap.
    if (chunk_size > 0 && (chunk_size & (chunk_size - 1)) == 0) [[likely]] {
      return {pos.x & -chunk_size, pos.y & -chunk_size};
    }
    return chunk_origin_by_division(pos);
  }
  // Strictly inside the square on both axes.
  bool within_bounds(Point pos) const;

  // The chunk holding pos, if it was ever made. References stay good only until
  // the chunk map next changes.
  // Whether the chunk with this origin has a cell inside the world; only such
  // chunks are ever made.
  bool holds_world_cells(Point origin) const;

  const Chunk* chunk(Point pos) const;
  Chunk* chunk_mut(Point pos);
  // Makes the chunk holding pos unless it exists or lies wholly beyond the edge.
  void ensure_chunk(Point pos);

  const Cell* cell(Point pos) const;
  Cell* cell_mut(Point pos);

  // Whether a walker stopped by the flags in blocker may enter pos.
  bool walkable(Point pos, Blocker blocker, Point player_position) const;
  // Whether every neighbour of pos is a tree, beyond the world's edge or in no chunk
  // made: whoever stands there cannot take a step.
  bool walled_in(Point pos) const;

  // The living monster at pos.
  Monster* monster_on_pos(Point pos);
  const Monster* monster_on_pos(Point pos) const;

  // One random walkable neighbour, or pos itself (then without a draw).
  Point random_neighbor_position(Isaac32& rng, Point pos, Blocker blocker, Point player_position) const;
  // A random walkable position whose offsets from pos both exceed min in size and
  // are at most max; ten tries.
  std::optional<Point> random_position_in_range(Isaac32& rng, Point pos, int32_t min, int32_t max, Blocker blocker,
                                                Point player_position) const;

  void move_monster(Point monster_position, Point destination, Blocker blocker, Point player_position);
  void remove_monster(Point pos);

  friend bool operator==(const World&, const World&) = default;

 private:
  Point chunk_origin_by_division(Point pos) const;
  [[gnu::noinline]] void make_chunk(ChunkPosition key);
};

}  // namespace tarnwick
