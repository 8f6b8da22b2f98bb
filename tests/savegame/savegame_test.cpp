#include "savegame/savegame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "savegame/games.h"
#include "savegame/hex.h"

namespace tarnwick::savegame {
namespace {

using testing::busy_game;
using testing::fresh_game;
using testing::hex;
using testing::kSide;
using testing::to_hex;

Decoded<State> load(std::span<const uint8_t> bytes) {
  ByteReader r(bytes);
  return read_state_le(r);
}

// Compares the saved fields one by one, so that a failure names the field.
template <size_t I = 0>
void expect_same_fields(const State& a, const State& b) {
  if constexpr (I < State::kSavedFieldCount) {
    EXPECT_TRUE(std::get<I>(a.saved_fields()) == std::get<I>(b.saved_fields())) << "saved field #" << I + 1;
    expect_same_fields<I + 1>(a, b);
  }
}

TEST(SavegameTest, NewGameReadsBackFieldByField) {
  State original = fresh_game();
  original.verifications.push_back({});
  original.stats.size = 9;
  const auto bytes = serialize_state(original);
  EXPECT_EQ(bytes.size(), encoded_size(original));
  auto loaded = load(bytes);
  ASSERT_TRUE(loaded) << fmt::format("{:?}", loaded.error());
  State& back = loaded.value();
  expect_same_fields(original, back);
  EXPECT_EQ(find_load_fault(back), std::nullopt);

  // What is not saved comes back fresh.
  EXPECT_EQ(back.explosion, nullptr);
  EXPECT_TRUE(back.verifications.empty());
  EXPECT_TRUE(back.replay_log.discards());
  EXPECT_EQ(back.stats, Stats{});

  // The generators go on exactly as they would have.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(back.rng.next_u32(), original.rng.next_u32()) << "game draw " << i;
  const ChunkPosition start{{0, 0}};
  Isaac32& chunk_rng = back.world.chunks.at(start).rng;
  Isaac32& original_chunk_rng = original.world.chunks.at(start).rng;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(chunk_rng.next_u32(), original_chunk_rng.next_u32()) << "chunk draw " << i;
}

TEST(SavegameTest, BusyGameRoundTripsAndEncodesToTheSameLength) {
  const State original = busy_game();
  ASSERT_TRUE(original.victory_npc);
  const auto bytes = serialize_state(original);
  auto loaded = load(bytes);
  ASSERT_TRUE(loaded) << fmt::format("{:?}", loaded.error());
  expect_same_fields(original, loaded.value());
  EXPECT_EQ(serialize_state(loaded.value()).size(), bytes.size());
}

TEST(SavegameTest, FixedPartOfTheLayout) {
  State s = fresh_game();
  s.world.chunks.clear();
  s.windows.stack.clear();
  s.keys.queue.clear();
  // 175 player, 20 world without chunks, 2,225 fixed, 8 keys, 8 commands, 1 fade, 1 npc, 8 windows.
  EXPECT_EQ(encoded_size(s), 175u + 20 + 2225 + 8 + 8 + 1 + 1 + 8);
  const auto bytes = serialize_state(s);
  EXPECT_EQ(to_hex({bytes.begin(), bytes.begin() + 4}), "00 00 00 00");  // the mind's variant number first
}

TEST(SavegameTest, WindowStackBytes) {
  struct Case {
    std::string name;
    Windows windows;
    std::string expected;
  };
  const Case cases[] = {
      {"menu over game", {{Window::game(), Window::main_menu()}},
       "02 00 00 00 00 00 00 00, 01 00 00 00, 00 00 00 00"},
      {"message OK", {{Window::message("OK")}}, "01 00 00 00 00 00 00 00, 04 00 00 00, 02 00 00 00 00 00 00 00, 4f 4b"},
      {"empty message", {{Window::message("")}}, "01 00 00 00 00 00 00 00, 04 00 00 00, 00 00 00 00 00 00 00 00"},
      {"help and end screen", {{Window::help(), Window::endgame()}}, "02 00 00 00 00 00 00 00, 02 00 00 00, 03 00 00 00"},
      {"every window, bottom first",
       {{Window::endgame(), Window::message("Hi"), Window::game(), Window::help(), Window::main_menu()}},
       "05 00 00 00 00 00 00 00, 03 00 00 00, 04 00 00 00, 02 00 00 00 00 00 00 00, 48 69, 01 00 00 00, "
       "02 00 00 00, 00 00 00 00"},
  };
  for (const Case& c : cases) {
    const auto bytes = encode_to_bytes(c.windows);
    EXPECT_EQ(to_hex(bytes), to_hex(hex(c.expected))) << c.name;
    ByteReader r(bytes);
    auto back = read_value<Windows>(r);
    ASSERT_TRUE(back) << c.name;
    EXPECT_EQ(back.value(), c.windows) << c.name;
  }
}

// The small records of the State, with a value of its own in every field, so
// that fields of the same width trading places change the bytes.
TEST(SavegameTest, StateRecordLayouts) {
  using testing::expect_layout;
  expect_layout(Key{KeyCode::QuestionMark, true, false, false},
                {{"code QuestionMark", 0, "41 00 00 00"}, {"alt", 4, "01"}, {"ctrl", 5, "00"}, {"shift", 6, "00"}},
                "key with alt");
  expect_layout(Key{KeyCode::N, false, true, false},
                {{"code N", 0, "17 00 00 00"}, {"alt, ctrl, shift", 4, "00 01 00"}}, "key with ctrl");
  expect_layout(Mouse{{3, -4}, {700, 90}, true, false, false, false},
                {{"tile_pos", 0, "03 00 00 00, fc ff ff ff"},
                 {"screen_pos", 8, "bc 02 00 00, 5a 00 00 00"},
                 {"left_clicked", 16, "01"},
                 {"right_clicked", 17, "00"},
                 {"left_is_down", 18, "00"},
                 {"right_is_down", 19, "00"}},
                "mouse with a left click");
  const std::string no_points = "00 00 00 00 00 00 00 00, 00 00 00 00 00 00 00 00";
  expect_layout(Mouse{{}, {}, false, true, false, true}, {{"points", 0, no_points}, {"flags", 16, "00 01 00 01"}},
                "mouse with the right button");
  expect_layout(Mouse{{}, {}, false, false, true, false}, {{"points", 0, no_points}, {"flags", 16, "00 00 01 00"}},
                "mouse with the left button down");
  const ScreenFade fade{{10, 20, 30}, Duration{1, 2}, Duration{3, 4}, Duration{5, 6}, Timer{{7, 8}, {9, 10}},
                        FadePhase::Wait};
  expect_layout(fade,
                {{"color", 0, "0a 14 1e"},
                 {"fade_out 1 s 2 ns", 3, "01 00 00 00 00 00 00 00, 02 00 00 00"},
                 {"wait 3 s 4 ns", 15, "03 00 00 00 00 00 00 00, 04 00 00 00"},
                 {"fade_in 5 s 6 ns", 27, "05 00 00 00 00 00 00 00, 06 00 00 00"},
                 {"timer total 7 s 8 ns", 39, "07 00 00 00 00 00 00 00, 08 00 00 00"},
                 {"timer remaining 9 s 10 ns", 51, "09 00 00 00 00 00 00 00, 0a 00 00 00"},
                 {"phase Wait", 63, "01 00 00 00"}},
                "screen fade");
  expect_layout(std::optional<MonsterId>{MonsterId{{{-32, 64}}, 0x0102030405u}},
                {{"tag", 0, "01"},
                 {"chunk_position (-32, 64)", 1, "e0 ff ff ff, 40 00 00 00"},
                 {"monster_index", 9, "05 04 03 02 01 00 00 00"}},
                "victory npc");
}

TEST(SavegameTest, DecodeErrorsOfTheStateRecords) {
  using Case = testing::PatchCase;
  using testing::patched;
  auto index = [](uint32_t i, uint32_t n) { return DecodeError::bad_variant_index(i, n); };
  const Windows message{{Window::message("OK")}};
  ScreenFade fade;
  const Case cases[] = {
      {"window 5", patched(Windows{{Window::game()}}, 8, 5), index(5, 5)},
      {"help page 6", patched(HelpPage::Intro, 0, 6), index(6, 6)},
      {"outcome 2", patched(Outcome::NotWon, 0, 2), index(2, 2)},
      {"fade phase 4", patched(fade, 63, 4), index(4, 4)},
      {"key code 66", patched(Key{}, 0, 66), index(66, 66)},
      {"key code 65", patched(Key{}, 0, 65), std::nullopt},
      {"key alt 2", patched(Key{}, 4, 2), DecodeError::bad_bool(2)},
      {"message not utf-8", patched(message, 20, 0xff), DecodeError::bad_utf8(0, 1)},
      {"message longer than the file", patched(message, 12, 3), DecodeError::short_text()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.decode(), c.expected) << c.name;

  EXPECT_EQ(key_code_from_index(66).error().message, "invalid value: integer `66`, expected variant index 0 <= i < 66");
  EXPECT_EQ(key_code_from_index(23).value(), KeyCode::N);
}

// A real save with its world cut to the chunk the player stands on, so that
// every one of its prefixes can be tried.
TEST(SavegameTest, EveryStrictPrefixIsShortInput) {
  const auto bytes = serialize_state(testing::small_busy_game());
  for (size_t n = 0; n < bytes.size(); ++n) {
    auto d = load(std::span<const uint8_t>(bytes).first(n));
    ASSERT_FALSE(d) << n;
    ASSERT_EQ(d.error().kind, DecodeError::Kind::ShortInput) << n;
  }
  EXPECT_TRUE(load(bytes));
}

// The whole real save, cut at a spread of places and everywhere in its last bytes.
TEST(SavegameTest, CutsOfAFullSaveAreShortInput) {
  const auto bytes = serialize_state(busy_game());
  ASSERT_GT(bytes.size(), 16u * 19'524);
  std::vector<size_t> cuts = {0, 1, 3, 4, 27, 28, 175};
  for (size_t n = 200; n < bytes.size(); n += 997) cuts.push_back(n);
  for (size_t n = bytes.size() - 40; n < bytes.size(); ++n) cuts.push_back(n);
  for (size_t n : cuts) {
    auto d = load(std::span<const uint8_t>(bytes).first(n));
    ASSERT_FALSE(d) << n;
    ASSERT_EQ(d.error().kind, DecodeError::Kind::ShortInput) << n;
  }
  EXPECT_EQ(load({}).error(), DecodeError::short_input());
}

TEST(SavegameTest, BytesAfterTheGameAreIgnored) {
  const State s = busy_game();
  auto bytes = serialize_state(s);
  const size_t length = bytes.size();
  bytes.insert(bytes.end(), {0xff, 0x02, 0x00, 0x13});
  ByteReader r(bytes);
  auto d = read_state_le(r);
  ASSERT_TRUE(d);
  EXPECT_EQ(r.remaining(), 4u);
  EXPECT_EQ(serialize_state(d.value()).size(), length);
  expect_same_fields(s, d.value());
}

// The save file committed with the fuzz corpus still loads: the format has not
// drifted under it.
TEST(SavegameTest, CommittedSaveStillLoads) {
  const std::filesystem::path path =
      std::filesystem::path(TARNWICK_SOURCE_DIR) / "fuzz/corpus/savegame_fuzz/new_game.sav";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto d = load(bytes);
  ASSERT_TRUE(d) << fmt::format("{:?}", d.error());
  EXPECT_EQ(find_load_fault(d.value()), std::nullopt);
  EXPECT_EQ(serialize_state(d.value()).size(), bytes.size());
}

// Games that decode but that the game could not run; each is refused on loading.
TEST(SavegameTest, LoadCheckRefusesBrokenGames) {
  const State base = busy_game();
  ASSERT_EQ(find_load_fault(base), std::nullopt);
  ASSERT_TRUE(base.victory_npc);

  // The chunk that holds a living monster, for the monster-map cases.
  ChunkPosition with_monster{};
  uint64_t living = 0;
  for (const auto& [pos, chunk] : base.world.chunks) {
    for (size_t i = 0; i < chunk.monsters.size(); ++i) {
      if (!chunk.monsters[i].dead) {
        with_monster = pos;
        living = i;
      }
    }
  }
  const ChunkPosition start{{0, 0}};

  struct Case {
    std::string name;
    std::function<void(State&)> damage;
  };
  auto chunk = [](State& s, ChunkPosition p) -> Chunk& { return s.world.chunks.at(p); };
  const Case cases[] = {
      {"empty window stack", [](State& s) { s.windows.stack.clear(); }},
      {"chunk size 16", [](State& s) { s.chunk_size = 16; }},
      {"world chunk size 0", [](State& s) { s.world.chunk_size = 0; }},
      {"small world", [](State& s) { s.world_size = {64, 64}; }},
      {"world not square", [](State& s) { s.world_size.y = 2048; }},
      {"half dimension", [](State& s) { s.world.half_dimension = 32; }},
      {"display wider than map and panel", [](State& s) { s.display_size.x = 48; }},
      {"panel at the int limit", [](State& s) { s.panel_width = INT32_MAX; }},
      {"map not square", [](State& s) { s.map_size.y = 29; }},
      {"map and display of negative size",
       [](State& s) {
         s.map_size = {-5, -5};
         s.display_size = {12, -5};
       }},
      {"a larger map with its display",
       [](State& s) {
         s.map_size = {100, 100};
         s.display_size = {117, 100};
       }},
      {"mind outside its range", [](State& s) { s.player.mind.value.value = Rational(16); }},
      {"will min above max", [](State& s) { s.player.will.min = Rational(7); }},
      {"stun below min", [](State& s) { s.player.stun.value = Rational(-1); }},
      {"negative turn", [](State& s) { s.turn = -1; }},
      {"turn at the end of its numbers", [](State& s) { s.turn = INT32_MAX; }},
      {"High streak at the end of its numbers", [](State& s) { s.player.current_high_streak = INT32_MAX; }},
      {"negative longest High streak", [](State& s) { s.player.longest_high_streak = -5; }},
      {"mind with another state's range", [](State& s) { s.player.mind = Mind::high(RangedInt::make(10, {0, 15})); }},
      {"mind with a range wider than its state's",
       [](State& s) { s.player.mind.value = RangedInt::make(0, {INT32_MIN, INT32_MAX}); }},
      {"carried item glowing too strongly",
       [](State& s) { s.player.inventory.push_back({ItemKind::Dose, Modifier::Intoxication{70, 4}, INT32_MAX}); }},
      {"item on the ground glowing too strongly",
       [&](State& s) { chunk(s, start).level.cells[5].items.push_back({ItemKind::Dose, Modifier::Death{}, -1001}); }},
      {"player outside the world", [](State& s) { s.player.pos = {kSide / 2, 0}; }},
      {"view outside the world", [](State& s) { s.view_position = {0, -kSide / 2}; }},
      {"pan start outside the world", [](State& s) { s.pan_from = {kSide / 2, 0}; }},
      {"pan end outside the world", [](State& s) { s.pan_to = {0, kSide / 2}; }},
      {"view far from the player", [](State& s) { s.view_position = s.player.pos + Point{0, 1'000'001}; }},
      {"pan start far from the player", [](State& s) { s.pan_from = s.player.pos - Point{1'000'001, 0}; }},
      {"pan end far from the player", [](State& s) { s.pan_to = s.player.pos + Point{1'000'001, 1}; }},
      {"level of 16 x 16", [&](State& s) { chunk(s, start).level.dimensions = {16, 16}; }},
      {"a cell missing", [&](State& s) { chunk(s, start).level.cells.pop_back(); }},
      {"chunk under another key",
       [&](State& s) {
         Chunk c = chunk(s, start);
         c.position = {{5 * 32, 0}};
         s.world.chunks.insert_or_assign(ChunkPosition{{6 * 32, 0}}, std::move(c));
       }},
      {"chunk off the grid",
       [&](State& s) {
         Chunk c = chunk(s, start);
         c.position = {{5, 0}};
         c.level.monster_map.clear();
         c.monsters.clear();
         s.world.chunks.insert_or_assign(c.position, std::move(c));
       }},
      {"chunk outside the world",
       [&](State& s) {
         Chunk c = chunk(s, start);
         c.position = {{kSide / 2, 0}};
         c.level.monster_map.clear();
         c.monsters.clear();
         s.world.chunks.insert_or_assign(c.position, std::move(c));
       }},
      {"map index past the monsters",
       [&](State& s) { chunk(s, start).level.monster_map[LevelPosition{{0, 0}}] = 1'000'000; }},
      {"map key outside the level",
       [&](State& s) {
         auto& c = chunk(s, with_monster);
         const Point local = c.monsters[living].position - c.position.position;
         c.level.monster_map.erase(LevelPosition{local});
         c.level.monster_map[LevelPosition{{40, 0}}] = living;
       }},
      {"map names a dead monster",
       [&](State& s) {
         auto& c = chunk(s, with_monster);
         c.monsters[living].dead = true;
       }},
      {"map names a monster elsewhere",
       [&](State& s) {
         auto& c = chunk(s, with_monster);
         const Point local = c.monsters[living].position - c.position.position;
         c.level.monster_map.erase(LevelPosition{local});
         c.level.monster_map[LevelPosition{{(local.x + 1) % 32, local.y}}] = living;
       }},
      {"living monster missing from the map",
       [&](State& s) {
         auto& c = chunk(s, with_monster);
         c.level.monster_map.erase(LevelPosition{c.monsters[living].position - c.position.position});
       }},
      {"monster action points broken", [&](State& s) { chunk(s, with_monster).monsters[living].ap.max = Rational(-1); }},
      {"monster action points not counted from 0",
       [&](State& s) { chunk(s, with_monster).monsters[living].ap = RangedInt::make(3, {2, 4}); }},
      {"player refilled to negative action points", [](State& s) { s.player.base_max_ap = -1; }},
      {"player refilled to the end of the numbers", [](State& s) { s.player.base_max_ap = INT32_MAX; }},
      {"victory npc in no chunk", [](State& s) { s.victory_npc->chunk_position = {{7 * 32, 7 * 32}}; }},
      {"victory npc index past the monsters", [](State& s) { s.victory_npc->monster_index = 1u << 20; }},
  };
  for (const Case& c : cases) {
    State s = busy_game();
    c.damage(s);
    // Through the file, as a load meets it.
    auto d = load(serialize_state(s));
    ASSERT_TRUE(d) << c.name;
    EXPECT_NE(find_load_fault(d.value()), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick::savegame
