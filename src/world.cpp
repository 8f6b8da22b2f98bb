#include "world.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "check.h"

namespace tarnwick {

namespace {

// A weighted choice: one uniform draw in [0, total), then the first entry whose
// cumulative weight is greater.
template <typename T, size_t N>
struct WeightTable {
  std::array<T, N> entries;
  std::array<uint32_t, N> cumulative;

  T choose(Isaac32& rng) const {
    uint32_t v = rng.range_u32(0, cumulative.back() - 1);
    for (size_t i = 0; i + 1 < N; ++i) {
      if (cumulative[i] > v) return entries[i];
    }
    return entries[N - 1];
  }
};

constexpr WeightTable<TileKind, 2> kTiles = {{TileKind::Empty, TileKind::Tree}, {610, 1000}};

constexpr WeightTable<std::optional<MonsterKind>, 7> kMonsters = {
    {std::nullopt, MonsterKind::Anxiety, MonsterKind::Depression, MonsterKind::Hunger, MonsterKind::Shadows,
     MonsterKind::Voices, MonsterKind::Npc},
    {970, 976, 982, 988, 994, 1000, 1002}};

constexpr WeightTable<std::optional<ItemKind>, 6> kItems = {
    {std::nullopt, ItemKind::Dose, ItemKind::StrongDose, ItemKind::CardinalDose, ItemKind::DiagonalDose,
     ItemKind::Food},
    {1000, 1008, 1011, 1013, 1015, 1020}};

// The item with its strength draw, made at once.
Item make_item(ItemKind kind, Isaac32& rng) {
  const auto making = dose_making(kind);
  if (!making) return kFoodItem;
  // A strong dose is always 205, but its draw is made all the same: it moves the generator on.
  const int32_t strength = rng.range_i32(making->weakest, making->strongest);
  return {kind, Modifier::Intoxication{strength, making->tolerance_increase}, making->irresistible};
}

// The chunk seed wraps in 64 bits, the coordinates sign-extended and the world
// seed zero-extended.
uint64_t chunk_seed(Point origin, uint32_t seed) {
  const auto x = static_cast<uint64_t>(int64_t{origin.x});
  const auto y = static_cast<uint64_t>(int64_t{origin.y});
  return 13 * x + uint64_t{seed} + 17 * y;
}

struct Neighbors {
  std::array<Point, 8> points;
  size_t count = 0;
};

// The neighbours of pos that a walker stopped by blocker may enter, row by row from
// the top left.
Neighbors walkable_neighbors(const World& world, Point pos, Blocker blocker, Point player_position) {
  Neighbors kept;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const Point neighbor = pos + Point{dx, dy};
      if ((dx != 0 || dy != 0) && world.walkable(neighbor, blocker, player_position)) {
        kept.points[kept.count++] = neighbor;
      }
    }
  }
  return kept;
}

}  // namespace

Chunk Chunk::make(Point origin, uint32_t seed, int32_t chunk_size) {
  Chunk chunk;
  chunk.position = ChunkPosition{origin};
  chunk.rng = Isaac32(chunk_seed(origin, seed));
  chunk.level = Level::make({chunk_size, chunk_size});
  // Tree colours come from a copy taken before any draw, so they do not shift the
  // draws of tiles, monsters and items.
  Isaac32 colors = chunk.rng;
  Isaac32& rng = chunk.rng;
  std::vector<Cell>& cells = chunk.level.cells;

  // The open tiles in the order chosen, for the monster and item passes: a list
  // spares those passes a branch on every cell's tile.
  std::vector<uint32_t> open;
  open.reserve(cells.size());
  // About one open tile in thirty gets a monster; room for them up front spares
  // the growing steps.
  chunk.monsters.reserve(cells.size() / 32);
  chunk.level.monster_map.reserve(cells.size() / 32);
  chunk.level.living.reserve(cells.size() / 32);

  // Cells are row by row, which is the order in which tiles are chosen. The
  // top-left cell is always open ground and makes no draw.
  if (!cells.empty()) open.push_back(0);
  for (size_t i = 1; i < cells.size(); ++i) {
    if (kTiles.choose(rng) == TileKind::Tree) {
      cells[i].tile = Tile{TileKind::Tree, kTreeColors[colors.range_u64(0, kTreeColors.size() - 1)]};
    } else {
      open.push_back(static_cast<uint32_t>(i));
    }
  }

  const auto local_of = [chunk_size](size_t i) {
    return Point{static_cast<int32_t>(i % static_cast<size_t>(chunk_size)),
                 static_cast<int32_t>(i / static_cast<size_t>(chunk_size))};
  };

  // Every open tile chooses its monster before any chooses its item. Placing each
  // at once gives what collecting first would: placing makes no draw.
  for (uint32_t i : open) {
    std::optional<MonsterKind> kind = kMonsters.choose(rng);
    if (!kind) continue;
    const Point local = local_of(i);
    Monster monster = Monster::make(*kind, local, rng);
    TW_ASSERT(chunk.level.walkable(local, Blocker::WALL | Blocker::MONSTER),
              "self.level.walkable(pos, Blocker::WALL | Blocker::MONSTER)");
    monster.position = origin + local;
    chunk.add_monster(monster);
    TW_ASSERT(!chunk.level.walkable(local, Blocker::WALL | Blocker::MONSTER),
              "!self.level.walkable(pos, Blocker::WALL | Blocker::MONSTER)");
  }
  for (uint32_t i : open) {
    std::optional<ItemKind> kind = kItems.choose(rng);
    if (!kind) continue;
    Item item = make_item(*kind, rng);
    TW_ASSERT(chunk.level.walkable(local_of(i), Blocker::WALL), "self.level.walkable(pos, Blocker::WALL)");
    cells[i].items.push_back(item);
  }
  // Most chunks stay as generated for the rest of the game: give back the room
  // that was reserved for a busier one.
  chunk.monsters.shrink_to_fit();
  chunk.level.monster_map.rehash(0);
  return chunk;
}

void Chunk::add_monster(const Monster& monster) {
  const Point local = monster.position - position.position;
  level.check(local);
  const uint64_t index = monsters.size();
  monsters.push_back(monster);
  level.place_monster(LevelPosition{local}, index);
}

World World::make(uint32_t seed, int32_t dimension) {
  TW_ASSERT(dimension > 0, "dimension > 0");
  assert_equal(dimension % 2, 0);
  World world;
  world.seed = seed;
  world.half_dimension = dimension / 2;
  world.chunk_size = 32;
  assert_equal(dimension % world.chunk_size, 0);
  return world;
}

Point World::chunk_origin_by_division(Point pos) const {
  if (chunk_size == 0) panic("attempt to divide by zero");
  // Floor division: C++ truncates towards zero, which would put -1 in the chunk at 0.
  // In 64 bits, where no coordinate and chunk size can overflow.
  const auto floor_multiple = [size = int64_t{chunk_size}](int32_t v) {
    int64_t q = v / size;
    if (v % size != 0 && ((v < 0) != (size < 0))) --q;
    return static_cast<int32_t>(q * size);
  };
  return {floor_multiple(pos.x), floor_multiple(pos.y)};
}

bool World::within_bounds(Point pos) const {
  return -half_dimension < pos.x && pos.x < half_dimension && -half_dimension < pos.y && pos.y < half_dimension;
}

const Chunk* World::chunk(Point pos) const {
  auto it = chunks.find(ChunkPosition{chunk_origin(pos)});
  return it == chunks.end() ? nullptr : &it->second;
}

Chunk* World::chunk_mut(Point pos) { return const_cast<Chunk*>(std::as_const(*this).chunk(pos)); }

bool World::holds_world_cells(Point origin) const {
  const auto meets = [this](int32_t first) {
    return int64_t{first} + chunk_size - 1 > -int64_t{half_dimension} && first < half_dimension;
  };
  return meets(origin.x) && meets(origin.y);
}

// Beyond the edge nothing could ever walk, see or be drawn, and a game saved
// there would be refused on loading: such chunks are never made.
void World::ensure_chunk(Point pos) {
  const ChunkPosition key{chunk_origin(pos)};
  if (!chunks.contains(key) && holds_world_cells(key.position)) [[unlikely]] make_chunk(key);
}

// Out of line, so that the probe for a chunk that exists, made for every cell of
// the simulation area each turn, does not pay for the room a new chunk needs.
void World::make_chunk(ChunkPosition key) { chunks.emplace(key, Chunk::make(key.position, seed, chunk_size)); }

const Cell* World::cell(Point pos) const {
  const Chunk* c = chunk(pos);
  return c ? &c->level.cell(pos - c->position.position) : nullptr;
}

Cell* World::cell_mut(Point pos) { return const_cast<Cell*>(std::as_const(*this).cell(pos)); }

bool World::walkable(Point pos, Blocker blocker, Point player_position) const {
  const Chunk* c = chunk(pos);
  if (!c) return false;
  const Point local = pos - c->position.position;
  const Cell& cell = c->level.cell(local);
  if (blocker.contains(Blocker::WALL) && cell.tile.kind != TileKind::Empty) return false;
  if (blocker.contains(Blocker::PLAYER) && pos == player_position) return false;
  if (blocker.contains(Blocker::MONSTER) && c->level.monster_map.contains(LevelPosition{local})) return false;
  return within_bounds(pos);
}

bool World::walled_in(Point pos) const { return walkable_neighbors(*this, pos, Blocker::WALL, pos).count == 0; }

const Monster* World::monster_on_pos(Point pos) const {
  if (!within_bounds(pos)) return nullptr;
  const Chunk* c = chunk(pos);
  if (!c) return nullptr;
  const Point local = pos - c->position.position;
  c->level.check(local);
  auto it = c->level.monster_map.find(LevelPosition{local});
  if (it == c->level.monster_map.end()) return nullptr;
  TW_ASSERT(it->second < c->monsters.size(), "index < self.monsters.len()");
  return &c->monsters[it->second];
}

Monster* World::monster_on_pos(Point pos) { return const_cast<Monster*>(std::as_const(*this).monster_on_pos(pos)); }

Point World::random_neighbor_position(Isaac32& rng, Point pos, Blocker blocker, Point player_position) const {
  const Neighbors kept = walkable_neighbors(*this, pos, blocker, player_position);
  if (kept.count == 0) return pos;
  return kept.points[rng.range_u64(0, kept.count - 1)];
}

std::optional<Point> World::random_position_in_range(Isaac32& rng, Point pos, int32_t min, int32_t max,
                                                     Blocker blocker, Point player_position) const {
  for (int try_number = 0; try_number < 10; ++try_number) {
    const int32_t dx = rng.range_i32(-max, max);
    const int32_t dy = rng.range_i32(-max, max);
    const Point candidate = pos + Point{dx, dy};
    if (std::abs(dx) > min && std::abs(dy) > min && walkable(candidate, blocker, player_position)) return candidate;
  }
  return std::nullopt;
}

void World::move_monster(Point monster_position, Point destination, Blocker blocker, Point player_position) {
  if (destination == monster_position) return;
  if (!walkable(destination, blocker, player_position)) {
    panic(fmt::format("Moster at {:?} cannot move to {:?} because it's occupied.", monster_position, destination));
  }
  if (chunk_origin(monster_position) == chunk_origin(destination)) {
    if (Monster* m = monster_on_pos(monster_position)) m->position = destination;
    Chunk* c = chunk_mut(monster_position);
    if (!c) panic(fmt::format("Chunk with monster {:?} doesn't exist.", monster_position));
    const Point origin = c->position.position;
    c->level.check(monster_position - origin);
    c->level.check(destination - origin);
    c->level.move_monster(LevelPosition{monster_position - origin}, LevelPosition{destination - origin});
    return;
  }

  Monster* source = monster_on_pos(monster_position);
  if (!source) panic("Trying to move a monster, but there's nothing there.");
  Monster moved = *source;
  source->dead = true;
  remove_monster(monster_position);
  TW_ASSERT(walkable(monster_position, blocker, player_position),
            "self.walkable(monster_position, blocker, player_position)");
  moved.position = destination;
  Chunk* target = chunk_mut(destination);
  if (!target) panic(fmt::format("Destination chunk at {:?} doesn't exist.", destination));
  target->add_monster(moved);
  TW_ASSERT(!walkable(destination, Blocker::MONSTER, player_position),
            "!self.walkable(destination, Blocker::MONSTER, player_position)");
}

void World::remove_monster(Point pos) {
  Chunk* c = chunk_mut(pos);
  if (!c) return;
  if (std::optional<uint64_t> index = c->level.remove_monster(pos - c->position.position)) {
    TW_ASSERT(*index < c->monsters.size(), "index < self.monsters.len()");
    c->monsters[*index].dead = true;
  }
}

}  // namespace tarnwick
