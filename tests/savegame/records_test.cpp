#include "savegame/records.h"

#include <gtest/gtest.h>

#include <functional>

#include "savegame/hex.h"

namespace tarnwick::savegame {
namespace {

using testing::hex;
using testing::to_hex;

Item start_dose() { return {ItemKind::Dose, Modifier::Intoxication{70, 1}, 2}; }
Item food() { return {ItemKind::Food, Modifier::Attribute{0, 10}, 0}; }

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

void put_monster(Chunk& chunk, const Monster& m) {
  chunk.level.monster_map[LevelPosition{m.position - chunk.position.position}] = chunk.monsters.size();
  chunk.monsters.push_back(m);
}

Chunk empty_chunk(Point origin) {
  Chunk c;
  c.position = {origin};
  c.level.dimensions = {32, 32};
  c.level.cells.resize(32 * 32);
  return c;
}

template <typename T>
Decoded<T> decode_bytes(const std::vector<uint8_t>& bytes) {
  ByteReader r(bytes);
  return read_value<T>(r);
}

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
  for (const Case& c : cases) EXPECT_EQ(to_hex(c.bytes), to_hex(hex(c.expected))) << c.name;
}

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

  SizeCounter counter;
  monster_size(counter, full);
  EXPECT_EQ(counter.size(), 109u);
}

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
  auto index = [](uint32_t i, uint32_t n) { return DecodeError::bad_variant_index(i, n); };
  Monster m = idle_monster();
  m.companion_bonus = CompanionBonus::Victory;
  Player p = start_player();
  p.bonuses = {CompanionBonus::Victory};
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
  for (const Case& c : cases) EXPECT_EQ(c.decode(), c.expected) << c.name;
}

// A chunk map that claims more entries than follow stops at the end of the
// input, having set aside room for only what the input could hold.
TEST(RecordsTest, ChunkCountBeyondTheInput) {
  World world{1, 64, 32, {{{{0, 0}}, empty_chunk({0, 0})}}};
  auto bytes = encode_to_bytes(world);
  for (int i = 12; i < 20; ++i) bytes[i] = 0xff;  // the entry count
  World back;
  ByteReader r(bytes);
  EXPECT_FALSE(decode(r, back));
  EXPECT_EQ(*r.error(), DecodeError::short_input());
  EXPECT_LE(back.chunks.capacity(), 15u);  // room for the nine entries that the input could hold at most
}

TEST(RecordsTest, EveryCutOfAChunkIsShortInput) {
  Chunk chunk = empty_chunk({0, 0});
  chunk.level.cells.resize(16);  // the reader does not compare cells with dimensions
  put_monster(chunk, idle_monster());
  chunk.level.cells[0].items = {food()};
  const auto bytes = encode_to_bytes(chunk);
  for (size_t n = 0; n < bytes.size(); ++n) {
    ByteReader r(std::span<const uint8_t>(bytes).first(n));
    Chunk back;
    ASSERT_FALSE(decode(r, back)) << n;
    ASSERT_EQ(r.error()->kind, DecodeError::Kind::ShortInput) << n;
  }
}

}  // namespace
}  // namespace tarnwick::savegame
