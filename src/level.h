#pragma once
// One chunk's cells: tiles, the items lying on them, and which cell holds which
// living monster. Positions here are local to the chunk unless called world.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "color.h"
#include "item.h"
#include "point.h"
#include "text.h"

namespace tarnwick {

// What a walkability test treats as blocking: bit flags in one word. The save file
// keeps the word as it is, bits outside the three flags included.
struct Blocker {
  uint32_t bits = 0;

  static const Blocker WALL;     // a tile that is not empty
  static const Blocker MONSTER;  // a living monster on the cell
  static const Blocker PLAYER;   // the player's cell

  constexpr bool contains(Blocker other) const { return (bits & other.bits) == other.bits; }
  friend constexpr Blocker operator|(Blocker a, Blocker b) { return {a.bits | b.bits}; }
  friend constexpr bool operator==(Blocker, Blocker) = default;
};
inline constexpr Blocker Blocker::WALL{1};
inline constexpr Blocker Blocker::MONSTER{2};
inline constexpr Blocker Blocker::PLAYER{4};

// "WALL | MONSTER | PLAYER", "(empty)"; other bits are not printed.
void write_debug(std::string& out, Blocker blocker);

// The world position of a chunk's top-left cell.
struct ChunkPosition {
  Point position;
  friend constexpr bool operator==(ChunkPosition, ChunkPosition) = default;
};

// A position inside one chunk: the world position less the chunk's position.
struct LevelPosition {
  Point pos;
  friend constexpr bool operator==(LevelPosition, LevelPosition) = default;
};

// One word, one mix: the chunk lookup runs for every cell of the simulation area.
template <typename H>
H AbslHashValue(H h, ChunkPosition p) {
  return H::combine(std::move(h), (uint64_t{static_cast<uint32_t>(p.position.x)} << 32) |
                                      static_cast<uint32_t>(p.position.y));
}
template <typename H>
H AbslHashValue(H h, LevelPosition p) {
  return H::combine(std::move(h), p.pos);
}

// "ChunkPosition { position: Point{x: 0, y: 32} }"
void write_debug(std::string& out, ChunkPosition p);
// "LevelPosition { pos: Point{x: 1, y: 2} }"
void write_debug(std::string& out, LevelPosition p);

// One byte in memory; the save file writes it as a 32-bit number.
enum class TileKind : uint8_t {
  Empty = 0,
  Tree = 1,
};

inline constexpr Color kEmptyTileColor{117, 113, 97};
// A tree's colour is drawn from these three; the second comes up two times in three.
inline constexpr std::array<Color, 3> kTreeColors = {Color{52, 101, 36}, Color{109, 170, 44}, Color{109, 170, 44}};

struct Tile {
  TileKind kind = TileKind::Empty;
  Color color = kEmptyTileColor;
  friend constexpr bool operator==(Tile, Tile) = default;
};

// Items first: beside the vector the tile and both flags share one word, which
// keeps a cell at 32 bytes (a chunk's cells are most of its memory). The save
// file lists the fields in its own order.
struct Cell {
  std::vector<Item> items;  // in the order put there
  Tile tile;
  bool explored = false;
  bool always_visible = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(sizeof(void*) != 8 || sizeof(Cell) == 32, "a cell grew: every chunk holds 1,024 of them");

void write_debug(std::string& out, TileKind kind);
void write_debug(std::string& out, Tile tile);

struct Level {
  Point dimensions;
  // Exactly the chunk's living monsters, each under its local position, as an index
  // into the chunk's `monsters`.
  absl::flat_hash_map<LevelPosition, uint64_t> monster_map;
  // The indices of monster_map, ascending: the walks over a chunk's living monsters
  // go through it and never meet the dead entries that play leaves behind in the
  // chunk's vector. It follows monster_map and is not saved: a load rebuilds it.
  std::vector<uint64_t> living;
  // Row by row: local (x, y) is element x + y * dimensions.x.
  std::vector<Cell> cells;

  // Fresh cells; requires dimensions > (0, 0) compared as a pair.
  static Level make(Point dimensions);

  // Stops the program when local lies outside the level; every lookup of a local
  // position makes this check first.
  void check(Point local) const;
  const Cell& cell(Point local) const;
  Cell& cell_mut(Point local);

  // The level's own test: WALL and MONSTER only.
  bool walkable(Point local, Blocker blocker) const;

  // Maps the cell to the monster of that index (it no longer names one it named before).
  void place_monster(LevelPosition local, uint64_t index);
  void move_monster(LevelPosition from, LevelPosition to);
  // The index the position held, if any.
  std::optional<uint64_t> remove_monster(Point local);
  // `living` anew from monster_map, after the map was filled as a whole.
  void rebuild_living();

  // `living` follows from the map, so it is no part of the value.
  friend bool operator==(const Level& a, const Level& b) {
    return a.dimensions == b.dimensions && a.monster_map == b.monster_map && a.cells == b.cells;
  }
};

}  // namespace tarnwick
