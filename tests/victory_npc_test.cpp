/*
 * Pins down where generate_victory_npc puts the Victory NPC, and what it changes in the game when
 * no spot can be reached. The tests predict the result by replaying the random draws on a copy of
 * the state's generator, so the copy has to be taken before the generation runs. The replay takes
 * its draws from draw_spot and their ranges from try_ranges, and the outcome is compared with the
 * state, the world's cells and the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "line.h"
#include "log_capture.h"
#include "pathfinding.h"
#include "turn_fixture.h"
#include "victory_npc.h"

namespace tarnwick {
namespace {

using test_support::LogCapture;

// The spot of one try, drawn as the generation draws it: the distance, then the angle.
Point draw_spot(Isaac32& rng, Point p, InclusiveRange range) {
  // Two separate statements fix the order of the draws. Inside one expression the order could
  // differ, and the replay would part from the generation at the first try.
  const int32_t d = rng.range_i32(range.low, range.high);
  const float a = rng.range_f32(0.0f, 2.0f * std::numbers::pi_v<float>);
  // The casts are part of the expected value: sine and cosine are taken in double, narrowed to
  // float, multiplied, then cut toward zero. With d = 100 and a = 0 the spot is {p.x + 100, p.y};
  // an offset of -70.7 becomes -70.
  return {p.x + static_cast<int32_t>(static_cast<float>(std::cos(double{a})) * static_cast<float>(d)),
          p.y + static_cast<int32_t>(static_cast<float>(std::sin(double{a})) * static_cast<float>(d))};
}

// The ranges of the tries in order: 250 at the first, 21 at each reduced one.
std::vector<InclusiveRange> try_ranges() {
  std::vector<InclusiveRange> ranges(250, InclusiveRange{80, 120});
  for (InclusiveRange r : {InclusiveRange{60, 100}, InclusiveRange{40, 80}, InclusiveRange{20, 60}}) {
    ranges.insert(ranges.end(), 21, r);
  }
  return ranges;
}

size_t count_records(const std::vector<std::string>& records, std::string_view text) {
  return static_cast<size_t>(std::count_if(records.begin(), records.end(),
                                           [&](const std::string& r) { return r.find(text) != std::string::npos; }));
}

// The player walled in by a ring of trees: no spot can be reached.
State boxed_in_game() {
  State s = testing::open_game(160);
  // The four sides of a 7 x 7 square around {0, 0}; the corners come up twice.
  for (int32_t i = -3; i <= 3; ++i) {
    testing::plant_trees(s.world, {{i, -3}, {i, 3}, {-3, i}, {3, i}});
  }
  s.player.will = RangedInt::make(6, {0, 6});
  // Differs from the player's {0, 0}, so that the start and the end of the pan can be told apart.
  s.view_position = {4, 4};
  return s;
}

TEST(VictoryNpcTest, EveryTryFailingWinsAtOnce) {
  State s = boxed_in_game();
  Isaac32 expected_rng = s.rng;
  // The spots are dropped; the calls are made to move the copy on by the 313 pairs of draws. Its
  // final state then shows a missing, extra or swapped draw.
  for (InclusiveRange r : try_ranges()) draw_spot(expected_rng, s.player.pos, r);

  LogCapture log;
  generate_victory_npc(s);
  const std::vector<std::string> records = log.records();

  EXPECT_EQ(s.rng, expected_rng) << "313 tries, the distance drawn before the angle";
  EXPECT_EQ(count_records(records, "info tarnwick::game: player pos: Point{x: 0, y: 0}, vnpc pos: "), 313u);
  EXPECT_EQ(count_records(records, "warning tarnwick::game: Failed to find path from player to Victory NPC!"), 313u);
  EXPECT_EQ(count_records(records, "warning tarnwick::game: Could not find a viable Victory NPC position in 250 tries."),
            4u);
  std::vector<std::string> reduced;
  std::copy_if(records.begin(), records.end(), std::back_inserter(reduced),
               [](const std::string& r) { return r.find("Reduced VNPC") != std::string::npos; });
  EXPECT_EQ(reduced, (std::vector<std::string>{
                         "info tarnwick::game: Reduced VNPC spawn range to: InclusiveRange(60, 100).",
                         "info tarnwick::game: Reduced VNPC spawn range to: InclusiveRange(40, 80).",
                         "info tarnwick::game: Reduced VNPC spawn range to: InclusiveRange(20, 60).",
                     }));
  EXPECT_EQ(records.front(), "info tarnwick::game: Generating the Victory NPC!");
  EXPECT_EQ(records.back(),
            "warning tarnwick::game: Could not find a viable Victory NPC position anywhere! Winning game instead.");

  EXPECT_FALSE(s.victory_npc.has_value());
  EXPECT_EQ(s.player.bonuses, std::vector<CompanionBonus>{CompanionBonus::Victory});
  EXPECT_EQ(s.outcome, Outcome::Won);
  EXPECT_TRUE(s.game_over);
  EXPECT_TRUE(s.reveal_map);
  EXPECT_EQ(s.windows.stack, (std::vector<Window>{Window::game(), Window::endgame()}));
  EXPECT_EQ(s.pan_timer, Timer::make(Duration::from_secs(2)));
  EXPECT_EQ(s.pan_from, (Point{4, 4}));
  EXPECT_EQ(s.pan_to, (Point{0, 0}));
}

// The first spot of the tries that the player can walk to.
struct Expected {
  Point spot;
  // Counted from 1, so 0 means that no try succeeded.
  size_t tries = 0;
};
// Replays on a copy, so s.rng still stands at the first try when the generation is run. Spots in
// skip count as failed tries: their draws and their place in the count are kept.
Expected first_reachable(const State& s, const std::vector<Point>& skip = {}) {
  Isaac32 rng = s.rng;
  size_t n = 0;
  for (InclusiveRange r : try_ranges()) {
    ++n;
    const Point spot = draw_spot(rng, s.player.pos, r);
    if (std::find(skip.begin(), skip.end(), spot) != skip.end()) continue;
    if (!find_path(s.player.pos, spot, s.world, Blocker::WALL, s.player.pos).empty()) return {spot, n};
  }
  return {};
}

TEST(VictoryNpcTest, PlacedAtTheFirstReachableSpotWithACorridor) {
  State s = testing::open_game(160);
  // Off the origin, so a spot measured from {0, 0} instead of from the player would show.
  s.player.pos = {3, -2};
  s.player.will = RangedInt::make(6, {0, 6});
  const Expected expected = first_reachable(s);
  ASSERT_GT(expected.tries, 250u) << "the first range is out of the search's reach";

  LogCapture log;
  generate_victory_npc(s);
  // The generation logs a position at each try and stops at the first success, so the count is the
  // number of that try.
  EXPECT_EQ(count_records(log.records(), "vnpc pos: "), expected.tries);
  EXPECT_EQ(count_records(log.records(), "Path to Victory NPC takes "), 1u);

  ASSERT_TRUE(s.victory_npc.has_value());
  const Chunk* chunk = s.world.chunk(expected.spot);
  EXPECT_EQ(s.victory_npc->chunk_position, chunk->position);
  ASSERT_EQ(s.victory_npc->monster_index, chunk->monsters.size() - 1);
  const Monster& npc = chunk->monsters.back();
  EXPECT_EQ(npc.kind, MonsterKind::Npc);
  EXPECT_EQ(npc.position, expected.spot);
  EXPECT_FALSE(npc.dead);
  EXPECT_FALSE(npc.die_after_attack);
  EXPECT_TRUE(npc.invincible);
  EXPECT_EQ(npc.behavior, Behavior::Friendly);
  EXPECT_EQ(npc.ai_state, AIState(AIState::NoOp{}));
  EXPECT_EQ(npc.blockers, Blocker::WALL | Blocker::MONSTER | Blocker::PLAYER);
  EXPECT_TRUE(npc.path.empty());
  EXPECT_FALSE(npc.trail.has_value());
  EXPECT_EQ(npc.color, (Color{255, 255, 255}));
  EXPECT_EQ(npc.companion_bonus, CompanionBonus::Victory);
  EXPECT_FALSE(npc.accompanying_player);
  EXPECT_EQ(npc.ap, RangedInt::make(0, {0, 1}));
  EXPECT_EQ(s.world.monster_on_pos(expected.spot), &npc);

  // The corridor: the 3 x 3 block of every line cell always visible, the cells
  // closer than 4 explored; around the NPC, closer than 5 explored.
  const std::vector<Point> line = line_cells(s.player.pos, expected.spot);
  // Compares squared distances, strictly. With r2 = 4 a diagonal neighbour (1 + 1 = 2) is in and a
  // cell two steps away (4) is out, which gives the 3 x 3 block.
  const auto near_line = [&](Point q, int32_t r2) {
    return std::any_of(line.begin(), line.end(), [&](Point c) {
      const int32_t dx = q.x - c.x, dy = q.y - c.y;
      return dx * dx + dy * dy < r2;
    });
  };
  const auto near_spot = [](Point q, Point c, int32_t r2) {
    const int32_t dx = q.x - c.x, dy = q.y - c.y;
    return dx * dx + dy * dy < r2;
  };
  for (int32_t y = -80; y <= 80; ++y) {
    for (int32_t x = -80; x <= 80; ++x) {
      const Point q{x, y};
      const Cell* cell = s.world.cell(q);
      const bool visible = near_line(q, 4) || near_spot(q, expected.spot, 4);
      const bool explored = visible || near_line(q, 16) || near_spot(q, expected.spot, 25);
      // Equality checks both sides: cells outside the corridor must stay hidden too. ASSERT ends
      // the test at the first wrong cell of the 161 x 161 instead of reporting thousands.
      ASSERT_EQ(cell->always_visible, visible) << debug_text(q);
      ASSERT_EQ(cell->explored, explored) << debug_text(q);
    }
  }
  EXPECT_EQ(s.pan_timer, Timer::make(Duration::from_secs(2)));
  EXPECT_EQ(s.pan_to, expected.spot);
  EXPECT_EQ(s.outcome, Outcome::NotWon);
  EXPECT_EQ(s.windows.stack, std::vector<Window>{Window::game()});
}

TEST(VictoryNpcTest, ASpotHoldingAMonsterIsAFailedTry) {
  State s = testing::open_game(160);
  s.player.will = RangedInt::make(6, {0, 6});
  const Expected taken = first_reachable(s);
  testing::place_monster(s.world, MonsterKind::Hunger, taken.spot);
  // The same replay with the taken spot passed over. If the first success was try 255, this one is
  // 256 or later.
  const Expected expected = first_reachable(s, {taken.spot});
  ASSERT_GT(expected.tries, taken.tries);

  generate_victory_npc(s);
  ASSERT_TRUE(s.victory_npc.has_value());
  const Chunk* chunk = s.world.chunk(expected.spot);
  EXPECT_EQ(chunk->monsters.at(s.victory_npc->monster_index).position, expected.spot);
  EXPECT_EQ(s.world.monster_on_pos(taken.spot)->kind, MonsterKind::Hunger);
}

}  // namespace
}  // namespace tarnwick
