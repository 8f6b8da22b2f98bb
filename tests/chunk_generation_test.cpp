/*
 * Checks that a chunk of the map depends only on its position and the world seed, and that its
 * contents follow the generation rules. A plain second generator makes the same random draws in
 * the same order and must give an equal chunk. Other tests check a sample of chunks, create chunks
 * through World in different orders, and compare newly made monsters with their defaults. The
 * order of draws is the thread through it all: one draw more or less shifts what comes after it.
 */
#include <gtest/gtest.h>

#include <map>

#include "rng.h"
#include "world.h"

namespace tarnwick {
namespace {

// The generation written out plainly, step by step as the draws are listed:
// collect every tile, then every monster, then every item, and only then place
// them. The game generates in place; the two must agree on every byte.
Chunk reference_chunk(Point origin, uint64_t generator_seed) {
  Chunk chunk;
  chunk.position = ChunkPosition{origin};
  chunk.rng = Isaac32(generator_seed);
  chunk.level = Level::make({32, 32});
  // A copy for tree colours, taken before the first draw, and a reference for the rest. Colour
  // draws thus never shift the tiles, monsters or items, and the chunk's own generator ends up
  // advanced as generation leaves it.
  Isaac32 colors = chunk.rng;
  Isaac32& rng = chunk.rng;

  std::vector<std::pair<Point, Tile>> tiles;
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      Tile tile;
      // The top-left cell stays empty and uses no draw, so the sequence starts at (1, 0). Drawing
      // for it would shift the whole chunk.
      if (x != 0 || y != 0) {
        const uint32_t v = rng.range_u32(0, 999);
        // The bounds are inclusive, so 390 of 1000 values make a tree.
        if (v >= 610) {
          const Color choices[] = {{52, 101, 36}, {109, 170, 44}, {109, 170, 44}};
          tile = Tile{TileKind::Tree, choices[colors.range_u64(0, 2)]};
        }
      }
      tiles.push_back({{x, y}, tile});
    }
  }

  std::vector<Monster> monsters;
  for (const auto& [local, tile] : tiles) {
    if (tile.kind != TileKind::Empty) continue;
    const uint32_t v = rng.range_u32(0, 1001);
    if (v < 970) continue;
    const MonsterKind kinds[] = {MonsterKind::Anxiety, MonsterKind::Depression, MonsterKind::Hunger,
                                 MonsterKind::Shadows, MonsterKind::Voices,     MonsterKind::Npc};
    // Values 970 to 1001 go in groups of six: 970 to 975 is Anxiety, 976 to 981 Depression and so
    // on, but Npc gets only 1000 and 1001. The highest index is 31 / 6 = 5, the last entry. An Npc
    // draws its bonus right here, before the next tile's draw.
    monsters.push_back(Monster::make(kinds[(v - 970) / 6], local, rng));
  }

  std::vector<std::pair<Point, Item>> items;
  for (const auto& [local, tile] : tiles) {
    // Only the tile is looked at, so an item may lie under a monster.
    if (tile.kind != TileKind::Empty) continue;
    const uint32_t v = rng.range_u32(0, 1019);
    if (v < 1000) continue;
    // 8 values give a Dose, 3 a StrongDose, 2 each a CardinalDose and a DiagonalDose, and 5 Food.
    // Strength is drawn at once, between this tile's draw and the next.
    if (v < 1008) {
      items.push_back({local, Item{ItemKind::Dose, Modifier::Intoxication{65 + rng.range_i32(0, 10), 4}, 2}});
    } else if (v < 1011) {
      // The range holds a single value, but the call still goes through the generator, so whatever
      // it does to the generator's state is repeated here.
      items.push_back({local, Item{ItemKind::StrongDose, Modifier::Intoxication{rng.range_i32(205, 205), 7}, 4}});
    } else if (v < 1015) {
      const ItemKind kind = v < 1013 ? ItemKind::CardinalDose : ItemKind::DiagonalDose;
      items.push_back({local, Item{kind, Modifier::Intoxication{120 + rng.range_i32(0, 20), 6}, 3}});
    } else {
      items.push_back({local, Item{ItemKind::Food, Modifier::Attribute{0, 10}, 0}});
    }
  }

  for (const auto& [local, tile] : tiles) chunk.level.cell_mut(local).tile = tile;
  for (Monster m : monsters) {
    // Monsters were made with positions inside the chunk; add_monster is given world positions.
    m.position = origin + m.position;
    chunk.add_monster(m);
  }
  for (const auto& [local, item] : items) chunk.level.cell_mut(local).items.push_back(item);
  return chunk;
}

TEST(ChunkGenerationTest, MatchesTheDrawListExactly) {
  // The chunk seed wraps in 64 bits: coordinates sign-extended, the world seed
  // zero-extended.
  struct Case {
    Point origin;
    uint32_t seed;
    uint64_t generator_seed;
  };
  // The generator seed is 13 × x + 17 × y + world seed. For (-64, 32) that is -832 + 544 = -288,
  // added to 0xFFFFFFFF. The last two rows leave the 32-bit range, so narrower arithmetic would
  // give other chunks.
  const Case cases[] = {
      {{0, 0}, 0, 0},
      {{32, 64}, 5, 13 * 32 + 5 + 17 * 64},
      {{-32, 0}, 0, 0xFFFF'FFFF'FFFF'FE60},  // 13 * -32 = -416
      {{-64, 32}, 0xFFFF'FFFF, 0xFFFF'FEDF},   // the seed is not sign-extended
      {{-536870912, -536870912}, 123456789, static_cast<uint64_t>(-30 * int64_t{536870912} + 123456789)},
      {{2147483616, 2147483616}, 4000000000u, 30 * uint64_t{2147483616} + 4000000000u},
  };
  for (const Case& c : cases) {
    const Chunk got = Chunk::make(c.origin, c.seed, 32);
    const Chunk expected = reference_chunk(c.origin, c.generator_seed);
    EXPECT_TRUE(got == expected) << debug_text(c.origin);
    EXPECT_EQ(got.position.position, c.origin);
  }
}

TEST(ChunkGenerationTest, TreeColoursComeFromACopyTakenBeforeAnyDraw) {
  // The first tree takes the copy's first 64-bit draw, whatever the tiles drew before it.
  for (uint32_t seed = 0; seed < 20; ++seed) {
    const Chunk chunk = Chunk::make({0, 0}, seed, 32);
    // At the origin the coordinates add nothing, so the world seed is the generator seed.
    Isaac32 colors(seed);
    const Color choices[] = {{52, 101, 36}, {109, 170, 44}, {109, 170, 44}};
    const Color first = choices[colors.range_u64(0, 2)];
    for (const Cell& cell : chunk.level.cells) {
      if (cell.tile.kind == TileKind::Tree) {
        EXPECT_EQ(cell.tile.color, first) << seed;
        break;
      }
    }
    // The top-left cell makes no draw: the chunk's first draw decides the cell at (1, 0).
    Isaac32 tiles(seed);
    const bool second_is_tree = tiles.range_u32(0, 999) >= 610;
    EXPECT_EQ(chunk.level.cells[1].tile.kind == TileKind::Tree, second_is_tree) << seed;
  }
}

// A spread of chunks, enough to meet every kind of monster and item.
std::vector<Chunk> sample_chunks() {
  // One hundred chunks with origins from -160 to 128 on both axes, so negative coordinates are
  // covered as well.
  std::vector<Chunk> chunks;
  for (int32_t cy = -5; cy < 5; ++cy) {
    for (int32_t cx = -5; cx < 5; ++cx) chunks.push_back(Chunk::make({cx * 32, cy * 32}, 99, 32));
  }
  return chunks;
}

TEST(ChunkGenerationTest, ContentsKeepTheirRules) {
  std::map<MonsterKind, int> monster_kinds;
  std::map<ItemKind, int> item_kinds;
  const Color npc_colors[] = {{208, 70, 72}, {133, 76, 48}, {218, 212, 94}};
  for (const Chunk& chunk : sample_chunks()) {
    const Point origin = chunk.position.position;
    EXPECT_EQ(chunk.level.cells[0].tile, (Tile{TileKind::Empty, {117, 113, 97}}));
    // The map is keyed by position, so equal sizes mean that no two monsters share a cell.
    EXPECT_EQ(chunk.level.monster_map.size(), chunk.monsters.size());
    for (size_t i = 0; i < chunk.monsters.size(); ++i) {
      const Monster& m = chunk.monsters[i];
      const Point local = m.position - origin;
      // The map holds an index into the chunk's monster list, keyed by the position inside the
      // chunk, while the monster itself stores its world position.
      EXPECT_EQ(chunk.level.monster_map.at(LevelPosition{local}), i);
      EXPECT_EQ(chunk.level.cell(local).tile.kind, TileKind::Empty);
      EXPECT_EQ(m.ap, RangedInt::make(0, {0, m.kind == MonsterKind::Depression ? 2 : 1}));
      EXPECT_EQ(m.ai_state, AIState{AIState::Idle{}});
      EXPECT_FALSE(m.dead);
      if (m.kind == MonsterKind::Npc) {
        ASSERT_TRUE(m.companion_bonus);
        // Must stop the test on failure, because the bonus indexes the array of three colours
        // next.
        ASSERT_NE(*m.companion_bonus, CompanionBonus::Victory);
        EXPECT_EQ(m.color, npc_colors[static_cast<size_t>(*m.companion_bonus)]);
      } else {
        EXPECT_FALSE(m.companion_bonus);
      }
      ++monster_kinds[m.kind];
    }
    for (const Cell& cell : chunk.level.cells) {
      if (!cell.items.empty()) {
        EXPECT_EQ(cell.tile.kind, TileKind::Empty);
      }
      EXPECT_LE(cell.items.size(), 1u);
      for (const Item& item : cell.items) {
        ++item_kinds[item.kind];
        if (item.kind == ItemKind::StrongDose) {
          EXPECT_EQ(item.modifier, (Modifier{Modifier::Intoxication{205, 7}}));
        }
      }
    }
  }
  // Shows that the sample met every kind, without which the checks above could pass unseen. It
  // depends on the sample's seed and size.
  EXPECT_EQ(monster_kinds.size(), kMonsterKindCount);
  EXPECT_EQ(item_kinds.size(), kItemKindCount);
}

TEST(ChunkGenerationTest, AChunkDoesNotDependOnWhatWasMadeBefore) {
  // Chunk origins round down, not towards zero: -40 belongs to -64, while cutting -40 / 32 would
  // give -32.
  const Point target{-40, 70};  // in the chunk at (-64, 64)
  World alone = World::make(2024, 1073741824);
  alone.ensure_chunk(target);
  ASSERT_EQ(alone.chunks.size(), 1u);

  World crowded = World::make(2024, 1073741824);
  // A step of 16 hits chunks repeatedly and makes the target's chunk among many others, so the
  // explicit call afterwards finds it present.
  for (int32_t y = -200; y <= 200; y += 16) {
    for (int32_t x = -200; x <= 200; x += 16) crowded.ensure_chunk({x, y});
  }
  crowded.ensure_chunk(target);
  World late = World::make(2024, 1073741824);
  late.ensure_chunk({500, 500});
  late.ensure_chunk(target);
  late.ensure_chunk({-500, 500});

  const ChunkPosition key{{-64, 64}};
  EXPECT_TRUE(crowded.chunks.at(key) == alone.chunks.at(key));
  EXPECT_TRUE(late.chunks.at(key) == alone.chunks.at(key));
  EXPECT_TRUE(alone.chunks.at(key) == Chunk::make({-64, 64}, 2024, 32));
  // Every chunk is under its own position.
  for (const auto& [position, chunk] : crowded.chunks) EXPECT_EQ(position, chunk.position);
  // Another seed, another map.
  EXPECT_FALSE(Chunk::make({-64, 64}, 2025, 32) == alone.chunks.at(key));
}

TEST(ChunkGenerationTest, EnsureChunkMakesAChunkOnce) {
  World world = World::make(1, 1073741824);
  world.ensure_chunk({3, 4});
  // The explored mark serves as a tracer: if a later call generated the chunk again, the mark
  // would be lost.
  world.chunk_mut({0, 0})->level.cell_mut({5, 5}).explored = true;
  world.ensure_chunk({31, 31});
  world.ensure_chunk({0, 0});
  ASSERT_EQ(world.chunks.size(), 1u);
  EXPECT_TRUE(world.cell({5, 5})->explored);
  // One step left of the origin is already another chunk.
  world.ensure_chunk({-1, 0});
  EXPECT_EQ(world.chunks.size(), 2u);
  EXPECT_NE(world.chunk({-1, 0}), nullptr);
}

TEST(MonsterMakeTest, DefaultsByKind) {
  struct Case {
    MonsterKind kind;
    Color color;
    Behavior behavior;
    Blocker blockers;
    bool die_after_attack;
    int32_t max_ap;
  };
  const Blocker walker = Blocker::WALL | Blocker::MONSTER;
  const Case cases[] = {
      {MonsterKind::Anxiety, {208, 70, 72}, Behavior::LoneAttacker, walker, false, 1},
      {MonsterKind::Depression, {218, 212, 94}, Behavior::LoneAttacker, walker, false, 2},
      {MonsterKind::Hunger, {133, 76, 48}, Behavior::PackAttacker, walker, false, 1},
      {MonsterKind::Shadows, {117, 113, 97}, Behavior::LoneAttacker, walker, true, 1},
      {MonsterKind::Voices, {117, 113, 97}, Behavior::LoneAttacker, walker, true, 1},
  };
  for (const Case& c : cases) {
    Isaac32 rng(1);
    const Isaac32 before = rng;
    const Monster m = Monster::make(c.kind, {3, 4}, rng);
    // Compares generator states. A needless draw here would change the draws for later tiles
    // during generation.
    EXPECT_EQ(rng, before) << "only an Npc draws";
    // Fields not set below keep the defaults of a fresh Monster, and the text comparison covers
    // them as far as they are printed.
    Monster expected;
    expected.kind = c.kind;
    expected.position = {3, 4};
    expected.die_after_attack = c.die_after_attack;
    expected.behavior = c.behavior;
    expected.blockers = c.blockers;
    expected.color = c.color;
    expected.ap = RangedInt::make(0, {0, c.max_ap});
    EXPECT_EQ(debug_text(m), debug_text(expected));
  }
}

TEST(MonsterMakeTest, AnNpcDrawsItsBonusAndTakesItsColour) {
  const std::pair<CompanionBonus, Color> by_draw[] = {
      {CompanionBonus::DoubleWillGrowth, {208, 70, 72}},
      {CompanionBonus::HalveExhaustion, {133, 76, 48}},
      {CompanionBonus::ExtraActionPoint, {218, 212, 94}},
  };
  for (uint64_t seed = 0; seed < 12; ++seed) {
    Isaac32 rng(seed);
    Isaac32 replay = rng;
    const Monster m = Monster::make(MonsterKind::Npc, {0, 0}, rng);
    const auto [bonus, color] = by_draw[replay.range_u32(0, 2)];
    // The replay made exactly one draw from 0 to 2, so equal states show that making an Npc uses
    // that draw and no other.
    EXPECT_EQ(rng, replay);
    EXPECT_EQ(m.companion_bonus, bonus);
    EXPECT_EQ(m.color, color);
    EXPECT_EQ(m.behavior, Behavior::Friendly);
    // Unlike the other kinds, an Npc is also blocked by the player.
    EXPECT_EQ(m.blockers, Blocker::WALL | Blocker::MONSTER | Blocker::PLAYER);
    EXPECT_TRUE(m.invincible);
    EXPECT_FALSE(m.die_after_attack);
    EXPECT_EQ(m.ap, RangedInt::make(0, {0, 1}));
  }
}

}  // namespace
}  // namespace tarnwick
