// Every byte of a small real save flipped in turn: each such file is refused on
// loading or plays on. A flip that stops the program names its byte on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "engine/text_layout.h"
#include "game_window.h"
#include "new_game.h"
#include "savegame/savegame.h"
#include "temp_folder.h"
#include "update.h"

namespace tarnwick::savegame {
namespace {

constexpr Point kDisplaySize{kMapSize + kPanelWidth, kMapSize};
constexpr int kFramesPerFlip = 15;

// A few frames of moves, waiting and the items, as a player takes them.
constexpr std::array<KeyCode, kFramesPerFlip> kKeys = {
    KeyCode::L, KeyCode::K, KeyCode::D1, KeyCode::H, KeyCode::J, KeyCode::U, KeyCode::D2, KeyCode::B,
    KeyCode::N, KeyCode::Y, KeyCode::L,  KeyCode::L, KeyCode::D4, KeyCode::K, KeyCode::H};

volatile std::sig_atomic_t g_flipped = -1;

extern "C" void name_the_flip(int signal) {
  std::array<char, 64> text{};
  const int n = std::snprintf(text.data(), text.size(), "\nthe flip of byte %d stopped the game\n",
                              static_cast<int>(g_flipped));
  if (n > 0) (void)!::write(2, text.data(), static_cast<size_t>(n));
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A game some turns in, with monsters of every kind acting around the player, an
// NPC as its companion, and food and a dose carried (Will 4 keeps the dose from
// glowing). It is played in the corner of the world, where the player's
// surroundings need one chunk only, and a Voices' stun holds the player there
// for its turns: a save of some 20 KB.
State mid_game() {
  State s = new_game_with_seed(20261226, {kWorldSide, kWorldSide}, kMapSize, kPanelWidth, kDisplaySize, false,
                               ReplayLog(), false);
  const Point corner{-kWorldSide / 2 + 1, -kWorldSide / 2 + 1};
  s.world.chunks.clear();
  s.world.ensure_chunk(corner);
  s.player.pos = s.view_position = s.pan_from = s.pan_to = corner;
  s.player.will = s.player.will.add(2);
  s.player.stun = s.player.stun.add(4);
  s.player.inventory = {{ItemKind::Food, Modifier::Attribute{0, 10}, 0},
                        {ItemKind::Dose, Modifier::Intoxication{70, 4}, 2}};
  const std::array<std::pair<MonsterKind, Point>, 6> placed = {{{MonsterKind::Anxiety, {4, 3}},
                                                                {MonsterKind::Hunger, {6, 2}},
                                                                {MonsterKind::Hunger, {9, 5}},
                                                                {MonsterKind::Voices, {1, 1}},
                                                                {MonsterKind::Npc, {2, 0}},
                                                                {MonsterKind::Depression, {12, 14}}}};
  Chunk& chunk = *s.world.chunk_mut(corner);
  for (Point local : {Point{1, 1}, Point{2, 1}, Point{1, 2}, Point{2, 2}}) {
    chunk.level.cell_mut(local).tile = Tile{};  // a blast went over the corner
  }
  for (const auto& [kind, offset] : placed) {
    const Point pos = corner + offset;
    const Point local = pos - chunk.position.position;
    chunk.level.cell_mut(local).tile.kind = TileKind::Empty;
    if (chunk.level.monster_map.contains(LevelPosition{local})) continue;
    chunk.add_monster(Monster::make(kind, pos, s.rng));
    if (kind == MonsterKind::Npc) chunk.monsters.back().accompanying_player = true;
  }
  Metrics metrics;
  for (size_t frame = 0; frame < 40 && s.turn < 4; ++frame) {
    s.keys.queue.push_back(Key::plain(frame % 2 == 0 ? KeyCode::N : KeyCode::L));
    process_game(s, metrics, Duration::from_millis(16));
    s.keys.queue.clear();
  }
  return s;
}

class ByteFlipTest : public test_support::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);  // where a load or a save of a flipped game goes
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    TempFolderTest::TearDown();
  }
  std::filesystem::path old_cwd_;
};

TEST_F(ByteFlipTest, EveryFlippedByteOfAMidGameSaveIsRefusedOrPlaysOn) {
  const State game = mid_game();
  ASSERT_EQ(find_load_fault(game), std::nullopt);
  ASSERT_EQ(game.world.chunks.size(), 1u);
  ASSERT_EQ(game.turn, 4);
  ASSERT_EQ(game.player.inventory.size(), 2u);
  int living = 0;
  int companions = 0;
  for (const Monster& m : game.world.chunks.begin()->second.monsters) {
    living += !m.dead;
    companions += !m.dead && m.accompanying_player;
  }
  ASSERT_GE(living, 5);
  ASSERT_EQ(companions, 1);
  const std::vector<uint8_t> bytes = serialize_state(game);

  Settings settings;
  Metrics metrics;
  Display display(kDisplaySize, {15, 15});
  const auto previous = std::signal(SIGABRT, name_the_flip);
  int played = 0;
  std::vector<uint8_t> flipped = bytes;
  for (size_t i = 0; i < bytes.size(); ++i) {
    flipped[i] ^= 0xFF;
    ByteReader reader(flipped);
    Decoded<State> loaded = read_state_le(reader);
    flipped[i] ^= 0xFF;
    if (!loaded || find_load_fault(loaded.value())) continue;
    g_flipped = static_cast<std::sig_atomic_t>(i);
    State& s = loaded.value();
    for (KeyCode key : kKeys) {
      const std::array<Key, 1> keys = {Key::plain(key)};
      RunningState result =
          update(s, Duration::from_millis(16), kDisplaySize, 60, keys, Mouse{}, settings, metrics, display);
      if (!result.is(RunningState::Kind::Running)) break;
    }
    ++played;
  }
  std::signal(SIGABRT, previous);
  RecordProperty("bytes", static_cast<int>(bytes.size()));
  RecordProperty("played", played);
  // Most flips are refused; those that are not (a seed, a mouse flag, a clock,
  // an explored cell) play like the game itself.
  EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace tarnwick::savegame
