#include "savegame/savegame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "savegame/games.h"
#include "ai.h"
#include "camera.h"
#include "count.h"
#include "engine/engine.h"
#include "engine/text_layout.h"
#include "frame_windows.h"
#include "savegame/hex.h"
#include "simulation_area.h"
#include "update.h"
#include "victory_npc.h"

namespace tarnwick::savegame {
namespace {

using testing::busy_game;
using testing::fresh_game;
using testing::hex;
using testing::kSide;
using testing::to_hex;

// The last field is 0 because food with a 1 there is itself refused below. Cases that push this
// item are therefore about the number of items or the place they lie in, not about the item.
constexpr Item kFood{ItemKind::Food, Modifier::Attribute{0, 10}, 0};

// A seed whose map has trees on all eight cells around the start: some 1 in 1,900
// seeds have, 107 of the first 200,000, and this is the first of them.
constexpr uint32_t kWalledInSeed = 1047;

// A way of `steps` steps back and forth between the monster's cell and the one east
// of it, over open ground: a way that a search could have stored, but for its length.
void give_way(State& s, Monster& m, int steps) {
  const Point east = m.position + Point{1, 0};
  for (Point p : {m.position, east}) s.world.cell_mut(p)->tile.kind = TileKind::Empty;
  m.path.clear();
  for (int i = 0; i < steps; ++i) m.path.push_back(i % 2 == 0 ? east : m.position);
}

// An NPC on open ground at the cell, in place of whatever monster stood there.
void add_npc(State& s, Point pos) {
  s.world.ensure_chunk(pos);
  if (s.world.monster_on_pos(pos) != nullptr) s.world.remove_monster(pos);
  s.world.cell_mut(pos)->tile.kind = TileKind::Empty;
  s.world.chunk_mut(pos)->add_monster(Monster::make(MonsterKind::Npc, pos, s.rng));
}

// The bonuses of NPCs at these cells around the player, as a step fills them.
void companions_at(State& s, std::initializer_list<Point> offsets, size_t bonuses) {
  for (Point offset : offsets) add_npc(s, s.player.pos + offset);
  s.player.bonuses.assign(bonuses, CompanionBonus::DoubleWillGrowth);
}

// Decodes only. It neither runs find_load_fault nor looks at how many bytes are left, so tests
// that care about either do so themselves.
Decoded<State> load(std::span<const uint8_t> bytes) {
  ByteReader r(bytes);
  return read_state_le(r);
}

// Compares the saved fields one by one, so that a failure names the field.
template <size_t I = 0>
void expect_same_fields(const State& a, const State& b) {
  if constexpr (I < State::kSavedFieldCount) {
    // Compares inside EXPECT_TRUE, so a field type needs operator== but no printer. The number in
    // the message counts from 1: the tuple element at index 0 is reported as saved field #1.
    EXPECT_TRUE(std::get<I>(a.saved_fields()) == std::get<I>(b.saved_fields())) << "saved field #" << I + 1;
    expect_same_fields<I + 1>(a, b);
  }
}

TEST(SavegameTest, NewGameReadsBackFieldByField) {
  State original = fresh_game();
  // Gives two unsaved members values unlike their defaults. Without this, finding them fresh after
  // the load would not show that they were left out of the file.
  original.verifications.push_back({});
  original.stats.size = 9;
  const auto bytes = serialize_state(original);
  // encoded_size works out a length separately from the bytes written, so the two have to be
  // changed together when a field is added.
  EXPECT_EQ(bytes.size(), encoded_size(original));
  auto loaded = load(bytes);
  ASSERT_TRUE(loaded) << fmt::format("{:?}", loaded.error());
  State& back = loaded.value();
  expect_same_fields(original, back);
  // Decoding without an error is not enough for a playable game, so the second stage is run on the
  // loaded State too.
  EXPECT_EQ(find_load_fault(back), std::nullopt);

  // What is not saved comes back fresh.
  EXPECT_EQ(back.explosion, nullptr);
  // The original holds one entry here, so an empty list shows that the entry did not travel
  // through the file.
  EXPECT_TRUE(back.verifications.empty());
  EXPECT_TRUE(back.replay_log.discards());
  EXPECT_EQ(back.stats, Stats{});

  // The generators go on exactly as they would have.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(back.rng.next_u32(), original.rng.next_u32()) << "game draw " << i;
  const ChunkPosition start{{0, 0}};
  // Taken by reference, so the draws advance the generators stored in the two chunks. Drawing
  // changes both States, which is why the field comparison has to come before it.
  Isaac32& chunk_rng = back.world.chunks.at(start).rng;
  Isaac32& original_chunk_rng = original.world.chunks.at(start).rng;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(chunk_rng.next_u32(), original_chunk_rng.next_u32()) << "chunk draw " << i;
}

TEST(SavegameTest, BusyGameRoundTripsAndEncodesToTheSameLength) {
  const State original = busy_game();
  // Makes sure the optional is filled, so that the round trip covers the monster id after the tag
  // byte and not just the tag of an absent value.
  ASSERT_TRUE(original.victory_npc);
  const auto bytes = serialize_state(original);
  auto loaded = load(bytes);
  ASSERT_TRUE(loaded) << fmt::format("{:?}", loaded.error());
  expect_same_fields(original, loaded.value());
  // Compares lengths only. Equality of content has already been checked field by field, so this
  // line would accept the same records written in another order.
  EXPECT_EQ(serialize_state(loaded.value()).size(), bytes.size());
}

TEST(SavegameTest, FixedPartOfTheLayout) {
  State s = fresh_game();
  // Empties the parts whose length varies, so that each leaves just its 8-byte count. The fade and
  // the NPC are absent and cost one tag byte each. The sum is 2,446 bytes, and it changes whenever
  // a fixed field is added, removed or resized.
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
  // A stack is an 8-byte count followed by its windows from the bottom up, each starting with a
  // 4-byte variant number: main menu 0, game 1, help 2, end screen 3, message 4. A message adds an
  // 8-byte byte count and its text. So "OK" takes 8 + 4 + 8 + 2 = 22 bytes. Reordering the
  // variants would change the meaning of existing saves.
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
    // The expected text is parsed and printed again, so the commas that group the bytes in the
    // table do not affect the comparison, and a mismatch shows both sides in the same form.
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
  // 0x41 is 65, the highest key code the decoder accepts; the error test below shows 66 being
  // refused. A key takes 7 bytes, 4 for the code and 1 for each flag.
  expect_layout(Key{KeyCode::QuestionMark, true, false, false},
                {{"code QuestionMark", 0, "41 00 00 00"}, {"alt", 4, "01"}, {"ctrl", 5, "00"}, {"shift", 6, "00"}},
                "key with alt");
  // 0x17 is 23, the index that key_code_from_index turns back into KeyCode::N in the next test.
  // The set flag moves from alt to ctrl, so swapping those two would change the bytes.
  expect_layout(Key{KeyCode::N, false, true, false},
                {{"code N", 0, "17 00 00 00"}, {"alt, ctrl, shift", 4, "00 01 00"}}, "key with ctrl");
  // Signed coordinates are stored in two's complement, low byte first: -4 becomes fc ff ff ff, and
  // 700, which is 0x2bc, becomes bc 02 00 00.
  expect_layout(Mouse{{3, -4}, {700, 90}, true, false, false, false},
                {{"tile_pos", 0, "03 00 00 00, fc ff ff ff"},
                 {"screen_pos", 8, "bc 02 00 00, 5a 00 00 00"},
                 {"left_clicked", 16, "01"},
                 {"right_clicked", 17, "00"},
                 {"left_is_down", 18, "00"},
                 {"right_is_down", 19, "00"}},
                "mouse with a left click");
  // Two points of two 4-byte coordinates each make 16 zero bytes, which is why the flags start at
  // offset 16 in the cases that use this.
  const std::string no_points = "00 00 00 00 00 00 00 00, 00 00 00 00 00 00 00 00";
  expect_layout(Mouse{{}, {}, false, true, false, true}, {{"points", 0, no_points}, {"flags", 16, "00 01 00 01"}},
                "mouse with the right button");
  expect_layout(Mouse{{}, {}, false, false, true, false}, {{"points", 0, no_points}, {"flags", 16, "00 00 01 00"}},
                "mouse with the left button down");
  // A duration takes 12 bytes, 8 for the seconds and 4 for the nanoseconds. After the 3-byte
  // colour the five durations start at 3, 15, 27, 39 and 51, which puts the phase at 3 + 5 * 12 =
  // 63. The fade phase case of the next test patches that same offset.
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
  // The index needs more than 32 bits and has a different value in each of its low five bytes, so
  // a field cut to 4 bytes or written high byte first would show. The leading 01 marks the
  // optional as present.
  expect_layout(std::optional<MonsterId>{MonsterId{{{-32, 64}}, 0x0102030405u}},
                {{"tag", 0, "01"},
                 {"chunk_position (-32, 64)", 1, "e0 ff ff ff, 40 00 00 00"},
                 {"monster_index", 9, "05 04 03 02 01 00 00 00"}},
                "victory npc");
}

TEST(SavegameTest, DecodeErrorsOfTheStateRecords) {
  using Case = testing::PatchCase;
  using testing::patched;
  // Builds the expected error from the index read and the number of variants. Valid indices run
  // from 0 to n - 1, so the cases below patch in n itself, the smallest index that must fail.
  auto index = [](uint32_t i, uint32_t n) { return DecodeError::bad_variant_index(i, n); };
  const Windows message{{Window::message("OK")}};
  ScreenFade fade;
  // Each case overwrites one byte of a valid encoding, given by its offset. A window's variant
  // number is at 8, behind the stack's count. For a message the text length is at 12 and the text
  // at 20. Setting that length to 3 with two bytes of text left gives the short text error, and
  // 0xff cannot occur in UTF-8. Key code 65 is the accepted neighbour of 66.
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
  // Each prefix is decoded from its start, so the work grows with the square of the length. That
  // is why the small game is used here and the full one is cut at chosen places.
  const auto bytes = serialize_state(testing::small_busy_game());
  for (size_t n = 0; n < bytes.size(); ++n) {
    auto d = load(std::span<const uint8_t>(bytes).first(n));
    ASSERT_FALSE(d) << n;
    // The kind of error matters as well: a cut inside a count, a text or a flag must be reported
    // as missing input and not as a bad value. ASSERT stops at the first length that fails instead
    // of reporting thousands.
    ASSERT_EQ(d.error().kind, DecodeError::Kind::ShortInput) << n;
  }
  // The uncut bytes load, so the failures above come from the cut and not from the game itself.
  EXPECT_TRUE(load(bytes));
}

// The whole real save, cut at a spread of places and everywhere in its last bytes.
TEST(SavegameTest, CutsOfAFullSaveAreShortInput) {
  const auto bytes = serialize_state(busy_game());
  // Requires more than 312,384 bytes. A much smaller save would leave the stride below with few
  // cuts, and one under 40 bytes would make the unsigned subtraction in the last loop wrap round.
  ASSERT_GT(bytes.size(), 16u * 19'524);
  // The hand-picked cuts include no input at all and both sides of the end of the first 4-byte
  // variant number, at 3 and 4.
  std::vector<size_t> cuts = {0, 1, 3, 4, 27, 28, 175};
  // 997 is prime, so the cuts fall at changing places within records whose sizes are round
  // numbers. Given the minimum size asserted above, this adds at least 314 cuts.
  for (size_t n = 200; n < bytes.size(); n += 997) cuts.push_back(n);
  // Tries each of the last 40 lengths, because the stride would step over nearly all of them, and
  // a field at the very end is the easiest to leave unread without noticing.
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
  // Taken before the extra bytes are added, so the comparison at the end is with the length of the
  // game alone.
  const size_t length = bytes.size();
  bytes.insert(bytes.end(), {0xff, 0x02, 0x00, 0x13});
  // Uses a reader of its own instead of load, because the test needs to ask it afterwards how much
  // is left.
  ByteReader r(bytes);
  auto d = read_state_le(r);
  ASSERT_TRUE(d);
  // Exactly the four added bytes remain, so the decoder stops at the end of the game and does not
  // read into what follows.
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
  // A file that cannot be opened fails here with its path. Otherwise it would give an empty vector
  // and look like a decoding error.
  ASSERT_TRUE(in) << path;
  // The parentheses around the first iterator keep this from being parsed as a function
  // declaration. The stream buffer iterators do not skip whitespace, so bytes such as 0x20 and
  // 0x0a arrive unchanged.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto d = load(bytes);
  ASSERT_TRUE(d) << fmt::format("{:?}", d.error());
  EXPECT_EQ(find_load_fault(d.value()), std::nullopt);
  // Equal lengths mean that the file has no bytes left over and that today's encoder still writes
  // records of the same size. If the format is changed on purpose, the committed file has to be
  // replaced with it.
  EXPECT_EQ(serialize_state(d.value()).size(), bytes.size());
}

// Rare corners of real play, made by the game's own rules: each is accepted.
TEST(SavegameTest, LoadCheckAcceptsWhatTheRulesMake) {
  // Trees on every neighbour of the start: no spot for a Victory NPC can be walked to.
  const auto wall_in = [](State& s) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        Cell& cell = *s.world.cell_mut(s.player.pos + Point{dx, dy});
        cell.tile = {TileKind::Tree, kTreeColors[0]};
        cell.items.clear();
      }
    }
  };
  const auto exhaust = [](State& s) {
    s.player.mind = Mind::withdrawal(RangedInt::make(0, Mind::kWithdrawalRange));
    check_game_over(s, true);
  };
  struct Case {
    std::string name;
    std::function<void(State&)> play;
  };
  const Case cases[] = {
      {"a Victory NPC for a player exhausted with full Will",
       [&](State& s) {
         s.player.will = s.player.will.add(6);
         exhaust(s);
         generate_victory_npc(s);
         ASSERT_TRUE(s.victory_npc);
       }},
      {"no spot for the Victory NPC of a player no longer alive",
       [&](State& s) {
         wall_in(s);
         s.player.will = s.player.will.add(6);
         exhaust(s);
         generate_victory_npc(s);
         ASSERT_TRUE(s.player.has_bonus(CompanionBonus::Victory));
         ASSERT_EQ(s.outcome, Outcome::NotWon);
       }},
      // The queues at their bounds: a frame's keys, and the commands typed up to
      // a frame's worth with a click in front.
      {"a frame's worth of keys and a full command queue",
       [](State& s) {
         s.keys.queue.assign(64, Key::plain(KeyCode::Z));
         s.commands.assign(65, Command::UseStrongDose);
       }},
      {"a new game whose map walls in its start",
       [](State& s) {
         s = fresh_game(kWalledInSeed);
         for (int32_t dy = -1; dy <= 1; ++dy) {
           for (int32_t dx = -1; dx <= 1; ++dx) {
             const Point p = s.player.pos + Point{dx, dy};
             ASSERT_TRUE((dx == 0 && dy == 0) || s.world.cell(p)->tile.kind == TileKind::Tree) << debug_text(p);
           }
         }
       }},
      // The area of the last step, 30 cells around the player then; the player's
      // step since, and two moves of the NPC in the turn's monster steps.
      {"a bonus for each NPC within 33 cells",
       [](State& s) { companions_at(s, {{33, 0}, {-4, 9}, {0, -33}}, 3); }},
      {"a living monster's way as long as a search keeps",
       [](State& s) {
         const Point pos = s.player.pos + Point{3, 3};
         add_npc(s, pos);
         give_way(s, *s.world.monster_on_pos(pos), 50);
       }},
      {"the way of a perpetrator as long as a search keeps",
       [&](State& s) {
         Monster depression = Monster::make(MonsterKind::Depression, s.player.pos + Point{1, 0}, s.rng);
         depression.ap.value = Rational(2);
         give_way(s, depression, 50);
         s.player.take_effect(Modifier::Death{});
         s.player.perpetrator = depression;
         check_game_over(s, true);
       }},
      // Nothing saves a game that is over; a file may hold one all the same, and the
      // load takes the run's own exit option, not the file's.
      {"a lost game saved with the exit option",
       [&](State& s) {
         exhaust(s);
         s.exit_after = true;
       }},
      {"no spot for the Victory NPC: the game is won at once",
       [&](State& s) {
         wall_in(s);
         s.player.will = s.player.will.add(6);
         generate_victory_npc(s);
         ASSERT_EQ(s.outcome, Outcome::Won);
       }},
      {"a Depression's second move of a turn, its trail one step back",
       [](State& s) {
         // Open ground from the player to a Depression four cells east, which
         // chases the player twice while the player has no point left.
         for (int32_t y = -2; y <= 2; ++y) {
           for (int32_t x = -1; x <= 6; ++x) s.world.cell_mut(s.player.pos + Point{x, y})->tile.kind = TileKind::Empty;
         }
         const Point start = s.player.pos + Point{4, 0};
         Monster depression = Monster::make(MonsterKind::Depression, start, s.rng);
         depression.ap.value = depression.ap.max;
         s.world.chunk_mut(start)->add_monster(depression);
         s.player.ap = 0;
         const Rectangle area = simulation_area(s.player.pos, s.map_size);
         process_monsters(s.world, s.player, area, s.rng);
         process_monsters(s.world, s.player, area, s.rng);
         const Monster* moved = s.world.monster_on_pos(s.player.pos + Point{2, 0});
         ASSERT_NE(moved, nullptr);
         ASSERT_EQ(moved->trail, std::optional<Point>(s.player.pos + Point{3, 0}));
       }},
  };
  for (const Case& c : cases) {
    State s = fresh_game();
    c.play(s);
    EXPECT_EQ(find_load_fault(s), std::nullopt) << c.name;
    auto d = load(serialize_state(s));
    ASSERT_TRUE(d) << c.name;
    EXPECT_EQ(find_load_fault(d.value()), std::nullopt) << c.name;
  }
}

// A player with trees on all eight sides never ends a turn. Play never makes one
// but at the start of a game whose map walls it in: each cell beside the player,
// left open alone, is enough; at the world's first cell only the three inside the
// world count.
TEST(SavegameTest, LoadCheckWantsOpenGroundBesideAPlayerWhoHasPlayed) {
  constexpr int32_t kHalf = kSide / 2;
  const Point first_cell{-kHalf + 1, -kHalf + 1};
  struct Case {
    std::string name;
    Point player;
    int32_t turn;
    std::optional<Point> open;  // the one neighbour left open
    bool accepted;
  };
  std::vector<Case> cases = {
      {"trees all around in the second turn", Point::zero(), 1, std::nullopt, false},
      {"trees all around at the start of a game", Point::zero(), 0, std::nullopt, true},
      {"trees on the three cells of the world's first cell", first_cell, 0, std::nullopt, false},
  };
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      cases.push_back({fmt::format("open to {:?} in the second turn", Point{dx, dy}), Point::zero(), 1, Point{dx, dy},
                       true});
      if (dx >= 0 && dy >= 0) {
        cases.push_back({fmt::format("the world's first cell open to {:?}", Point{dx, dy}), first_cell, 0,
                         Point{dx, dy}, true});
      }
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State s = fresh_game();
    if (c.player != s.player.pos) {
      prepare_start_area(s.world, s.rng, c.player, 2);
      s.player.pos = s.view_position = s.pan_from = s.pan_to = c.player;
    }
    s.turn = c.turn;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const Point p = c.player + Point{dx, dy};
        Cell* cell = s.world.cell_mut(p);
        ASSERT_NE(cell, nullptr);
        if (!s.world.within_bounds(p)) {
          // The chunks along the world's low edges reach a row and a column beyond
          // it, and their first cell is open ground, which no one walks onto.
          continue;
        }
        if (s.world.monster_on_pos(p) != nullptr) s.world.remove_monster(p);
        const bool open = (dx == 0 && dy == 0) || Point{dx, dy} == c.open;
        cell->tile = open ? Tile{TileKind::Empty, kEmptyTileColor} : Tile{TileKind::Tree, kTreeColors[0]};
        if (!open) cell->items.clear();
      }
    }
    if (c.player == first_cell) {
      ASSERT_EQ(s.world.cell(first_cell - Point{1, 1})->tile.kind, TileKind::Empty);
    }
    EXPECT_EQ(find_load_fault(s).has_value(), !c.accepted);
    auto d = load(serialize_state(s));
    ASSERT_TRUE(d);
    EXPECT_EQ(find_load_fault(d.value()).has_value(), !c.accepted);
  }
}

// Games that decode but that the game could not run; the check refuses each.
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
  // A fresh monster of the kind on an open cell of the start chunk, away from the player.
  auto place = [&](State& s, MonsterKind kind) -> Monster& {
    Chunk& c = chunk(s, start);
    for (int32_t i = 200; i < 32 * 32; ++i) {
      const Point local{i % 32, i / 32};
      if (c.level.cell(local).tile.kind != TileKind::Empty || c.level.monster_map.contains(LevelPosition{local})) {
        continue;
      }
      c.add_monster(Monster::make(kind, local, s.rng));
      return c.monsters.back();
    }
    return c.monsters.back();
  };
  auto open_cell = [&](State& s) -> Cell& {
    for (Cell& cell : chunk(s, start).level.cells) {
      if (cell.tile.kind == TileKind::Empty && cell.items.empty()) return cell;
    }
    return chunk(s, start).level.cells[0];
  };
  auto victory = [](State& s) -> Monster& {
    return s.world.chunks.at(s.victory_npc->chunk_position).monsters[s.victory_npc->monster_index];
  };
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

      // Items as the item table makes them.
      {"a dose that holds what food does",
       [](State& s) { s.player.inventory.push_back({ItemKind::Dose, Modifier::Attribute{0, 10}, 2}); }},
      {"a strong dose that holds death",
       [&](State& s) { open_cell(s).items.push_back({ItemKind::StrongDose, Modifier::Death{}, 4}); }},
      {"a dose stronger than the table makes",
       [](State& s) { s.player.inventory.push_back({ItemKind::Dose, Modifier::Intoxication{76, 4}, 2}); }},
      {"a cardinal dose with a plain dose's glow",
       [](State& s) { s.player.inventory.push_back({ItemKind::CardinalDose, Modifier::Intoxication{130, 6}, 2}); }},
      {"food that glows", [](State& s) { s.player.inventory.push_back({ItemKind::Food, Modifier::Attribute{0, 10}, 1}); }},
      {"two items on one cell",
       [&](State& s) {
         Cell& cell = open_cell(s);
         cell.items.push_back(kFood);
         cell.items.push_back(kFood);
       }},
      {"an item on a tree",
       [&](State& s) {
         for (Cell& cell : chunk(s, start).level.cells) {
           if (cell.tile.kind == TileKind::Tree) {
             cell.items.push_back(kFood);
             return;
           }
         }
       }},
      {"more carried items than the world ever held",
       [](State& s) { s.player.inventory.assign(16 * 1024 + 5, kFood); }},
      // What a monster's kind fixes for good.
      {"an NPC without its companion bonus", [&](State& s) { place(s, MonsterKind::Npc).companion_bonus.reset(); }},
      {"an NPC in another bonus's colour",
       [&](State& s) {
         Monster& npc = place(s, MonsterKind::Npc);
         npc.color = npc_color(npc.companion_bonus == CompanionBonus::DoubleWillGrowth ? CompanionBonus::HalveExhaustion
                                                                                       : CompanionBonus::DoubleWillGrowth);
       }},
      {"a Hunger with a companion bonus",
       [&](State& s) { place(s, MonsterKind::Hunger).companion_bonus = CompanionBonus::ExtraActionPoint; }},
      {"a Voices that follows the player", [&](State& s) { place(s, MonsterKind::Voices).accompanying_player = true; }},
      {"a monster blocked by the player as an NPC is",
       [&](State& s) { place(s, MonsterKind::Anxiety).blockers = Blocker::WALL | Blocker::MONSTER | Blocker::PLAYER; }},
      {"a monster with blocker bits beyond the three flags",
       [&](State& s) { place(s, MonsterKind::Depression).blockers.bits |= 8; }},
      {"an immobile Hunger", [&](State& s) { place(s, MonsterKind::Hunger).behavior = Behavior::Immobile; }},
      {"a Depression that dies after its attack", [&](State& s) { place(s, MonsterKind::Depression).die_after_attack = true; }},
      {"an invincible Anxiety", [&](State& s) { place(s, MonsterKind::Anxiety).invincible = true; }},
      {"an Anxiety as fast as a Depression",
       [&](State& s) { place(s, MonsterKind::Anxiety).ap = RangedInt::make(0, {0, 2}); }},
      {"an immobile monster with a huge maximum of action points",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Shadows);
         m.behavior = Behavior::Immobile;
         m.ap = RangedInt::make(1'000'000, {0, 1'000'000});
       }},
      {"a Friendly monster with three action points",
       [&](State& s) { place(s, MonsterKind::Npc).ap = RangedInt::make(3, {0, 3}); }},
      {"action points in halves", [&](State& s) { place(s, MonsterKind::Hunger).ap.value = Rational(1, 2); }},
      {"a Victory NPC that moves", [&](State& s) { victory(s).ai_state = AIState::Idle{}; }},
      {"a Victory NPC of another colour", [&](State& s) { victory(s).color = Color{208, 70, 72}; }},
      // A monster's state as the AI reaches it.
      {"a lone attacker checking out a spot",
       [&](State& s) { place(s, MonsterKind::Anxiety).ai_state = AIState::CheckingOut{{3, 3}}; }},
      {"a pack checking out a spot outside the world",
       [&](State& s) { place(s, MonsterKind::Hunger).ai_state = AIState::CheckingOut{{kSide / 2, 0}}; }},
      {"a Hunger that never acts", [&](State& s) { place(s, MonsterKind::Hunger).ai_state = AIState::NoOp{}; }},
      {"an NPC that chases", [&](State& s) { place(s, MonsterKind::Npc).ai_state = AIState::Chasing{}; }},
      {"a living monster on a tree",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Anxiety);
         s.world.cell_mut(m.position)->tile.kind = TileKind::Tree;
       }},
      {"a living monster on the player",
       [&](State& s) {
         s = fresh_game();
         Monster m = Monster::make(MonsterKind::Anxiety, s.player.pos, s.rng);
         chunk(s, start).add_monster(m);
       }},
      {"a stored way that jumps",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Anxiety);
         m.path = {m.position + Point{2, 0}};
       }},
      {"a stored way that starts on the monster",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Anxiety);
         m.path = {m.position};
       }},
      {"a stored way onto a tree",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Anxiety);
         m.path = {m.position + Point{1, 0}};
         s.world.cell_mut(m.position + Point{1, 0})->tile.kind = TileKind::Tree;
       }},
      {"a stored way longer than a search keeps", [&](State& s) { give_way(s, place(s, MonsterKind::Anxiety), 51); }},
      {"a way into a chunk of too few cells",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Anxiety);
         m.path = {m.position + Point{1, 0}};
         s.world.chunks.at(ChunkPosition{s.world.chunk_origin(m.path[0])}).level.cells.resize(10);
       }},
      {"a trail far from the monster",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Anxiety);
         m.trail = m.position + Point{5, 5};
       }},
      {"a trail two cells from the monster",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Depression);
         m.trail = m.position + Point{2, -1};
       }},
      {"a dead monster outside its chunk",
       [&](State& s) {
         Monster dead = Monster::make(MonsterKind::Anxiety, {100, 100}, s.rng);
         dead.dead = true;
         chunk(s, start).monsters.push_back(dead);
       }},
      // The player's values in the ranges the rules give them.
      {"a Will far below its range", [](State& s) { s.player.will = RangedInt::make(-100'000, {-100'000, 6}); }},
      {"a Will near the end of the numbers",
       [](State& s) { s.player.will = RangedInt::make(INT32_MIN + 1, {INT32_MIN, 6}); }},
      {"a Will with a larger maximum", [](State& s) { s.player.will = RangedInt::make(2, {0, 7}); }},
      {"a Will in halves", [](State& s) { s.player.will.value = Rational(5, 2); }},
      {"a panic of a thousand turns", [](State& s) { s.player.panic = RangedInt::make(1000, {0, 1000}); }},
      {"a stun with a negative minimum", [](State& s) { s.player.stun = RangedInt::make(0, {-5, 10}); }},
      {"a mind in thirds", [](State& s) { s.player.mind.value.value = Rational(7, 3); }},
      {"a full anxiety counter", [](State& s) { s.player.anxiety_counter.value = Rational(7); }},
      {"a negative tolerance", [](State& s) { s.player.tolerance = -1; }},
      {"a current High streak above the longest", [](State& s) { s.player.current_high_streak = 3; }},
      {"a player refill of 0", [](State& s) { s.player.base_max_ap = 0; }},
      {"a player refill of 2", [](State& s) { s.player.base_max_ap = 2; }},
      {"three action points for the player", [](State& s) { s.player.ap = 3; }},
      {"companion bonuses of NPCs that are not there",
       [](State& s) { s.player.bonuses.assign(1000, CompanionBonus::DoubleWillGrowth); }},
      // A fresh game, without this one's Victory NPC near the player.
      {"a bonus more than the NPCs within 33 cells",
       [](State& s) {
         s = fresh_game();
         companions_at(s, {{33, 0}, {-4, 9}, {0, -33}}, 4);
       }},
      {"a bonus of an NPC 34 cells away",
       [](State& s) {
         s = fresh_game();
         companions_at(s, {{34, 0}, {-4, 9}, {0, -33}}, 3);
       }},
      {"bonuses of as many NPCs in chunks far away",
       [](State& s) {
         for (int32_t x = 0; x < 32; ++x) add_npc(s, {x, 10 * 32});
         s.player.bonuses.assign(32, CompanionBonus::DoubleWillGrowth);
       }},
      {"the Victory bonus in a game not won",
       [](State& s) {
         s = fresh_game();
         s.player.bonuses.push_back(CompanionBonus::Victory);
       }},
      // Where the player stands.
      {"a player where no chunk exists",
       [](State& s) {
         s = fresh_game();
         s.player.pos = {10'000, 10'000};
         s.view_position = s.pan_to = s.pan_from = s.player.pos;
       }},
      {"a chunk near the player never made",
       [](State& s) {
         s = fresh_game();
         s.world.chunks.erase(ChunkPosition{{-32, 0}});
       }},
      {"a player on a tree",
       [&](State& s) {
         s = fresh_game();
         s.player.pos = {1, 1};
         s.view_position = s.pan_to = s.pan_from = s.player.pos;
         s.world.cell_mut(s.player.pos)->tile.kind = TileKind::Tree;
       }},
      {"a tree of a colour no tree has",
       [&](State& s) {
         for (Cell& cell : chunk(s, start).level.cells) {
           if (cell.tile.kind == TileKind::Tree) cell.tile.color = kEmptyTileColor;
         }
       }},
      {"open ground of a colour no tile has",
       [&](State& s) { chunk(s, start).level.cells[0].tile.color = Color{0, 0, 255}; }},
      {"a tree in a chunk's first cell", [&](State& s) { chunk(s, {{32, 32}}).level.cells[0].tile.kind = TileKind::Tree; }},
      {"a world seed that is not the game's", [](State& s) { s.world.seed ^= 1; }},
      // How a game ends.
      {"a dead player whose game is not over",
       [](State& s) {
         s = fresh_game();
         s.player.dead = true;
       }},
      {"an exhausted player whose game is not over",
       [](State& s) {
         s = fresh_game();
         s.player.mind = Mind::withdrawal(RangedInt::make(0, Mind::kWithdrawalRange));
       }},
      {"a game over with a living player",
       [](State& s) {
         s = fresh_game();
         s.game_over = true;
       }},
      {"a lost game whose player lives", [](State& s) { s.player.dead = false; }},
      {"a won game without the Victory bonus",
       [](State& s) {
         s = fresh_game();
         s.outcome = Outcome::Won;
         s.game_over = s.reveal_map = true;
       }},
      {"a won game that is not over",
       [](State& s) {
         s = fresh_game();
         s.outcome = Outcome::Won;
         s.player.bonuses.push_back(CompanionBonus::Victory);
       }},
      {"a fade in a game that is not over",
       [](State& s) {
         const std::optional<ScreenFade> fade = s.screen_fade;
         s = fresh_game();
         s.screen_fade = fade;
       }},
      {"a fade of another cause's colour", [](State& s) { s.screen_fade->color = Color{0, 0, 0}; }},
      {"a fade-out of an hour",
       [](State& s) { s.screen_fade->fade_out = s.screen_fade->timer.total = Duration::from_secs(3600); }},
      {"a fade past its fade-out with the map hidden", [](State& s) {
         s.screen_fade->phase = FadePhase::Wait;
         s.screen_fade->timer = Timer::make(Duration::from_millis(200));
       }},
      {"the map revealed during the fade-out", [](State& s) { s.reveal_map = true; }},
      {"a perpetrator two cells away", [](State& s) { s.player.perpetrator->position.x += 1; }},
      {"a perpetrator that is an NPC",
       [](State& s) { s.player.perpetrator = Monster::make(MonsterKind::Npc, s.player.pos + Point{1, 0}, s.rng); }},
      {"a perpetrator's way longer than a search keeps", [](State& s) { give_way(s, *s.player.perpetrator, 51); }},
      {"a perpetrator in a game not over",
       [](State& s) {
         const std::optional<Monster> perpetrator = s.player.perpetrator;
         s = fresh_game();
         s.player.perpetrator = perpetrator;
       }},
      {"a replay", [](State& s) { s.replay = true; }},
      {"a paused game", [](State& s) { s.paused = true; }},
      {"a game marked as cheating", [](State& s) { s.cheating = true; }},
      // The window stack as the windows build it.
      {"a hundred thousand help windows",
       [](State& s) { s.windows.stack.insert(s.windows.stack.end(), 100'000, Window::help()); }},
      {"the game window twice", [](State& s) { s.windows.stack = {Window::game(), Window::game()}; }},
      {"a stack without the game at its bottom", [](State& s) { s.windows.stack = {Window::main_menu()}; }},
      {"help over a message",
       [](State& s) { s.windows.stack = {Window::game(), Window::main_menu(), Window::message("Error: could not load the game."), Window::help()}; }},
      {"a message of the file's own", [](State& s) { s.windows.stack.back() = Window::message("hello"); }},
      {"an end screen in a game not over",
       [](State& s) {
         s = fresh_game();
         s.windows.push(Window::endgame());
       }},
      {"two end screens pushed by the fade",
       [](State& s) {
         s.screen_fade.reset();
         s.reveal_map = true;
         s.windows.stack = {Window::game(), Window::help(), Window::endgame(), Window::help(), Window::endgame()};
       }},
      // The camera.
      {"a finished pan away from its end", [](State& s) { s.pan_timer = Timer{}; }},
      {"a pan shifted beyond its span", [](State& s) { s.pan_offset_px = {1'000'000, 0}; }},
      {"a pan of an hour", [](State& s) { s.pan_timer = Timer::make(Duration::from_secs(3600)); }},
      // The Victory NPC.
      {"a Victory NPC named while the player is High",
       [](State& s) { s.player.mind = Mind::high(RangedInt::make(40, Mind::kHighRange)); }},
      {"a Victory NPC that is gone",
       [&](State& s) {
         const Point pos = victory(s).position;
         s.world.remove_monster(pos);
       }},
      {"a second Victory NPC",
       [&](State& s) {
         Monster& m = place(s, MonsterKind::Npc);
         m = victory_npc_at(m.position);
       }},
      {"a Victory NPC that nothing names", [](State& s) { s.victory_npc.reset(); }},
      // The queues as the frame's input fills them, for a game in play; a load cuts
      // them to that before the check (ALoadCutsTheQueuesAsPlayCutsThem).
      {"a key past a frame's worth", [](State& s) { s.keys.queue.assign(65, Key::plain(KeyCode::Z)); }},
      {"a command past the bound", [](State& s) { s.commands.assign(66, Command::UseStrongDose); }},
      {"a million commands", [](State& s) { s.commands.assign(1'000'000, Command::UseStrongDose); }},
  };
  for (const Case& c : cases) {
    State s = busy_game();
    c.damage(s);
    ASSERT_NE(serialize_state(s).size(), 0u);
    // Through the file, as a load meets it.
    auto d = load(serialize_state(s));
    ASSERT_TRUE(d) << c.name;
    EXPECT_NE(find_load_fault(d.value()), std::nullopt) << c.name;
  }
}

// Saves of an earlier build, whose frames took in every key and whose typed
// commands waited without end: the load keeps the ones in front, as many as play
// keeps, and the game loads.
TEST(SavegameTest, ALoadCutsTheQueuesAsPlayCutsThem) {
  struct Case {
    std::string name;
    size_t keys, commands;
    size_t kept_keys, kept_commands;
  };
  const Case cases[] = {
      {"a frame's worth of keys and a full command queue", 64, 65, 64, 65},
      {"a key past a frame's worth", 65, 0, 64, 0},
      {"a command past the bound", 0, 66, 0, 65},
      {"68 commands", 3, 68, 3, 65},
      {"a million of each", 1'000'000, 1'000'000, 64, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State s = fresh_game();
    for (size_t i = 0; i < c.keys; ++i) s.keys.queue.push_back(Key::plain(static_cast<KeyCode>(i % kKeyCodeCount)));
    for (size_t i = 0; i < c.commands; ++i) s.commands.push_back(static_cast<Command>(i % kCommandCount));
    auto loaded = decode_saved_game(serialize_state(s));
    ASSERT_TRUE(std::holds_alternative<State>(loaded)) << std::get<std::string>(loaded);
    const State& back = std::get<State>(loaded);
    EXPECT_TRUE(std::equal(back.keys.queue.begin(), back.keys.queue.end(), s.keys.queue.begin(),
                           s.keys.queue.begin() + static_cast<std::ptrdiff_t>(c.kept_keys)));
    EXPECT_EQ(back.keys.queue.size(), c.kept_keys);
    EXPECT_TRUE(std::equal(back.commands.begin(), back.commands.end(), s.commands.begin(),
                           s.commands.begin() + static_cast<std::ptrdiff_t>(c.kept_commands)));
    EXPECT_EQ(back.commands.size(), c.kept_commands);
  }
}

// A game at each bound that the check holds a count or a counter to plays on
// through whole frames (steps, a dose, its High) and saves; the save loads back.
// Play stops every count where the check does.
TEST(SavegameTest, GamesAtTheCheckBoundsPlayOnAndLoadBack) {
  struct Case {
    std::string name;
    std::function<void(State&)> prepare;
    std::function<void(const State&)> expect;
  };
  // High, with a tolerance that keeps the dose from an overdose.
  const auto high_streaks = [](int32_t current, int32_t longest) {
    return [=](State& s) {
      s.player.mind = Mind::high(RangedInt::make(20, Mind::kHighRange));
      s.player.tolerance = 100;
      s.player.current_high_streak = current;
      s.player.longest_high_streak = longest;
    };
  };
  const auto streaks_at_the_largest = [](const State& s) {
    EXPECT_EQ(s.player.current_high_streak, kLargestCount);
    EXPECT_EQ(s.player.longest_high_streak, kLargestCount);
  };
  const Case cases[] = {
      {"the last turn", [](State& s) { s.turn = kLargestCount; },
       [](const State& s) { EXPECT_EQ(s.turn, kLargestCount); }},
      {"the turn before the last", [](State& s) { s.turn = kLargestCount - 1; },
       [](const State& s) { EXPECT_EQ(s.turn, kLargestCount); }},
      {"the largest tolerance", [](State& s) { s.player.tolerance = kLargestCount; },
       [](const State& s) {
         EXPECT_EQ(s.player.tolerance, kLargestCount);
         // As weak as a dose gets.
         EXPECT_EQ(s.player.mind.kind, Mind::Kind::High);
         EXPECT_LE(s.player.mind.value.value, Rational(15));
       }},
      {"a tolerance one dose below the largest", [](State& s) { s.player.tolerance = kLargestCount - 1; },
       [](const State& s) { EXPECT_EQ(s.player.tolerance, kLargestCount); }},
      {"the longest High streaks", high_streaks(kLargestCount, kLargestCount), streaks_at_the_largest},
      {"High streaks one step below the longest", high_streaks(kLargestCount - 1, kLargestCount - 1),
       streaks_at_the_largest},
      {"a current High streak that reaches the longest", high_streaks(kLargestCount - 1, kLargestCount),
       streaks_at_the_largest},
      {"full Will", [](State& s) { s.player.will = s.player.will.add(6); },
       [](const State& s) { EXPECT_TRUE(s.player.will.is_max()); }},
      {"the longest panic", [](State& s) { s.player.panic = s.player.panic.add(10); }, [](const State&) {}},
      {"the longest stun", [](State& s) { s.player.stun = s.player.stun.add(10); }, [](const State&) {}},
  };
  Metrics metrics;
  Display display{{47, 30}, {15, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State s = fresh_game();
    // Open ground around the player, and a dose to take.
    for (int32_t y = -3; y <= 3; ++y) {
      for (int32_t x = -3; x <= 3; ++x) s.world.cell_mut(s.player.pos + Point{x, y})->tile.kind = TileKind::Empty;
    }
    s.player.inventory.push_back(kStartDoseItem);
    c.prepare(s);
    ASSERT_EQ(find_load_fault(s), std::nullopt);
    const int32_t turn_before = s.turn;
    Settings settings;
    for (const KeyCode code : {KeyCode::L, KeyCode::H, KeyCode::D2, KeyCode::L, KeyCode::H, KeyCode::L}) {
      const Key key = Key::plain(code);
      // The key's frame, then time for the dose's blast to end.
      for (int frame = 0; frame < 6; ++frame) {
        const std::span<const Key> keys = frame == 0 ? std::span<const Key>(&key, 1) : std::span<const Key>();
        ASSERT_EQ(update(s, Duration::from_millis(100), {47, 30}, 60, keys, {}, settings, metrics, display).kind(),
                  RunningState::Kind::Running);
      }
    }
    ASSERT_FALSE(s.game_over);
    // The turns went on, unless their count had already stopped.
    if (turn_before < kLargestCount) {
      EXPECT_GT(s.turn, turn_before);
    }
    EXPECT_TRUE(s.player.inventory.empty() || s.player.stun.to_int() > 0) << "the dose was taken";
    c.expect(s);
    ASSERT_EQ(find_load_fault(s), std::nullopt);
    auto bytes = encode_saved_game(s);
    ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(bytes)) << std::get<std::string>(bytes);
    auto loaded = decode_saved_game(std::get<std::vector<uint8_t>>(bytes));
    ASSERT_TRUE(std::holds_alternative<State>(loaded)) << std::get<std::string>(loaded);
    const State& back = std::get<State>(loaded);
    c.expect(back);
  }
}

// The camera as far from the player as the check allows, and the player stepping
// away from it or standing: play leaves no frame whose game the check refuses. A
// camera one cell farther than that jumps to the player; one at the bound pans.
TEST(SavegameTest, ACameraAtTheFarthestViewFollowsThePlayerAway) {
  struct Case {
    std::string name;
    bool view, from, to;  // which lie 1,000,000 cells east of the player
    bool step;
    bool jumps;
  };
  const Case cases[] = {
      {"the view, the pan over", true, true, true, true, true},
      {"the start of a running pan", true, true, false, true, true},
      {"the end of a running pan", false, false, true, true, true},
      {"only the start of a running pan", false, true, false, true, true},
      {"the view, the pan over, the player standing", true, true, true, false, false},
      {"the start of a running pan, the player standing", true, true, false, false, false},
  };
  Metrics metrics;
  Display display{{47, 30}, {15, 15}};
  Settings settings;
  // One case a call, so that each case's first failure is seen.
  const auto play = [&](const Case& c) {
    State s = fresh_game();
    for (int32_t y = -3; y <= 3; ++y) {
      for (int32_t x = -3; x <= 3; ++x) s.world.cell_mut(s.player.pos + Point{x, y})->tile.kind = TileKind::Empty;
    }
    const Point start = s.player.pos;
    const Point far_east = start + Point{1'000'000, 0};
    if (c.view) s.view_position = far_east;
    if (c.from) s.pan_from = far_east;
    if (c.to) s.pan_to = far_east;
    // The Victory NPC's pan, long enough to be running still when the player steps.
    if (!(c.view && c.to)) s.pan_timer = Timer::make(Duration::from_secs(2));
    ASSERT_EQ(find_load_fault(s), std::nullopt);
    const Key west = Key::plain(KeyCode::H);
    const std::span<const Key> keys = c.step ? std::span<const Key>(&west, 1) : std::span<const Key>();
    for (int frame = 0; frame < (c.step ? 6 : 1) && s.player.pos == start; ++frame) {
      ASSERT_EQ(update(s, Duration::from_millis(16), {47, 30}, 60, keys, {}, settings, metrics, display).kind(),
                RunningState::Kind::Running);
      ASSERT_EQ(find_load_fault(s), std::nullopt) << "frame " << frame;
    }
    ASSERT_EQ(s.player.pos != start, c.step) << "the player stepped";
    auto bytes = encode_saved_game(s);
    ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(bytes)) << std::get<std::string>(bytes);
    auto loaded = decode_saved_game(std::get<std::vector<uint8_t>>(bytes));
    ASSERT_TRUE(std::holds_alternative<State>(loaded)) << std::get<std::string>(loaded);
    const State& back = std::get<State>(loaded);
    if (c.jumps) {
      EXPECT_EQ(back.view_position, back.player.pos) << "the camera jumped to the player";
      EXPECT_EQ(back.pan_from, back.player.pos);
    } else {
      // Still looking from afar, and panning over to the player.
      EXPECT_EQ(back.view_position, far_east);
      EXPECT_EQ(back.pan_from, far_east);
      EXPECT_EQ(back.pan_to, start);
      EXPECT_FALSE(back.pan_timer.finished());
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(c);
  }
}

// The walks over the living monsters use a list that the file does not hold: a
// load makes it from the chunk's map, and the check holds it to the map.
TEST(SavegameTest, TheListOfLivingMonstersIsMadeAgainOnLoading) {
  State s = busy_game();
  size_t lists = 0;
  for (auto& [pos, chunk] : s.world.chunks) {
    if (chunk.level.living.size() < 2) continue;
    ++lists;
    std::swap(chunk.level.living.front(), chunk.level.living.back());
  }
  ASSERT_GT(lists, 0u);
  EXPECT_NE(find_load_fault(s), std::nullopt);
  auto d = load(serialize_state(s));
  ASSERT_TRUE(d);
  EXPECT_EQ(find_load_fault(d.value()), std::nullopt);
  for (const auto& [pos, chunk] : d.value().world.chunks) {
    std::vector<uint64_t> mapped;
    for (const auto& [local, index] : chunk.level.monster_map) mapped.push_back(index);
    std::sort(mapped.begin(), mapped.end());
    EXPECT_EQ(chunk.level.living, mapped);
  }
}

}  // namespace
}  // namespace tarnwick::savegame
