#include <gtest/gtest.h>

#include <climits>

#include "rng.h"
#include "support/literal_pattern.h"
#include "world.h"

namespace tarnwick {
namespace {

using testing_support::literally;

// A world of 128 x 128 cells (half dimension 64) with hand-made chunks of open
// ground: what the tests put in is all there is.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : world(World::make(7, 128)) {
    for (Point origin : {Point{0, 0}, Point{32, 0}, Point{-64, -64}}) {
      Chunk chunk;
      chunk.position = ChunkPosition{origin};
      chunk.level = Level::make({32, 32});
      world.chunks.emplace(chunk.position, std::move(chunk));
    }
  }

  void put_tree(Point pos) { world.cell_mut(pos)->tile = Tile{TileKind::Tree, {52, 101, 36}}; }

  Monster& put_monster(Point pos, MonsterKind kind = MonsterKind::Anxiety) {
    Monster m;
    m.kind = kind;
    m.position = pos;
    m.blockers = Blocker::WALL | Blocker::MONSTER;
    Chunk& c = *world.chunk_mut(pos);
    c.add_monster(m);
    return c.monsters.back();
  }

  World world;
  const Blocker all = Blocker::WALL | Blocker::MONSTER | Blocker::PLAYER;
  const Point far_player{1000, 1000};
};

TEST_F(WorldTest, ChunkOriginIsAFloorDivision) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},      {31, 0},     {32, 32},           {63, 32},           {-1, -32},
      {-32, -32},  {-33, -64},  {-64, -64},         {INT_MAX, INT_MAX - 31}, {INT_MIN, INT_MIN},
      {INT_MIN + 1, INT_MIN},
  };
  for (auto [coordinate, origin] : cases) {
    EXPECT_EQ(world.chunk_origin({coordinate, coordinate}), (Point{origin, origin})) << coordinate;
  }
  EXPECT_EQ(world.chunk_origin({-1, -1}), (Point{-32, -32}));
  EXPECT_EQ(world.chunk_origin({31, 32}), (Point{0, 32}));
  // A chunk size that is no power of two takes the division itself.
  world.chunk_size = 48;
  for (auto [coordinate, origin] : {std::pair{0, 0}, {47, 0}, {48, 48}, {-1, -48}, {-48, -48}, {-49, -96}}) {
    EXPECT_EQ(world.chunk_origin({coordinate, 5}), (Point{origin, 0})) << coordinate;
  }
  world.chunk_size = 0;
  EXPECT_DEATH(world.chunk_origin({1, 1}), "attempt to divide by zero");
}

TEST(WorldMakeTest, HalvesTheDimensionAndChecksIt) {
  World w = World::make(42, 1073741824);
  EXPECT_EQ(w.seed, 42u);
  EXPECT_EQ(w.half_dimension, 536870912);
  EXPECT_EQ(w.chunk_size, 32);
  EXPECT_TRUE(w.chunks.empty());
  EXPECT_DEATH(World::make(0, 0), literally("assertion failed: dimension > 0"));
  EXPECT_DEATH(World::make(0, -64), literally("assertion failed: dimension > 0"));
  // The even and chunk-multiple checks show the remainder against 0.
  EXPECT_DEATH(World::make(0, 33), literally("assertion failed: `(left == right)`\n  left: `1`,\n right: `0`"));
  EXPECT_DEATH(World::make(0, 48), literally("assertion failed: `(left == right)`\n  left: `16`,\n right: `0`"));
}

TEST_F(WorldTest, BoundsAreStrictOnBothSides) {
  EXPECT_TRUE(world.within_bounds({63, -63}));
  EXPECT_TRUE(world.within_bounds({0, 0}));
  for (Point outside : {Point{64, 0}, Point{-64, 0}, Point{0, 64}, Point{0, -64}}) {
    EXPECT_FALSE(world.within_bounds(outside)) << debug_text(outside);
  }
}

// Chunks that hold a cell of the world are made; those wholly beyond its edge are
// not. The world's side is a multiple of the chunk size, so the chunks along the
// low edges reach one row or column beyond it, and those are made.
TEST(WorldEdgeChunksTest, OnlyChunksWithCellsOfTheWorldAreMade) {
  const struct {
    Point pos;
    bool made;
  } cases[] = {
      {{-64, -64}, true}, {{63, 63}, true},  {{64, 0}, false},   {{0, 64}, false},  {{-65, 0}, false},
      {{0, -65}, false},  {{-64, 10}, true}, {{200, 200}, false}, {{INT32_MIN, 0}, false},
  };
  for (const auto& c : cases) {
    World world = World::make(7, 128);
    world.ensure_chunk(c.pos);
    EXPECT_EQ(world.chunks.size(), c.made ? 1u : 0u) << c.pos.x << ", " << c.pos.y;
  }
}

TEST_F(WorldTest, WalkableFollowsTheBlockerSet) {
  put_tree({3, 3});
  put_monster({4, 4});
  Monster& dead = put_monster({5, 5});
  world.remove_monster({5, 5});
  ASSERT_TRUE(dead.dead);
  const Point player{6, 6};

  struct Case {
    Point pos;
    Blocker blocker;
    bool walkable;
  };
  const Case cases[] = {
      {{3, 3}, Blocker{}, true},          {{3, 3}, Blocker::WALL, false},   {{3, 3}, Blocker::MONSTER, true},
      {{4, 4}, Blocker{}, true},          {{4, 4}, Blocker::WALL, true},    {{4, 4}, Blocker::MONSTER, false},
      {{5, 5}, all, true},                // a dead monster never blocks
      {player, Blocker::WALL | Blocker::MONSTER, true},                  {player, Blocker::PLAYER, false},
      {{7, 7}, all, true},                {{40, 7}, all, true},             // the second chunk
      {{96, 0}, Blocker{}, false},        // a chunk never made blocks even the empty set
      {{-1, 0}, Blocker{}, false},        // nor does the unmade chunk to the left
      {{-64, -60}, Blocker{}, false},     // a made chunk, but outside the world
      {{-63, -60}, Blocker{}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world.walkable(c.pos, c.blocker, player), c.walkable)
        << debug_text(c.pos) << " " << debug_text(c.blocker);
  }
}

TEST_F(WorldTest, LookupsFindNothingOutsideMadeChunks) {
  EXPECT_EQ(world.chunk({96, 0}), nullptr);
  EXPECT_EQ(world.cell({96, 0}), nullptr);
  EXPECT_EQ(world.monster_on_pos({96, 0}), nullptr);
  EXPECT_EQ(world.chunk({40, 31})->position.position, (Point{32, 0}));
  EXPECT_EQ(world.cell({40, 31}), &world.chunk({32, 0})->level.cells[8 + 31 * 32]);

  // Outside the bounds a monster is not found even where its chunk has one.
  put_monster({-64, -60});
  EXPECT_EQ(world.monster_on_pos({-64, -60}), nullptr);
  Monster& inside = put_monster({-63, -60});
  EXPECT_EQ(world.monster_on_pos({-63, -60}), &inside);
}

TEST(LevelTest, LocalLookupsCheckTheirBoundsInOrder) {
  Level level = Level::make({32, 32});
  EXPECT_EQ(level.cells.size(), 1024u);
  EXPECT_EQ(level.cells[0], Cell{});
  EXPECT_EQ(level.cells[0].tile, (Tile{TileKind::Empty, {117, 113, 97}}));
  EXPECT_DEATH(level.cell({-1, -1}), literally("assertion failed: pos.x >= 0"));
  EXPECT_DEATH(level.cell({0, -1}), literally("assertion failed: pos.y >= 0"));
  EXPECT_DEATH(level.cell({32, 32}), literally("assertion failed: pos.x < self.dimensions.x"));
  EXPECT_DEATH(level.cell({31, 32}), literally("assertion failed: pos.y < self.dimensions.y"));
  EXPECT_DEATH(level.walkable({32, 0}, Blocker{}), literally("assertion failed: pos.x < self.dimensions.x"));

  EXPECT_DEATH(Level::make({0, 0}), literally("assertion failed: dimensions > (0, 0)"));
  EXPECT_DEATH(Level::make({-1, 5}), literally("assertion failed: dimensions > (0, 0)"));
  EXPECT_EQ(Level::make({0, 5}).cells.size(), 0u);  // the pair order lets it through
  EXPECT_DEATH(Level::make({5, -1}), literally("assertion failed: dimensions.y >= 0"));
}

TEST_F(WorldTest, RandomNeighborKeepsTheWalkableOnesInRowOrder) {
  const Point centre{10, 10};
  // All eight open: the draw indexes the neighbours row by row.
  for (int round = 0; round < 16; ++round) {
    Isaac32 rng(static_cast<uint64_t>(round));
    Isaac32 replay = rng;
    const Point expected[] = {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}};
    EXPECT_EQ(world.random_neighbor_position(rng, centre, all, far_player), expected[replay.range_u64(0, 7)]);
    EXPECT_EQ(rng, replay);
  }

  // Walled in but for one: the draw is still made.
  for (Point p : {Point{9, 9}, Point{10, 9}, Point{11, 9}, Point{9, 10}, Point{9, 11}, Point{10, 11}, Point{11, 11}}) {
    put_tree(p);
  }
  put_monster({11, 10});
  Isaac32 rng(3);
  Isaac32 replay = rng;
  EXPECT_EQ(world.random_neighbor_position(rng, centre, Blocker::WALL, far_player), (Point{11, 10}));
  replay.range_u64(0, 0);
  EXPECT_EQ(rng, replay);

  // None left: its own position, and the generator untouched.
  const Isaac32 before = rng;
  EXPECT_EQ(world.random_neighbor_position(rng, centre, all, far_player), centre);
  EXPECT_EQ(rng, before);
}

TEST_F(WorldTest, RandomNeighborAvoidsThePlayerOnlyUnderPlayer) {
  const Point centre{20, 20};
  const Point player{21, 20};
  for (int32_t y = 19; y <= 21; ++y) {
    for (int32_t x = 19; x <= 21; ++x) {
      if (Point{x, y} != centre && Point{x, y} != player) put_tree({x, y});
    }
  }
  Isaac32 rng(5);
  const Isaac32 before = rng;
  EXPECT_EQ(world.random_neighbor_position(rng, centre, all, player), centre);
  EXPECT_EQ(rng, before);
  EXPECT_EQ(world.random_neighbor_position(rng, centre, Blocker::WALL | Blocker::MONSTER, player), player);
  EXPECT_NE(rng, before);
}

TEST_F(WorldTest, RandomPositionInRangeUsesTheCornerBlocks) {
  // With min >= max no offset can exceed min: ten failed tries, twenty draws.
  for (auto [min, max] : {std::pair{3, 3}, std::pair{4, 2}}) {
    Isaac32 rng(11);
    Isaac32 replay = rng;
    EXPECT_EQ(world.random_position_in_range(rng, {16, 16}, min, max, all, far_player), std::nullopt);
    for (int i = 0; i < 20; ++i) replay.range_i32(-max, max);
    EXPECT_EQ(rng, replay);
  }

  // Open ground: the first try whose offsets both exceed min wins.
  for (uint64_t seed = 0; seed < 32; ++seed) {
    Isaac32 rng(seed);
    Isaac32 replay = rng;
    std::optional<Point> expected;
    for (int i = 0; i < 10 && !expected; ++i) {
      const int32_t dx = replay.range_i32(-3, 3);
      const int32_t dy = replay.range_i32(-3, 3);
      if (std::abs(dx) > 1 && std::abs(dy) > 1) expected = Point{16 + dx, 16 + dy};
    }
    const std::optional<Point> got = world.random_position_in_range(rng, {16, 16}, 1, 3, all, far_player);
    EXPECT_EQ(got, expected) << seed;
    EXPECT_EQ(rng, replay) << seed;
    if (got) {
      EXPECT_GE(std::abs(got->x - 16), 2);
      EXPECT_GE(std::abs(got->y - 16), 2);
    }
  }
}

TEST_F(WorldTest, RandomPositionInRangeSkipsBlockedTries) {
  // Block every corner cell but one; a try that lands elsewhere fails.
  for (int32_t y = 13; y <= 19; ++y) {
    for (int32_t x = 13; x <= 19; ++x) {
      if (Point{x, y} != Point{19, 13}) put_tree({x, y});
    }
  }
  int found = 0;
  for (uint64_t seed = 0; seed < 64; ++seed) {
    Isaac32 rng(seed);
    std::optional<Point> got = world.random_position_in_range(rng, {16, 16}, 2, 3, Blocker::WALL, far_player);
    if (got) {
      EXPECT_EQ(*got, (Point{19, 13}));
      ++found;
    }
  }
  EXPECT_GT(found, 0);
}

TEST_F(WorldTest, MoveInsideAChunkKeepsTheIndex) {
  put_monster({1, 1});
  put_monster({2, 2}, MonsterKind::Hunger);
  world.move_monster({2, 2}, {3, 2}, all, far_player);
  const Chunk& c = *world.chunk({0, 0});
  ASSERT_EQ(c.monsters.size(), 2u);
  EXPECT_EQ(c.monsters[1].position, (Point{3, 2}));
  EXPECT_FALSE(c.monsters[1].dead);
  EXPECT_EQ(c.level.monster_map.at(LevelPosition{{3, 2}}), 1u);
  EXPECT_FALSE(c.level.monster_map.contains(LevelPosition{{2, 2}}));
  EXPECT_EQ(world.monster_on_pos({2, 2}), nullptr);
  EXPECT_EQ(world.monster_on_pos({3, 2})->kind, MonsterKind::Hunger);
}

TEST_F(WorldTest, MoveAcrossChunksLeavesADeadEntryBehind) {
  Monster& m = put_monster({31, 0}, MonsterKind::Voices);
  m.path = {{32, 0}, {33, 0}};
  world.move_monster({31, 0}, {32, 0}, all, far_player);

  const Chunk& from = *world.chunk({0, 0});
  const Chunk& to = *world.chunk({32, 0});
  ASSERT_EQ(from.monsters.size(), 1u);
  EXPECT_TRUE(from.monsters[0].dead);
  EXPECT_EQ(from.monsters[0].position, (Point{31, 0}));
  EXPECT_TRUE(from.level.monster_map.empty());
  ASSERT_EQ(to.monsters.size(), 1u);
  EXPECT_FALSE(to.monsters[0].dead);
  EXPECT_EQ(to.monsters[0].position, (Point{32, 0}));
  EXPECT_EQ(to.monsters[0].path, (std::vector<Point>{{32, 0}, {33, 0}}));
  EXPECT_EQ(to.level.monster_map.at(LevelPosition{{0, 0}}), 0u);
  EXPECT_EQ(world.monster_on_pos({31, 0}), nullptr);
  EXPECT_EQ(world.monster_on_pos({32, 0}), &to.monsters[0]);
}

TEST_F(WorldTest, MoveOntoItselfMakesNoCheck) {
  put_tree({4, 4});  // not walkable, and no monster there: still nothing happens
  const World before = world;
  world.move_monster({4, 4}, {4, 4}, all, far_player);
  EXPECT_EQ(world, before);
}

TEST_F(WorldTest, BrokenMovesStopWithTheirTexts) {
  put_monster({1, 1});
  put_monster({2, 1});
  EXPECT_DEATH(world.move_monster({1, 1}, {2, 1}, all, far_player),
               literally("Moster at Point{x: 1, y: 1} cannot move to Point{x: 2, y: 1} because it's occupied."));
  // The walker's own blocker set decides; an empty set lets the level's own check stop it.
  EXPECT_DEATH(world.move_monster({1, 1}, {2, 1}, Blocker{}, far_player),
               literally("Trying to move monster from LevelPosition { pos: Point{x: 1, y: 1} } to LevelPosition { "
                         "pos: Point{x: 2, y: 1} }, but that's already occupied."));
  EXPECT_DEATH(world.move_monster({5, 5}, {6, 5}, all, far_player), "Moving a monster that doesn't exist");
  EXPECT_DEATH(world.move_monster({31, 5}, {32, 5}, all, far_player),
               literally("Trying to move a monster, but there's nothing there."));
}

TEST_F(WorldTest, RemoveMonsterMarksItDead) {
  Monster& m = put_monster({8, 8});
  world.remove_monster({8, 9});  // nobody there
  world.remove_monster({96, 8});  // no chunk
  EXPECT_FALSE(m.dead);
  world.remove_monster({8, 8});
  EXPECT_TRUE(m.dead);
  EXPECT_EQ(world.monster_on_pos({8, 8}), nullptr);
  EXPECT_TRUE(world.walkable({8, 8}, all, far_player));
  EXPECT_EQ(world.chunk({8, 8})->monsters.size(), 1u);
}

}  // namespace
}  // namespace tarnwick
