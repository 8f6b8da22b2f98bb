/*
 * Pins the byte form of the saved records: exact bytes, the offset of each field, encoded sizes,
 * and the error given for damaged or cut input. Small builders make items, a player, a monster and
 * a chunk; the tests encode these, or variants of them, and compare the bytes with hex text or
 * read them back. Several tests share the builders and state sizes and offsets as plain numbers,
 * so a change to a builder or to a record's format has to be followed through all of those
 * numbers. Numbers are little-endian, counts take eight bytes, and an optional value is a one-byte
 * tag followed by its content if present.
 */
#include "savegame/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "savegame/hex.h"

namespace tarnwick::savegame {
namespace {

using testing::hex;
using testing::expect_layout;
using testing::Field;
using testing::to_hex;

Item start_dose() { return {ItemKind::Dose, Modifier::Intoxication{70, 1}, 2}; }
Item food() { return {ItemKind::Food, Modifier::Attribute{0, 10}, 0}; }

// Leaves the inventory, bonuses and perpetrator unset, so the encoding holds only the fixed part
// of a player, 175 bytes. RecordSizes adds to that figure, and DecodeErrors counts its player
// offsets from the same shape.
Player start_player() {
  Player p;
  p.mind = Mind::withdrawal(RangedInt::make(15, {0, 15}));
  p.will = RangedInt::make(2, {0, 6});
  p.panic = RangedInt::make(0, {0, 10});
  p.stun = RangedInt::make(0, {0, 10});
  p.anxiety_counter = RangedInt::make(0, {0, 7});
  p.base_max_ap = 1;
  p.ap = 1;
  return p;
}

// Has no path, trail or companion bonus, and an AI state without a payload, which gives a monster
// of 65 bytes. Whatever a test then sets adds its own bytes: a CheckingOut target 8, each path
// point 8, a trail 8, a companion bonus 4.
Monster idle_monster() {
  Monster m;
  m.kind = MonsterKind::Hunger;
  m.position = {3, 4};
  m.behavior = Behavior::PackAttacker;
  m.blockers = Blocker::WALL | Blocker::MONSTER;
  m.color = {1, 2, 3};
  m.ap = RangedInt::make(1, {0, 1});
  return m;
}

// Keeps the chunk's two records of a monster in step: the list holds it, and monster_map leads
// from its cell to its index in the list. The key is relative to the chunk, so the chunk's
// position must be set first; a monster at (-30, 70) in a chunk at (-32, 64) is filed under (2,
// 6).
void put_monster(Chunk& chunk, const Monster& m) {
  // The size is taken before the push, so it is the index that the monster is about to get, 0 for
  // the first one.
  chunk.level.monster_map[LevelPosition{m.position - chunk.position.position}] = chunk.monsters.size();
  chunk.monsters.push_back(m);
}

// The 1024 cells are default ones without items, at 17 bytes each: 7 for the tile, 8 for the item
// count and 2 flags. They make up 17,408 of the 19,524 bytes that RecordSizes expects for a map
// entry.
Chunk empty_chunk(Point origin) {
  Chunk c;
  c.position = {origin};
  c.level.dimensions = {32, 32};
  c.level.cells.resize(32 * 32);
  return c;
}

template <typename T>
Decoded<T> decode_bytes(const std::vector<uint8_t>& bytes) {
  // Bytes left over after the value go unnoticed here, so a test that cares about them has to ask
  // the reader itself, as expect_layout does.
  ByteReader r(bytes);
  return read_value<T>(r);
}

// Each case is one short value whose bytes can be followed by eye. The start mind is the tag 0,
// then 15/1, 0/1 and 15/1 for value, minimum and maximum; the start dose is kind 1, modifier tag
// 2, 70 (0x46), 1, and 2 for its last field. Death carries no payload, so that item is only 12
// bytes long.
TEST(RecordsTest, ByteExamples) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"start mind", encode_to_bytes(start_player().mind),
       "00 00 00 00, 0f 00 00 00, 01 00 00 00, 00 00 00 00, 01 00 00 00, 0f 00 00 00, 01 00 00 00"},
      {"start dose", encode_to_bytes(start_dose()), "01 00 00 00, 02 00 00 00, 46 00 00 00, 01 00 00 00, 02 00 00 00"},
      {"food", encode_to_bytes(food()), "00 00 00 00, 01 00 00 00, 00 00 00 00, 0a 00 00 00, 00 00 00 00"},
      {"death item", encode_to_bytes(Item{ItemKind::StrongDose, Modifier::Death{}, 5}),
       "04 00 00 00, 00 00 00 00, 05 00 00 00"},
      {"stun item", encode_to_bytes(Item{ItemKind::Food, Modifier::Stun{3}, 0}),
       "00 00 00 00, 04 00 00 00, 03 00 00 00, 00 00 00 00"},
      {"checking out", encode_to_bytes(AIState{AIState::CheckingOut{{-1, 2}}}),
       "02 00 00 00, ff ff ff ff, 02 00 00 00"},
      {"tree tile", encode_to_bytes(Tile{TileKind::Tree, {9, 8, 7}}), "01 00 00 00, 09 08 07"},
      {"monster id", encode_to_bytes(std::optional<MonsterId>{MonsterId{{{0, 32}}, 5}}),
       "01, 00 00 00 00, 20 00 00 00, 05 00 00 00 00 00 00 00"},
      {"commands", encode_to_bytes(std::deque<Command>{Command::N, Command::UseStrongDose}),
       "02 00 00 00 00 00 00 00, 00 00 00 00, 0c 00 00 00"},
  };
  // The expected text passes through hex and back to drop its commas and spacing, so the commas
  // can mark fields without being part of the comparison.
  for (const Case& c : cases) EXPECT_EQ(to_hex(c.bytes), to_hex(hex(c.expected))) << c.name;
}

// Every field holds a value of its own, so that two fields of the same width
// trading places, or a field read at the wrong width, changes the bytes.
// A Voices monster standing on CheckingOut with a path, a trail and a bonus.
Monster distinct_monster() {
  Monster m;
  m.kind = MonsterKind::Voices;
  // 257 needs two bytes (01 01) and -32 fills its upper bytes with ff, so a coordinate read too
  // narrow or without its sign comes out different.
  m.position = {257, -32};
  m.dead = true;
  m.behavior = Behavior::Immobile;
  // This state carries a point, so ai_state takes 12 bytes instead of 4 and every later field lies
  // 8 bytes further on than in idle_monster.
  m.ai_state = AIState::CheckingOut{{5, 6}};
  m.blockers = Blocker{0x80000005u};
  m.path = {{7, 8}, {9, 10}};
  m.trail = Point{11, 12};
  m.color = {0xc1, 0xc2, 0xc3};
  m.companion_bonus = CompanionBonus::ExtraActionPoint;
  m.accompanying_player = true;
  m.ap = RangedInt::make(1, {0, 2});
  return m;
}

// Offsets count from the start of the monster. PlayerLayout reuses the bytes of this table but not
// its offsets, so a change here also changes the perpetrator's width there.
const std::vector<Field> kDistinctMonsterFields = {
    {"kind Voices", 0, "04 00 00 00"},
    {"position (257, -32)", 4, "01 01 00 00, e0 ff ff ff"},
    {"dead", 12, "01"},
    {"die_after_attack", 13, "00"},
    {"invincible", 14, "00"},
    {"behavior Immobile", 15, "03 00 00 00"},
    {"ai_state CheckingOut (5, 6)", 19, "02 00 00 00, 05 00 00 00, 06 00 00 00"},
    {"blockers, a bit beyond the flags kept", 31, "05 00 00 80"},
    {"path of two points", 35, "02 00 00 00 00 00 00 00, 07 00 00 00, 08 00 00 00, 09 00 00 00, 0a 00 00 00"},
    {"trail (11, 12)", 59, "01, 0b 00 00 00, 0c 00 00 00"},
    {"color", 68, "c1 c2 c3"},
    {"companion_bonus ExtraActionPoint", 71, "01, 02 00 00 00"},
    {"accompanying_player", 76, "01"},
    {"ap 1 in 0..2", 77, "01 00 00 00 01 00 00 00, 00 00 00 00 01 00 00 00, 02 00 00 00 01 00 00 00"},
};

TEST(RecordsTest, MonsterLayout) {
  expect_layout(distinct_monster(), kDistinctMonsterFields, "monster");
  // The size is computed apart from the bytes, so it is checked on its own: 65 for an idle
  // monster, plus 8 for the target, 16 for two path points, 8 for the trail and 4 for the bonus.
  EXPECT_EQ(encoded_size(distinct_monster()), 101u);
}

// The modifier's tag decides how many numbers follow it, so the last field has no fixed place: it
// starts at 16 after two numbers, at 12 after one and at 8 after Death. Negative values appear
// too: -4 is written as fc ff ff ff.
TEST(RecordsTest, ItemLayouts) {
  struct Case {
    std::string name;
    Item item;
    std::vector<Field> fields;
  };
  const Case cases[] = {
      {"attribute",
       {ItemKind::DiagonalDose, Modifier::Attribute{3, -4}, 9},
       {{"kind DiagonalDose", 0, "03 00 00 00"},
        {"modifier Attribute", 4, "01 00 00 00"},
        {"will", 8, "03 00 00 00"},
        {"state_of_mind", 12, "fc ff ff ff"},
        {"irresistible", 16, "09 00 00 00"}}},
      {"intoxication",
       {ItemKind::StrongDose, Modifier::Intoxication{205, 3}, 4},
       {{"kind StrongDose", 0, "04 00 00 00"},
        {"modifier Intoxication", 4, "02 00 00 00"},
        {"state_of_mind", 8, "cd 00 00 00"},
        {"tolerance_increase", 12, "03 00 00 00"},
        {"irresistible", 16, "04 00 00 00"}}},
      {"panic",
       {ItemKind::CardinalDose, Modifier::Panic{7}, 6},
       {{"kind CardinalDose", 0, "02 00 00 00"},
        {"modifier Panic", 4, "03 00 00 00"},
        {"turns", 8, "07 00 00 00"},
        {"irresistible", 12, "06 00 00 00"}}},
      {"death",
       {ItemKind::Dose, Modifier::Death{}, -1},
       {{"kind Dose", 0, "01 00 00 00"}, {"modifier Death", 4, "00 00 00 00"}, {"irresistible", 8, "ff ff ff ff"}}},
  };
  for (const Case& c : cases) expect_layout(c.item, c.fields, c.name);
}

TEST(RecordsTest, PlayerLayout) {
  Player p;
  // A value of 7/2 has a denominator other than 1, so a reader or writer that swapped or dropped
  // denominators would be caught; whole numbers alone would show less.
  p.mind = Mind::high({Rational(7, 2), 1, 80});
  p.will = RangedInt::make(3, {1, 6});
  p.tolerance = 11;
  p.panic = RangedInt::make(4, {0, 10});
  p.stun = RangedInt::make(5, {0, 9});
  p.pos = {-3, 0x1234};
  p.inventory = {start_dose(), {ItemKind::CardinalDose, Modifier::Panic{7}, 6}};
  p.anxiety_counter = RangedInt::make(6, {0, 7});
  p.bonus = Bonus::UncoverMap;
  p.bonuses = {CompanionBonus::HalveExhaustion, CompanionBonus::Victory};
  p.current_high_streak = 17;
  p.longest_high_streak = 42;
  p.dead = true;
  p.invincible = false;
  p.perpetrator = distinct_monster();
  p.base_max_ap = 2;
  p.ap = 1;

  // Joins the monster's fields into a single one. Its 101 bytes run from offset 211, after the
  // optional's tag, to 312, where base_max_ap begins.
  std::string monster;
  for (const Field& f : kDistinctMonsterFields) monster += f.bytes + " ";
  // Each RangedInt is value, minimum and maximum, each as numerator then denominator.
  const std::vector<Field> fields = {
      {"mind High", 0, "02 00 00 00"},
      {"mind's value 7/2 in 1..80", 4, "07 00 00 00 02 00 00 00, 01 00 00 00 01 00 00 00, 50 00 00 00 01 00 00 00"},
      {"will 3 in 1..6", 28, "03 00 00 00 01 00 00 00, 01 00 00 00 01 00 00 00, 06 00 00 00 01 00 00 00"},
      {"tolerance", 52, "0b 00 00 00"},
      {"panic 4 in 0..10", 56, "04 00 00 00 01 00 00 00, 00 00 00 00 01 00 00 00, 0a 00 00 00 01 00 00 00"},
      {"stun 5 in 0..9", 80, "05 00 00 00 01 00 00 00, 00 00 00 00 01 00 00 00, 09 00 00 00 01 00 00 00"},
      {"pos (-3, 0x1234)", 104, "fd ff ff ff, 34 12 00 00"},
      {"inventory count", 112, "02 00 00 00 00 00 00 00"},
      {"inventory dose", 120, "01 00 00 00, 02 00 00 00, 46 00 00 00, 01 00 00 00, 02 00 00 00"},
      {"inventory cardinal dose", 140, "02 00 00 00, 03 00 00 00, 07 00 00 00, 06 00 00 00"},
      {"anxiety_counter 6 in 0..7", 156, "06 00 00 00 01 00 00 00, 00 00 00 00 01 00 00 00, 07 00 00 00 01 00 00 00"},
      {"bonus UncoverMap", 180, "02 00 00 00"},
      {"bonuses HalveExhaustion, Victory", 184, "02 00 00 00 00 00 00 00, 01 00 00 00, 03 00 00 00"},
      {"current_high_streak", 200, "11 00 00 00"},
      {"longest_high_streak", 204, "2a 00 00 00"},
      {"dead", 208, "01"},
      {"invincible", 209, "00"},
      {"perpetrator tag", 210, "01"},
      {"perpetrator", 211, monster},
      {"base_max_ap", 312, "02 00 00 00"},
      {"ap", 316, "01 00 00 00"},
  };
  expect_layout(p, fields, "player");
}

// A world of one chunk, its generator's words each telling its place, a level
// of one cell with an item, and a monster whose flags differ from the
// perpetrator's, so that between the two every pair of the three flags differs.
TEST(RecordsTest, WorldAndChunkLayout) {
  Chunk chunk;
  chunk.position = {{32, -64}};
  // The top byte tells the two arrays apart and the low byte gives the word's place, so swapped
  // arrays or shifted words show up. Word 5 of results is 0xa1000005, written 05 00 00 a1.
  for (uint32_t i = 0; i < Isaac32::kWords; ++i) {
    chunk.rng.results[i] = 0xa1000000u + i;
    chunk.rng.mem[i] = 0xb2000000u + i;
  }
  chunk.rng.index = 0x85;
  chunk.rng.aa = 0xaa;
  chunk.rng.bb = 0xbb;
  chunk.rng.cc = 0xcc;
  chunk.level.dimensions = {1, 1};
  Cell cell;
  cell.tile = {TileKind::Tree, {0x31, 0x32, 0x33}};
  cell.items = {{ItemKind::StrongDose, Modifier::Stun{2}, 5}};
  cell.explored = true;
  chunk.level.cells = {cell};
  Monster m;
  m.kind = MonsterKind::Shadows;
  m.position = {32, -64};
  m.die_after_attack = true;
  m.behavior = Behavior::LoneAttacker;
  m.ai_state = AIState::Chasing{};
  m.blockers = Blocker::MONSTER;
  m.color = {0x41, 0x42, 0x43};
  m.ap = RangedInt::make(2, {1, 3});
  // The map takes a copy of the monster, so this comes after its last field is set. Its position
  // equals the chunk's, which makes the key (0, 0).
  put_monster(chunk, m);
  World world{0x01020304u, 0x40, 0x20, {}};
  // The chunk's position is written twice, once as the key and once inside the chunk. A single
  // entry here and in monster_map keeps the expected bytes independent of the order in which a map
  // yields its entries.
  world.chunks[chunk.position] = chunk;

  // The generator: results from word 0, the index, mem from word 0, then aa, bb, cc.
  std::string words;
  // Two hex digits are enough because the index stays below 256. The whole generator is 1024 + 8 +
  // 1024 + 12 = 2068 bytes, which takes the level from offset 36 to 2104.
  for (uint32_t i = 0; i < Isaac32::kWords; ++i) words += fmt::format("{:02x} 00 00 a1 ", i);
  words += "85 00 00 00 00 00 00 00 ";
  for (uint32_t i = 0; i < Isaac32::kWords; ++i) words += fmt::format("{:02x} 00 00 b2 ", i);
  words += "aa 00 00 00, bb 00 00 00, cc 00 00 00";

  const std::vector<Field> fields = {
      {"seed", 0, "04 03 02 01"},
      {"half_dimension", 4, "40 00 00 00"},
      {"chunk_size", 8, "20 00 00 00"},
      {"chunk count", 12, "01 00 00 00 00 00 00 00"},
      {"key (32, -64)", 20, "20 00 00 00, c0 ff ff ff"},
      {"chunk position (32, -64)", 28, "20 00 00 00, c0 ff ff ff"},
      {"chunk rng", 36, words},
      {"level dimensions (1, 1)", 2104, "01 00 00 00, 01 00 00 00"},
      {"monster_map: one entry, (0, 0) to index 0", 2112,
       "01 00 00 00 00 00 00 00, 00 00 00 00 00 00 00 00, 00 00 00 00 00 00 00 00"},
      {"cell count", 2136, "01 00 00 00 00 00 00 00"},
      {"cell tile Tree", 2144, "01 00 00 00, 31 32 33"},
      {"cell items: a strong dose that stuns", 2151,
       "01 00 00 00 00 00 00 00, 04 00 00 00, 04 00 00 00, 02 00 00 00, 05 00 00 00"},
      {"cell explored", 2175, "01"},
      {"cell always_visible", 2176, "00"},
      {"monster count", 2177, "01 00 00 00 00 00 00 00"},
      {"monster kind Shadows", 2185, "03 00 00 00"},
      {"monster position", 2189, "20 00 00 00, c0 ff ff ff"},
      {"monster dead, die_after_attack, invincible", 2197, "00 01 00"},
      {"monster behavior LoneAttacker", 2200, "00 00 00 00"},
      {"monster ai_state Chasing", 2204, "01 00 00 00"},
      {"monster blockers MONSTER", 2208, "02 00 00 00"},
      {"monster path, trail", 2212, "00 00 00 00 00 00 00 00, 00"},
      {"monster color", 2221, "41 42 43"},
      {"monster companion_bonus, accompanying_player", 2224, "00, 00"},
      {"monster ap 2 in 1..3", 2226, "02 00 00 00 01 00 00 00, 01 00 00 00 01 00 00 00, 03 00 00 00 01 00 00 00"},
  };
  expect_layout(world, fields, "world");
}

// The expected sums show what each addition costs. Tags and counts are already part of the smaller
// record, so a perpetrator adds 65 bytes and not 66, and two bonuses add just 8.
TEST(RecordsTest, RecordSizes) {
  Player with_food = start_player();
  with_food.inventory.push_back(food());
  Player with_all = with_food;
  with_all.bonuses = {CompanionBonus::Victory, CompanionBonus::HalveExhaustion};
  with_all.perpetrator = idle_monster();

  Monster checking = idle_monster();
  checking.ai_state = AIState::CheckingOut{{1, 1}};
  Monster full = checking;
  full.path = {{1, 1}, {2, 2}, {3, 3}};
  full.trail = Point{0, 0};
  full.companion_bonus = CompanionBonus::Victory;

  Chunk populated = empty_chunk({0, 0});
  put_monster(populated, idle_monster());
  populated.level.cells[5].items = {food(), start_dose()};

  struct Case {
    std::string name;
    uint64_t size;
    uint64_t expected;
  };
  // An empty chunk entry is 8 for the key, 8 for the position, 2068 for the generator, 8 for the
  // dimensions, three counts of 8, and 17,408 for the cells. The populated one adds 16 for the
  // monster_map entry, 65 for the monster and two items of 20.
  const Case cases[] = {
      {"start player", encoded_size(start_player()), 175},
      {"player with one food", encoded_size(with_food), 195},
      {"player with bonuses and perpetrator", encoded_size(with_all), 195 + 8 + 65},
      {"idle monster", encoded_size(idle_monster()), 65},
      {"checking out", encoded_size(checking), 73},
      {"with path, trail and bonus", encoded_size(full), 73 + 24 + 8 + 4},
      {"empty chunk entry", encoded_size(std::pair<ChunkPosition, Chunk>{{}, empty_chunk({0, 0})}), 19'524},
      {"chunk with a monster and two items", encoded_size(std::pair<ChunkPosition, Chunk>{{}, populated}),
       19'524 + 16 + 65 + 40},
      {"world of two empty chunks", encoded_size(World{7, 16, 32, {{{{0, 0}}, empty_chunk({0, 0})}, {{{32, 0}}, empty_chunk({32, 0})}}}),
       4 + 4 + 4 + 8 + 2 * 19'524},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.name;

  // Calls the counting function for a monster directly, which must reach the same 73 + 24 + 8 + 4
  // = 109 as encoded_size does above.
  SizeCounter counter;
  monster_size(counter, full);
  EXPECT_EQ(counter.size(), 109u);
}

// Covers values that the layout tests leave out, such as a negative streak, a NoOp state and a
// full-sized chunk at a negative origin. Equality alone would miss an error made alike in writing
// and reading; the layout tests guard against that.
TEST(RecordsTest, RecordsRoundTrip) {
  Player player = start_player();
  player.mind = Mind::high(RangedInt::make(33, {0, 80}));
  player.inventory = {food(), start_dose(), {ItemKind::CardinalDose, Modifier::Panic{2}, 4}};
  player.bonus = Bonus::UncoverMap;
  player.bonuses = {CompanionBonus::ExtraActionPoint};
  player.current_high_streak = -3;
  player.dead = true;
  player.invincible = true;
  Monster m = idle_monster();
  m.ai_state = AIState::NoOp{};
  m.path = {{5, 6}};
  m.trail = Point{-7, 8};
  m.companion_bonus = CompanionBonus::DoubleWillGrowth;
  m.accompanying_player = true;
  m.blockers = Blocker{0x80000009u};  // bits beyond the three flags are kept
  player.perpetrator = m;

  auto back = decode_bytes<Player>(encode_to_bytes(player));
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), player);

  Chunk chunk = empty_chunk({-32, 64});
  chunk.rng = Isaac32(99);
  // Draws one number so that the generator is saved in use and not as it was seeded.
  chunk.rng.next_u32();
  Monster inside = idle_monster();
  inside.position = {-30, 70};
  put_monster(chunk, inside);
  chunk.level.cells[3].tile = {TileKind::Tree, {1, 1, 1}};
  chunk.level.cells[3].explored = true;
  chunk.level.cells[4].always_visible = true;
  World world{123, 64, 32, {}};
  world.chunks[chunk.position] = chunk;
  auto world_back = decode_bytes<World>(encode_to_bytes(world));
  ASSERT_TRUE(world_back);
  EXPECT_EQ(world_back.value(), world);
}

TEST(RecordsTest, ReadingReducesRangedValues) {
  auto bytes = encode_to_bytes(RangedInt::make(1, {0, 5}));
  // The value's numerator starts at byte 0 and its denominator at byte 4. Both were 1, so changing
  // the low bytes is enough to make 6/4, which must come back equal to 3/2 with the maximum still
  // 5.
  bytes[0] = 6;  // value 6/4
  bytes[4] = 4;
  auto back = decode_bytes<RangedInt>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value().value, Rational(3, 2));
  EXPECT_EQ(back.value().max, Rational(5));
}

// A valid encoding with one byte changed, and the error it must give.
TEST(RecordsTest, DecodeErrors) {
  using Case = testing::PatchCase;
  using testing::patched;
  // Takes the index that was read and the number of alternatives. Most cases use the first index
  // past the end, where an off-by-one check would let it through: mind 3 of 3 fails, while mind 2
  // decodes.
  auto index = [](uint32_t i, uint32_t n) { return DecodeError::bad_variant_index(i, n); };
  Monster m = idle_monster();
  // The bonus must be present for byte 40 to be its number; without it, that byte would be the
  // next field.
  m.companion_bonus = CompanionBonus::Victory;
  Player p = start_player();
  p.bonuses = {CompanionBonus::Victory};
  // One food adds 20 bytes after the inventory count, which is the +20 in the offsets of bonus and
  // bonuses. The first bonuses entry then lies at 148 + 20 + 8 = 176, past its own count.
  p.inventory = {food()};
  Tile tile;
  // Monster offsets: kind 0, dead 12, behavior 15, ai_state 19, trail 35, companion tag 39, its number 40.
  // Player offsets: mind 0, will 28, inventory 112 (item kind 120, modifier 124), bonus 144 (+20), bonuses 148 (+20).
  const Case cases[] = {
      {"mind 3", patched(p, 0, 3), index(3, 3)},
      {"mind 2", patched(p, 0, 2), std::nullopt},
      {"monster kind 6", patched(m, 0, 6), index(6, 6)},
      {"monster dead 2", patched(m, 12, 2), DecodeError::bad_bool(2)},
      {"behavior 4", patched(m, 15, 4), index(4, 4)},
      {"ai state 4", patched(m, 19, 4), index(4, 4)},
      {"trail tag 2", patched(m, 35, 2), DecodeError::bad_option_tag(2)},
      {"companion bonus tag 2", patched(m, 39, 2), DecodeError::bad_option_tag(2)},
      {"companion bonus 4", patched(m, 40, 4), index(4, 4)},
      {"item kind 5", patched(p, 120, 5), index(5, 5)},
      {"modifier 5", patched(p, 124, 5), index(5, 5)},
      {"bonus 3", patched(p, 144 + 20, 3), index(3, 3)},
      {"bonuses entry 4", patched(p, 148 + 20 + 8, 4), index(4, 4)},
      {"will max denominator 0", patched(p, 28 + 20, 0), DecodeError::zero_denominator()},
      {"tile kind 2", patched(tile, 0, 2), index(2, 2)},
      {"command 13", patched(std::vector<Command>{Command::N}, 8, 13), index(13, 13)},
  };
  // Each decode encodes its own copy of the value before changing a byte, so no case sees the
  // damage of another.
  for (const Case& c : cases) EXPECT_EQ(c.decode(), c.expected) << c.name;
}

// A chunk map that claims more entries than follow stops at the end of the
// input, having set aside room for only what the input could hold.
TEST(RecordsTest, ChunkCountBeyondTheInput) {
  World world{1, 64, 32, {{{{0, 0}}, empty_chunk({0, 0})}}};
  auto bytes = encode_to_bytes(world);
  // The count follows three 4-byte fields, hence bytes 12 to 19, and becomes the largest 64-bit
  // number. After it come 19,524 bytes, while an entry without cells, items or monsters needs
  // 2116, so no more than nine could fit. The one real entry uses up the input and the next finds
  // nothing.
  for (int i = 12; i < 20; ++i) bytes[i] = 0xff;  // the entry count
  World back;
  ByteReader r(bytes);
  // Decodes into a world declared outside, so that its capacity can still be inspected after the
  // failure.
  EXPECT_FALSE(decode(r, back));
  EXPECT_EQ(*r.error(), DecodeError::short_input());
  EXPECT_LE(back.chunks.capacity(), 15u);  // room for the nine entries that the input could hold at most
}

TEST(RecordsTest, EveryCutOfAChunkIsShortInput) {
  Chunk chunk = empty_chunk({0, 0});
  // Each length is decoded from the start, so the work grows with the square of the size. Sixteen
  // cells keep the encoding to 2481 bytes while still including a cell with an item, a map entry
  // and a monster.
  chunk.level.cells.resize(16);  // the reader does not compare cells with dimensions
  put_monster(chunk, idle_monster());
  chunk.level.cells[0].items = {food()};
  const auto bytes = encode_to_bytes(chunk);
  // Stops one short of the full size, since the whole encoding is valid. Length 0 is included, so
  // empty input must give the same error as a cut inside a number or between two fields.
  for (size_t n = 0; n < bytes.size(); ++n) {
    ByteReader r(std::span<const uint8_t>(bytes).first(n));
    Chunk back;
    ASSERT_FALSE(decode(r, back)) << n;
    ASSERT_EQ(r.error()->kind, DecodeError::Kind::ShortInput) << n;
  }
}

}  // namespace
}  // namespace tarnwick::savegame
