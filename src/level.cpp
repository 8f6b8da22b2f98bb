#include "level.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "check.h"

namespace tarnwick {

void write_debug(std::string& out, Blocker blocker) {
  constexpr std::array<std::pair<Blocker, std::string_view>, 3> kFlags = {{
      {Blocker::WALL, "WALL"},
      {Blocker::MONSTER, "MONSTER"},
      {Blocker::PLAYER, "PLAYER"},
  }};
  // Tells whether a separator is due: bits 5 gives "WALL | PLAYER", while bits 8 matches no flag
  // and gives "(empty)".
  bool any = false;
  for (const auto& [flag, name] : kFlags) {
    if (!blocker.contains(flag)) continue;
    if (any) out += " | ";
    out += name;
    any = true;
  }
  if (!any) out += "(empty)";
}

void write_debug(std::string& out, ChunkPosition p) { RecordText(out, "ChunkPosition").field("position", p.position).finish(); }

void write_debug(std::string& out, LevelPosition p) { RecordText(out, "LevelPosition").field("pos", p.pos).finish(); }

void write_debug(std::string& out, TileKind kind) { out += kind == TileKind::Empty ? "Empty" : "Tree"; }

void write_debug(std::string& out, Tile tile) {
  RecordText(out, "Tile").field("kind", tile.kind).field("color", tile.color).finish();
}


Level Level::make(Point dimensions) {
  // Compared as a pair: x first, y only on equal x.
  TW_ASSERT(dimensions.x > 0 || (dimensions.x == 0 && dimensions.y > 0), "dimensions > (0, 0)");
  // The pair order lets (5, -1) through; a negative row count would ask for an absurd vector.
  TW_ASSERT(dimensions.y >= 0, "dimensions.y >= 0");
  Level level;
  level.dimensions = dimensions;
  // Widened before multiplying, so a large product does not overflow int32_t. (0, 5) passes the
  // checks and gives no cells.
  level.cells.resize(static_cast<size_t>(dimensions.x) * static_cast<size_t>(dimensions.y));
  return level;
}

void Level::check(Point local) const {
  TW_ASSERT(local.x >= 0, "pos.x >= 0");
  TW_ASSERT(local.y >= 0, "pos.y >= 0");
  TW_ASSERT(local.x < dimensions.x, "pos.x < self.dimensions.x");
  TW_ASSERT(local.y < dimensions.y, "pos.y < self.dimensions.y");
}

const Cell& Level::cell(Point local) const {
  check(local);
  // In a level 32 wide, (3, 2) is element 3 + 2 * 32 = 67.
  return cells[static_cast<size_t>(local.x) + static_cast<size_t>(local.y) * static_cast<size_t>(dimensions.x)];
}

// Casting const away is sound because this level itself is not const; the lookup and its check
// stay in one place.
Cell& Level::cell_mut(Point local) { return const_cast<Cell&>(std::as_const(*this).cell(local)); }

bool Level::walkable(Point local, Blocker blocker) const {
  // Runs the bounds check even when no flag is set.
  const Cell& c = cell(local);
  if (blocker.contains(Blocker::WALL) && c.tile.kind != TileKind::Empty) return false;
  if (blocker.contains(Blocker::MONSTER) && monster_map.contains(LevelPosition{local})) return false;
  return true;
}

void Level::move_monster(LevelPosition from, LevelPosition to) {
  // Also stops a monster's move onto its own cell, which counts as occupied.
  if (monster_map.contains(to)) {
    panic(fmt::format("Trying to move monster from {:?} to {:?}, but that's already occupied.", from, to));
  }
  auto source = monster_map.find(from);
  if (source == monster_map.end()) panic("Moving a monster that doesn't exist");
  // Copied out first, since the erase invalidates the iterator.
  uint64_t index = source->second;
  monster_map.erase(source);
  monster_map.emplace(to, index);
}

namespace {

void forget_living(std::vector<uint64_t>& living, uint64_t index) {
  const auto it = std::lower_bound(living.begin(), living.end(), index);
  if (it != living.end() && *it == index) living.erase(it);
}

}  // namespace

void Level::place_monster(LevelPosition local, uint64_t index) {
  if (!monster_map.insert_or_assign(local, index).second) {
    rebuild_living();
    return;
  }
  // A monster is always added at the end of its chunk's vector: then this appends.
  living.insert(std::upper_bound(living.begin(), living.end(), index), index);
}

std::optional<uint64_t> Level::remove_monster(Point local) {
  check(local);
  auto it = monster_map.find(LevelPosition{local});
  if (it == monster_map.end()) return std::nullopt;
  uint64_t index = it->second;
  monster_map.erase(it);
  forget_living(living, index);
  return index;
}

void Level::rebuild_living() {
  living.clear();
  living.reserve(monster_map.size());
  for (const auto& [local, index] : monster_map) living.push_back(index);
  std::sort(living.begin(), living.end());
}

}  // namespace tarnwick
