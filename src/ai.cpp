/*
 * Gives one action to each living monster of an area that has a whole action point. The actors are
 * listed and sorted before anybody moves; each is then copied into a snapshot, from which decide
 * picks an attack or a move, and the point is spent before the action is carried out. All of them
 * work on the same world, so a pack member's alarm reaches monsters later in the list within the
 * same call. The loop relies on a listed monster still being on its cell when its entry comes up.
 */
#include "ai.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "check.h"
#include "command.h"
#include "log.h"
#include "pathfinding.h"
#include "simulation_area.h"

namespace tarnwick {
namespace {

// How near the player a hostile monster notices it, and how far a Hunger's call
// carries along each axis.
constexpr int32_t kSightRange = 5;
constexpr int32_t kAlarmRange = 15;
// A companion keeps to the cells two or three steps from the player on both axes.
constexpr int32_t kCompanionMin = 1;
constexpr int32_t kCompanionMax = 3;
// A wanderer picks a spot three to eight cells away on both axes.
constexpr int32_t kWanderMin = 2;
constexpr int32_t kWanderMax = 8;
// A lone NPC waits for a sober player this close by.
constexpr float kNpcWaitDistance = 3.0f;
constexpr int32_t kHighCompanionAp = 2;

// One acting monster as the turn saw it before anybody moved.
struct WorkEntry {
  // The defaulted comparison goes through the fields in this order, so reordering them changes who
  // acts first: {1, 9, 0} sorts before {2, 0, 0}, and {1, 3, 7} before {1, 4, 0}.
  int32_t ap;
  int32_t x;
  int32_t y;
  friend constexpr auto operator<=>(const WorkEntry&, const WorkEntry&) = default;
};

struct Decision {
  Action action;
  AIState ai_state;
  // Becomes the upper bound of the monster's stored action points, even where it differs from the
  // old one.
  int32_t max_ap;
};

// A diagonal neighbour is at distance 1; (0, 0) and (3, -5) are 5 apart. Widening before the
// subtraction keeps distant coordinates from overflowing.
int64_t chebyshev(Point a, Point b) {
  return std::max(std::abs(int64_t{a.x} - b.x), std::abs(int64_t{a.y} - b.y));
}

Modifier attack_modifier(MonsterKind kind) {
  switch (kind) {
    case MonsterKind::Anxiety:
      return Modifier::Attribute{-1, 0};
    case MonsterKind::Depression:
      return Modifier::Death{};
    case MonsterKind::Hunger:
      return Modifier::Attribute{0, -20};
    case MonsterKind::Shadows:
      return Modifier::Panic{4};
    case MonsterKind::Voices:
      return Modifier::Stun{4};
    case MonsterKind::Npc:
      break;
  }
  return Modifier::Attribute{0, 0};
}

std::vector<WorkEntry> work_list(const World& world, const Rectangle& area) {
  std::vector<WorkEntry> entries;
  entries.reserve(64);
  for_each_living_monster(world, area, [&](const Monster& m) {
    const int32_t ap = m.ap.to_int();
    if (ap >= 1) entries.push_back({ap, m.position.x, m.position.y});
  });
  std::stable_sort(entries.begin(), entries.end());
  return entries;
}

Action wander(const World& world, const Monster& m, Point player_pos, Isaac32& rng) {
  // A stored way ends at its destination, so a wanderer keeps to one spot until the way is used
  // up. Only then is a new spot drawn, with a neighbouring cell as the fallback.
  if (!m.path.empty()) return Action::Move{m.path.back()};
  if (std::optional<Point> spot =
          world.random_position_in_range(rng, m.position, kWanderMin, kWanderMax, m.blockers, player_pos)) {
    return Action::Move{*spot};
  }
  return Action::Move{world.random_neighbor_position(rng, m.position, m.blockers, player_pos)};
}

// Every other living pack member near the caller, in any chunk, heads for the
// player's position, whatever it was doing.
void alarm_pack(World& world, Point caller, Point player_pos) {
  const Rectangle reach{caller - Point{kAlarmRange, kAlarmRange}, caller + Point{kAlarmRange, kAlarmRange}};
  // Positions are gathered first and states changed afterwards, so no monster is altered during
  // the walk over them. The caller is left out because process_monsters stores its Chasing state.
  std::vector<Point> called;
  for_each_living_monster(std::as_const(world), reach, [&](const Monster& m) {
    if (m.behavior == Behavior::PackAttacker && m.position != caller) called.push_back(m.position);
  });
  for (Point pos : called) {
    if (Monster* m = world.monster_on_pos(pos)) m->ai_state = AIState::CheckingOut{player_pos};
  }
}

Decision decide(World& world, const Player& player, const Monster& m, Isaac32& rng) {
  const Point p = player.pos;
  const int64_t d = chebyshev(m.position, p);
  const bool high = player.mind.kind == Mind::Kind::High;
  const bool no_op = std::holds_alternative<AIState::NoOp>(m.ai_state.value);

  int32_t max_ap = m.ap.max.whole_part();
  // A Friendly monster takes its limit from the player unless it is in NoOp; all others keep their
  // own.
  if (m.behavior == Behavior::Friendly && !no_op) max_ap = high ? kHighCompanionAp : player.base_max_ap;

  // Staying is a move to the monster's own cell, so it costs a point and passes through
  // move_towards like any other move.
  const Action stay = Action::Move{m.position};
  const auto chase = [&]() -> Action {
    if (d == 1) return Action::Attack{p, attack_modifier(m.kind)};
    return Action::Move{p};
  };

  if (m.behavior == Behavior::Immobile) return {stay, m.ai_state, max_ap};
  if (no_op) return {stay, m.ai_state, max_ap};

  switch (m.behavior) {
    case Behavior::LoneAttacker:
      if (d <= kSightRange) return {chase(), AIState::Chasing{}, max_ap};
      return {wander(world, m, p, rng), AIState::Idle{}, max_ap};
    case Behavior::PackAttacker:
      if (d <= kSightRange) {
        alarm_pack(world, m.position, p);
        return {chase(), AIState::Chasing{}, max_ap};
      }
      if (const auto* checking = std::get_if<AIState::CheckingOut>(&m.ai_state.value)) {
        // The state goes back unchanged, so the monster keeps this target until the player comes
        // within sight, which is tested first.
        return {Action::Move{checking->target}, m.ai_state, max_ap};
      }
      return {wander(world, m, p, rng), AIState::Idle{}, max_ap};
    case Behavior::Friendly: {
      if (m.accompanying_player) {
        // The spot is drawn around the player anew for each action; without one, the companion
        // heads for the player.
        std::optional<Point> spot =
            world.random_position_in_range(rng, p, kCompanionMin, kCompanionMax, m.blockers, p);
        return {Action::Move{spot.value_or(p)}, m.ai_state, max_ap};
      }
      const int64_t dx = int64_t{m.position.x} - p.x;
      const int64_t dy = int64_t{m.position.y} - p.y;
      const float e = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // This distance is Euclidean, unlike d: an offset of (3, 0) gives 3.0 and waits, (3, 1)
      // gives about 3.16 and wanders.
      if (!high && e <= kNpcWaitDistance) return {stay, m.ai_state, max_ap};
      return {wander(world, m, p, rng), m.ai_state, max_ap};
    }
    case Behavior::Immobile:
      break;
  }
  return {stay, m.ai_state, max_ap};
}

// Walks one step towards target: along the stored way while it still leads there
// and its next cell is free, else along a fresh search.
void move_towards(World& world, const Monster& snapshot, Point target, Point player_pos) {
  const Point own = snapshot.position;
  const std::vector<Point>& stored = snapshot.path;
  Point step = own;
  std::vector<Point> new_path;
  // The stored way runs from the next cell to the destination. When a chased player has moved, its
  // last cell no longer matches the target and a new search is made.
  if (!stored.empty() && stored.back() == target && world.walkable(stored.front(), snapshot.blockers, player_pos)) {
    step = stored.front();
    new_path.assign(stored.begin() + 1, stored.end());
  } else {
    // The search result is read from its end: with {C, B, A} the monster steps to A and keeps {B,
    // C}. An empty result leaves it in place and clears its stored way.
    std::vector<Point> found = find_path(own, target, world, snapshot.blockers, player_pos);
    if (!found.empty()) {
      step = found.back();
      new_path.assign(found.rbegin() + 1, found.rend());
    }
  }
  if (step != own) world.move_monster(own, step, Blocker::WALL | Blocker::MONSTER | Blocker::PLAYER, player_pos);
  if (Monster* moved = world.monster_on_pos(step)) {
    moved->path = std::move(new_path);
    // The point for this action is already spent, so a monster that began with 2 updates its trail
    // and one that began with 1 does not.
    if (!moved->dead && moved->ap.to_int() >= 1) moved->trail = step;
  }
}

}  // namespace

void process_monsters(World& world, Player& player, const Rectangle& area, Isaac32& rng) {
  if (!player.alive()) return;
  const int64_t monster_count_estimate = int64_t{area.size().x} * area.size().y / 4;
  TW_ASSERT(monster_count_estimate > 0, "monster_count_estimate > 0");

  for (const WorkEntry& entry : work_list(world, area)) {
    const Point pos{entry.x, entry.y};
    Monster* current = world.monster_on_pos(pos);
    if (!current) panic("Monster should exist on this position");
    const Monster snapshot = *current;
    TW_DEBUG(game, "Processing monster {:?}, {:?}", snapshot.position, snapshot.kind);
    if (snapshot.dead) panic(fmt::format("{:?} is dead, cannot run actions on it.", snapshot));

    Decision decision = decide(world, player, snapshot, rng);

    // Looked up after decide, which can change the world through alarm_pack. The reference must
    // not be used once the monster has moved or been removed.
    Monster& stored = *world.monster_on_pos(pos);
    stored.ai_state = decision.ai_state;
    RangedInt ap = RangedInt::make(stored.ap.to_int(), {stored.ap.min.whole_part(), decision.max_ap});
    TW_ASSERT(ap.to_int() >= 1, "count <= ap");
    stored.ap = ap.add(-1);

    TW_DEBUG(game, "Monster Action: {:?}", decision.action);

    if (const auto* attack = std::get_if<Action::Attack>(&decision.action.value)) {
      TW_ASSERT(attack->target == player.pos, "target_pos == player.pos");
      player.take_effect(attack->modifier);
      if (snapshot.die_after_attack && !stored.invincible) {
        stored.dead = true;
        world.remove_monster(pos);
      }
      if (!player.alive()) {
        // The snapshot is a copy, so the attacker can be recorded even if it was just removed.
        player.perpetrator = snapshot;
        return;
      }
    } else if (const auto* move = std::get_if<Action::Move>(&decision.action.value)) {
      assert_equal(pos, snapshot.position);
      move_towards(world, snapshot, move->target, player.pos);
    } else {
      panic("internal error: entered unreachable code");
    }
  }
}

}  // namespace tarnwick
