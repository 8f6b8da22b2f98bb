// A bot plays a generated game through the game window's frames, monsters and all.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/text_layout.h"
#include "game_window.h"
#include "simulation_area.h"
#include "state_check.h"
#include "support/step_keys.h"
#include "turn_fixture.h"

namespace tarnwick {
namespace {

TEST(MonsterBot, ThousandsOfTurnsOfRandomKeysAmongActingMonsters) {
  State s = new_game_with_seed(20261221, {testing::kWorldSide, testing::kWorldSide}, 30, 17, {47, 30}, false,
                               ReplayLog(), true);
  Metrics metrics;
  Isaac32 bot(11);
  constexpr std::array<KeyCode, 13> kKeys = {KeyCode::K,  KeyCode::J,  KeyCode::H, KeyCode::L,  KeyCode::Y,
                                             KeyCode::U,  KeyCode::B,  KeyCode::N, KeyCode::D1, KeyCode::D2,
                                             KeyCode::D3, KeyCode::D4, KeyCode::D5};
  int frames = 0;
  while (s.turn < 2000 && frames < 100000 && s.outcome != Outcome::Won) {
    s.keys.queue.push_back(Key::plain(kKeys[bot.range_u64(0, kKeys.size() - 1)]));
    process_game(s, metrics, Duration::from_millis(16));
    s.keys.queue.clear();
    ++frames;
  }
  EXPECT_TRUE(s.turn >= 2000 || s.outcome == Outcome::Won) << s.turn;
  EXPECT_TRUE(s.player.alive());
}

// The key of the open step that brings the player nearest to a cell; a monster
// there is bumped.
KeyCode step_key(const State& s, Point to) {
  const Point p = s.player.pos;
  KeyCode best = KeyCode::NumPad5;
  int64_t best_distance = INT64_MAX;
  for (const auto& [offset, key] : test_support::kStepKeys) {
    const Point q = p + offset;
    if (!s.world.walkable(q, Blocker::WALL, p)) continue;
    const int64_t d = std::max(std::abs(int64_t{to.x} - q.x), std::abs(int64_t{to.y} - q.y));
    if (d < best_distance) {
      best = key;
      best_distance = d;
    }
  }
  return best;
}

// The next cell of a shortest way over open ground to a far goal, searched
// breadth first in a box around both ends; none when there is no way in it.
std::optional<Point> next_on_way(const State& s, Point to) {
  const Point from = s.player.pos;
  constexpr int32_t kMargin = 40;
  const Point low{std::min(from.x, to.x) - kMargin, std::min(from.y, to.y) - kMargin};
  const Point high{std::max(from.x, to.x) + kMargin, std::max(from.y, to.y) + kMargin};
  const int64_t width = high.x - low.x + 1;
  const auto index = [&](Point q) { return (q.y - low.y) * width + (q.x - low.x); };
  std::vector<int64_t> came(static_cast<size_t>(width * (high.y - low.y + 1)), -1);
  std::vector<Point> queue = {to};
  came[index(to)] = index(to);
  for (size_t i = 0; i < queue.size(); ++i) {
    const Point q = queue[i];
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const Point n{q.x + dx, q.y + dy};
        if (n.x < low.x || n.y < low.y || n.x > high.x || n.y > high.y || came[index(n)] >= 0) continue;
        if (n == from) return q;
        if (!s.world.walkable(n, Blocker::WALL, from)) continue;
        came[index(n)] = index(q);
        queue.push_back(n);
      }
    }
  }
  return std::nullopt;
}

// Where a player after the game's goals walks: to the Victory NPC, else into the
// nearest Anxiety (Will grows), else to an NPC that is not yet a companion.
std::optional<Point> goal(const State& s) {
  if (s.victory_npc && s.player.mind.kind != Mind::Kind::High) {
    const Chunk& chunk = s.world.chunks.at(s.victory_npc->chunk_position);
    return chunk.monsters[s.victory_npc->monster_index].position;
  }
  std::optional<Point> best;
  int64_t best_distance = 0;
  const Point p = s.player.pos;
  for_each_living_monster(s.world, simulation_area(p, s.map_size), [&](const Monster& m) {
    const bool wanted = m.kind == MonsterKind::Anxiety || (m.kind == MonsterKind::Npc && !m.accompanying_player);
    const int64_t d = std::max(std::abs(int64_t{m.position.x} - p.x), std::abs(int64_t{m.position.y} - p.y));
    if (wanted && (!best || d < best_distance)) {
      best = m.position;
      best_distance = d;
    }
  });
  return best;
}

// Games played after their goals, whole frames of the game window: Will grows on
// Anxieties, NPCs become companions, doses make the player High and blasts clear
// the map, the Victory NPC comes and the game is won. After every turn the game is
// one that the whole-game check accepts.
TEST(MonsterBot, EveryTurnOfGamesPlayedToWinPassesTheCheck) {
  Metrics metrics;
  struct Seen {
    int turns = 0;
    int high = 0;
    int companions = 0;
    int blasts = 0;
    int victory_npcs = 0;
    int wins = 0;
    int losses = 0;
  } seen;
  for (const uint32_t seed : {3u, 1234u, 20261221u, 4'000'000'007u}) {
    for (const bool invincible : {true, false}) {
      State s = new_game_with_seed(seed, {testing::kWorldSide, testing::kWorldSide}, 30, 17, {47, 30}, false,
                                   ReplayLog(), invincible);
      // One Anxiety short of full Will, which a random walk rarely gets to: the
      // Victory NPC comes with the first bump.
      s.player.will = s.player.will.add(3);
      s.player.anxiety_counter = s.player.anxiety_counter.add(6);
      Isaac32 bot(seed);
      for (int frame = 0; frame < 60'000 && s.turn < 3'000 && !s.game_over; ++frame) {
        const uint64_t roll = bot.range_u64(0, 99);
        const std::optional<Point> target = goal(s);
        KeyCode key = KeyCode::NumPad5;
        if (roll < 3) {
          key = roll == 0 ? KeyCode::D2 : KeyCode::D1;  // a dose now and then, food more often
        } else if (target && (roll < 85 || s.victory_npc)) {
          const std::optional<Point> next = s.victory_npc ? next_on_way(s, *target) : std::nullopt;
          key = step_key(s, next.value_or(*target));
        } else {
          key = std::array{KeyCode::K, KeyCode::J, KeyCode::H, KeyCode::L,
                           KeyCode::Y, KeyCode::U, KeyCode::B, KeyCode::N}[bot.range_u64(0, 7)];
        }
        s.keys.queue.push_back(Key::plain(key));
        const int32_t turn = s.turn;
        process_game(s, metrics, Duration::from_millis(16));
        s.keys.queue.clear();
        seen.high += s.player.mind.kind == Mind::Kind::High;
        seen.companions += !s.player.bonuses.empty();
        seen.blasts += s.explosion != nullptr;
        seen.victory_npcs += s.victory_npc.has_value();
        if (s.turn == turn && !s.game_over) continue;
        ++seen.turns;
        const std::optional<std::string> fault = find_state_fault(s);
        ASSERT_EQ(fault, std::nullopt) << "seed " << seed << ", frame " << frame << ", turn " << s.turn;
      }
      seen.wins += s.outcome == Outcome::Won;
      seen.losses += s.game_over && s.outcome != Outcome::Won;
    }
  }
  RecordProperty("turns", seen.turns);
  RecordProperty("wins", seen.wins);
  RecordProperty("losses", seen.losses);
  EXPECT_GT(seen.high, 0);
  EXPECT_GT(seen.companions, 0);
  EXPECT_GT(seen.blasts, 0);
  EXPECT_GT(seen.victory_npcs, 0);
  EXPECT_GT(seen.wins, 0);
  EXPECT_GT(seen.losses, 0);
}

}  // namespace
}  // namespace tarnwick
