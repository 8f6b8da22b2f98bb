/*
 * Puts the character whose company wins the game into the world. generate_victory_npc has
 * find_spot draw random spots through try_spot until one can be reached, then reveals a corridor,
 * adds the monster to its chunk, records its id and starts the camera pan. The corridor must come
 * before the monster, because it makes the chunks along the line. Without a spot the player gets
 * the bonus at once and win_game ends the game.
 */
#include "victory_npc.h"

#include <cmath>
#include <numbers>

#include "check.h"
#include "line.h"
#include "log.h"
#include "pathfinding.h"

namespace tarnwick {
namespace {

constexpr InclusiveRange kFirstRange{80, 120};
constexpr int32_t kFirstTries = 250;
constexpr int32_t kRangeStep = 20;
constexpr int32_t kSmallestBound = 6;
constexpr int32_t kTriesPerReducedRange = 20;
constexpr Duration kPanTime = Duration::from_secs(2);


// Marks the cells around c that lie closer than `radius`; cells of chunks not made
// yet are left alone.
void reveal_around(World& world, Point c, int32_t radius, bool always_visible) {
  for (int32_t dy = -radius; dy <= radius; ++dy) {
    for (int32_t dx = -radius; dx <= radius; ++dx) {
      // The edge itself is left out: with radius 2 only squared distances below 4 pass, which is
      // the 3 by 3 block around c.
      if (dx * dx + dy * dy >= radius * radius) continue;
      const Point p{c.x + dx, c.y + dy};
      if (!world.within_bounds(p)) continue;
      Cell* cell = world.cell_mut(p);
      if (cell == nullptr) continue;
      cell->explored = true;
      if (always_visible) cell->always_visible = true;
    }
  }
}

void reveal_corridor(World& world, Point from, Point to) {
  for (Point c : line_cells(from, to)) {
    world.ensure_chunk(c);
    reveal_around(world, c, 2, true);
    reveal_around(world, c, 4, false);
  }
  reveal_around(world, to, 5, false);
  reveal_around(world, to, 2, true);
}

// One try: a spot at a random distance and angle that the player can walk to.
std::optional<Point> try_spot(State& state, InclusiveRange range) {
  const Point p = state.player.pos;
  const int32_t d = state.rng.range_i32(range.low, range.high);
  const float a = state.rng.range_f32(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float distance = static_cast<float>(d);
  // The casts cut towards zero: distance 100 at angle 1 gives a cosine of 0.540 and a sine of
  // 0.841, so the spot lies 54 cells along x and 84 along y from the player.
  const Point spot{p.x + static_cast<int32_t>(static_cast<float>(std::cos(static_cast<double>(a))) * distance),
                   p.y + static_cast<int32_t>(static_cast<float>(std::sin(static_cast<double>(a))) * distance)};
  TW_INFO(game, "player pos: {:?}, vnpc pos: {:?}", p, spot);
  const std::vector<Point> path = find_path(p, spot, state.world, Blocker::WALL, p);
  if (path.empty()) {
    TW_WARN(game, "Failed to find path from player to Victory NPC!");
    return std::nullopt;
  }
  // The path check looks at trees only, and a cell holds one living monster.
  if (state.world.monster_on_pos(spot) != nullptr) {
    TW_WARN(game, "The Victory NPC's spot at {:?} is taken by a monster.", spot);
    return std::nullopt;
  }
  TW_INFO(game, "Path to Victory NPC takes {} steps", path.size());
  return spot;
}

std::optional<Point> find_spot(State& state) {
  InclusiveRange range = kFirstRange;
  int32_t tries = kFirstTries;
  while (true) {
    if (tries > 0) {
      --tries;
    } else {
      TW_WARN(game, "Could not find a viable Victory NPC position in 250 tries.");
      // The bounds go from 80 and 120 to 60 and 100, 40 and 80, then 20 and 60. One more step
      // would bring the low bound to 0, below 6, so the search gives up there.
      if (range.low - kRangeStep < kSmallestBound || range.high - kRangeStep < kSmallestBound) return std::nullopt;
      range.low -= kRangeStep;
      range.high -= kRangeStep;
      TW_INFO(game, "Reduced VNPC spawn range to: {:?}.", range);
      tries = kTriesPerReducedRange;
    }
    if (std::optional<Point> spot = try_spot(state, range)) return spot;
  }
}

}  // namespace

Monster victory_npc_at(Point spot) {
  Monster npc;
  npc.kind = MonsterKind::Npc;
  npc.position = spot;
  npc.dead = false;
  npc.die_after_attack = false;
  npc.invincible = true;
  npc.behavior = Behavior::Friendly;
  npc.ai_state = AIState::NoOp{};
  npc.blockers = Blocker::WALL | Blocker::MONSTER | Blocker::PLAYER;
  npc.color = Color{255, 255, 255};
  npc.companion_bonus = CompanionBonus::Victory;
  npc.accompanying_player = false;
  npc.ap = RangedInt::make(0, {0, 1});
  return npc;
}

void win_game(State& state) {
  if (!state.player.alive()) return;
  // Has to be read before the outcome changes below; read after, it would be false and no end
  // screen would come up.
  const bool first = state.outcome != Outcome::Won;
  state.outcome = Outcome::Won;
  state.game_over = true;
  state.reveal_map = true;
  if (first) state.windows.push(Window::endgame());
}

void generate_victory_npc(State& state) {
  TW_INFO(game, "Generating the Victory NPC!");
  Point pan_target = state.player.pos;
  if (std::optional<Point> spot = find_spot(state)) {
    reveal_corridor(state.world, state.player.pos, *spot);
    Chunk* chunk = state.world.chunk_mut(*spot);
    TW_ASSERT(chunk != nullptr, "the corridor made the Victory NPC's chunk");
    chunk->add_monster(victory_npc_at(*spot));
    // The id is the chunk's position and the index in its monster list, so it has to be taken
    // right after add_monster, while the new monster is the last one.
    state.victory_npc = MonsterId{chunk->position, chunk->monsters.size() - 1};
    pan_target = *spot;
  } else {
    TW_WARN(game, "Could not find a viable Victory NPC position anywhere! Winning game instead.");
    state.player.bonuses.push_back(CompanionBonus::Victory);
    win_game(state);
  }
  // Set on both paths: without a spot the view pans from where it is to the player's own position.
  state.pan_timer = Timer::make(kPanTime);
  state.pan_from = state.view_position;
  state.pan_to = pan_target;
}

}  // namespace tarnwick
