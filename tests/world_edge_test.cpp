// Games at the edge of the world, more than 500 million cells from the start:
// turns keep ending there, and a game saved there loads back and plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/text_layout.h"
#include "new_game.h"
#include "savegame/savegame.h"
#include "state_check.h"
#include "support/step_keys.h"
#include "temp_folder.h"
#include "update.h"

namespace tarnwick {
namespace {

constexpr int32_t kHalf = kWorldSide / 2;
constexpr Point kDisplaySize{kMapSize + kPanelWidth, kMapSize};

struct Edge {
  std::string name;
  Point outward;  // the step that leads out of the world
};

const Edge kEdges[] = {
    {"east", {1, 0}},
    {"west", {-1, 0}},
    {"north", {0, -1}},
    {"south", {0, 1}},
};

class WorldEdgeTest : public test_support::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    TempFolderTest::TearDown();
  }

  // A new game whose start lies on open ground two or three cells from the edge.
  // The chunks along the low edges reach a row or column beyond the world, and
  // one of them gets a monster there, as generation can put one.
  static State edge_game(const Edge& edge) {
    State s = new_game_with_seed(20261226, {kWorldSide, kWorldSide}, kMapSize, kPanelWidth, kDisplaySize, false,
                                 ReplayLog(), true);
    s.world.chunks.clear();
    const Point rim{edge.outward.x * (kHalf - 2), edge.outward.y * (kHalf - 2)};
    s.world.ensure_chunk(rim);
    Point start = rim;
    for (int32_t k = 0; k < 32; ++k) {
      start = rim - Point{edge.outward.x * k, edge.outward.y * k};
      const Cell* cell = s.world.cell(start);
      if (cell != nullptr && cell->tile.kind == TileKind::Empty) break;
    }
    prepare_start_area(s.world, s.rng, start, 2);
    s.player.pos = s.view_position = s.pan_from = s.pan_to = start;
    if (edge.outward.x < 0 || edge.outward.y < 0) {
      for (int32_t along = 3; along < 20; ++along) {
        const Point beyond = edge.outward.x < 0 ? Point{-kHalf, start.y + along} : Point{start.x + along, -kHalf};
        Chunk& chunk = *s.world.chunk_mut(beyond);
        if (s.world.cell(beyond)->tile.kind != TileKind::Empty ||
            chunk.level.monster_map.contains(LevelPosition{beyond - chunk.position.position})) {
          continue;
        }
        chunk.add_monster(Monster::make(MonsterKind::Anxiety, beyond, s.rng));
        break;
      }
    }
    return s;
  }

  RunningState frame(State& s, std::vector<Key> keys) {
    return update(s, Duration::from_millis(16), kDisplaySize, 60, keys, Mouse{}, settings_, metrics_, display_);
  }

  // Frames of steps, most of them out towards the edge, until `turns` more turns
  // have ended; the game passes the check after every one.
  void play(State& s, const Edge& edge, int32_t turns) {
    const int32_t goal = s.turn + turns;
    for (int i = 0; i < turns * 20 && s.turn < goal; ++i) {
      const bool out = bot_.range_u64(0, 1) == 0;
      const KeyCode key = out ? test_support::step_key(edge.outward)
                              : test_support::kStepKeys[bot_.range_u64(0, test_support::kStepKeys.size() - 1)].second;
      const int32_t before = s.turn;
      ASSERT_TRUE(frame(s, {Key::plain(key)}).is(RunningState::Kind::Running)) << edge.name;
      if (s.turn != before) {
        ASSERT_EQ(find_state_fault(s), std::nullopt) << edge.name << ", turn " << s.turn;
      }
    }
    ASSERT_EQ(s.turn, goal) << edge.name << ": the turns stopped ending at " << fmt::format("{:?}", s.player.pos);
  }

  Isaac32 bot_{7};
  Settings settings_;
  Metrics metrics_;
  Display display_{kDisplaySize, {15, 15}};
  std::filesystem::path old_cwd_;
};

TEST_F(WorldEdgeTest, AGameAtEachEdgePlaysSavesLoadsAndPlaysOn) {
  for (const Edge& edge : kEdges) {
    State s = edge_game(edge);
    ASSERT_EQ(find_state_fault(s), std::nullopt) << edge.name;
    play(s, edge, 150);
    EXPECT_LE(std::abs(edge.outward.x * s.player.pos.x + edge.outward.y * s.player.pos.y), kHalf - 1) << edge.name;
    EXPECT_GE(std::abs(edge.outward.x * s.player.pos.x + edge.outward.y * s.player.pos.y), kHalf - 40)
        << edge.name << ": the player left the edge";
    for (const auto& [key, chunk] : s.world.chunks) {
      EXPECT_TRUE(s.world.holds_world_cells(key.position))
          << edge.name << ": a chunk beyond the world at " << fmt::format("{:?}", key.position);
    }

    // Save and Quit from the main menu, then Load game from another game's menu.
    ASSERT_TRUE(frame(s, {Key::plain(KeyCode::Esc)}).is(RunningState::Kind::Running));
    ASSERT_TRUE(frame(s, {Key::plain(KeyCode::S)}).is(RunningState::Kind::Stopped)) << edge.name;
    const std::string saved = contents("SAVEDGAME.sav");
    ASSERT_FALSE(saved.empty()) << edge.name;
    State next =
        new_game_with_seed(1, {kWorldSide, kWorldSide}, kMapSize, kPanelWidth, kDisplaySize, false, ReplayLog(), true);
    ASSERT_TRUE(frame(next, {Key::plain(KeyCode::Esc)}).is(RunningState::Kind::Running));
    ASSERT_TRUE(frame(next, {Key::plain(KeyCode::L)}).is(RunningState::Kind::Running));
    ASSERT_FALSE(std::filesystem::exists("SAVEDGAME.sav")) << edge.name << ": the save was refused";
    EXPECT_EQ(next.player, s.player) << edge.name;
    EXPECT_EQ(next.world, s.world) << edge.name;
    EXPECT_EQ(next.turn, s.turn) << edge.name;
    ASSERT_TRUE(next.windows.top().is(Window::Kind::Game)) << edge.name;
    play(next, edge, 100);
  }
}

}  // namespace
}  // namespace tarnwick
