#include "player_turn.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "animation.h"
#include "check.h"
#include "count.h"
#include "effects.h"
#include "log.h"
#include "pathfinding.h"
#include "simulation_area.h"
#include "victory_npc.h"

namespace tarnwick {
namespace {

// The scan compares squares strictly against 25, so an offset of (4, 2) with 20 is inside, while
// (3, 4) and (5, 0) with 25 are outside.
constexpr int32_t kPullReach = 5;

bool is_high(const Player& player) { return player.mind.kind == Mind::Kind::High; }

int32_t chebyshev(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// The caller must have made sure that a point is left: process_player does not call act below 1,
// and no path through act spends more than one.
void spend_action_point(Player& player) {
  TW_ASSERT(1 <= player.ap, "count <= self.ap");
  player.ap -= 1;
}

bool is_companion(const Monster& m) {
  return m.kind == MonsterKind::Npc && m.accompanying_player && m.companion_bonus.has_value();
}

// The bonuses are rebuilt on each call from the companions in the area. The High check must come
// first, or a companion that is about to leave would still lend its bonus.
void update_companions(State& state, const Rectangle& area) {
  Player& player = state.player;
  if (is_high(player)) {
    for_each_living_monster(state.world, area, [](Monster& m) {
      if (!is_companion(m)) return;
      TW_INFO(game, "{:?} will not accompany an intoxicated player.", m);
      m.accompanying_player = false;
    });
  }
  player.bonuses.clear();
  for_each_living_monster(state.world, area, [&player](const Monster& m) {
    if (is_companion(m)) player.bonuses.push_back(*m.companion_bonus);
  });
}

struct Candidate {
  Point pos;
  int32_t glow = 0;
};

// The cell of the path towards the nearest glowing dose that pulls the player in.
std::optional<Point> pull_target(const State& state) {
  const Player& player = state.player;
  const Point p = player.pos;
  std::optional<Candidate> first_nearest;
  std::optional<Candidate> last;
  int32_t nearest = 0;
  for (int32_t dy = -kPullReach; dy <= kPullReach; ++dy) {
    for (int32_t dx = -kPullReach; dx <= kPullReach; ++dx) {
      if (dx * dx + dy * dy >= kPullReach * kPullReach) continue;
      const Point q{p.x + dx, p.y + dy};
      if (!state.world.walkable(q, Blocker::WALL, p)) continue;
      for (const Item& item : state.world.cell(q)->items) {
        if (item.kind == ItemKind::Food) continue;
        const Candidate c{q, glow_radius(item, player)};
        const int32_t distance = chebyshev(q, p);
        // The strict comparison keeps the first of equally near doses. With distances 2, 3, 2 in
        // scan order the third is held in the end; with 2, 2, 3 the first is.
        if (!first_nearest || distance < nearest) {
          first_nearest = c;
          nearest = distance;
        }
        last = c;
      }
    }
  }
  if (!last) return std::nullopt;
  // The last candidate is held unless an earlier one is strictly nearer; then the
  // first of the nearest wins.
  const Candidate held = chebyshev(last->pos, p) == nearest ? *last : *first_nearest;
  const int32_t reach = std::max(held.glow, 0);
  // The distance must be below the glow, but the walk may equal it: glow 3 reaches a dose 2 cells
  // away even by a detour of 3 steps. A dose under the player gives an empty path and so no pull.
  if (chebyshev(held.pos, p) >= reach) return std::nullopt;
  // Only walls are asked about, so the step returned may hold a monster; move_to then treats it as
  // a bump.
  const std::vector<Point> path = find_path(p, held.pos, state.world, Blocker::WALL, p);
  if (path.empty() || path.size() > static_cast<size_t>(reach)) return std::nullopt;
  return path.back();
}

// Uses the first item of this kind in the order picked up. If none is carried, no action point is
// spent, though act has already taken the command off the queue.
void use_item(State& state, ItemKind kind) {
  Player& player = state.player;
  auto it = std::find_if(player.inventory.begin(), player.inventory.end(),
                         [kind](const Item& item) { return item.kind == kind; });
  if (it == player.inventory.end()) return;
  spend_action_point(player);
  // Copied because erase ends the life of the element that the iterator points to.
  const Item item = *it;
  player.inventory.erase(it);
  if (item.kind == ItemKind::Food) {
    player.take_effect(item.modifier);
    state.explosion = food_blast(player.pos);
  } else {
    use_dose(player, state.explosion, item);
  }
}

// The monster must be the one standing at pos. The flag is set before the removal, after which the
// reference is not used again.
void kill_unless_invincible(World& world, Monster& monster, Point pos) {
  if (monster.invincible) return;
  monster.dead = true;
  world.remove_monster(pos);
}

void bump_anxiety(Player& player) {
  TW_INFO(game, "Bumped into anxiety! Current anxiety counter: {}", player.anxiety_counter);
  const int32_t increment = player.has_bonus(CompanionBonus::DoubleWillGrowth) ? 2 : 1;
  TW_INFO(game, "Anxiety increment: {}", increment);
  // add stops at the maximum, so a step of 2 from one below it still lands on it and passes the
  // test below; the surplus is lost.
  player.anxiety_counter = player.anxiety_counter.add(increment);
  TW_INFO(game, "New anxiety counter: {}", player.anxiety_counter);
  if (player.anxiety_counter.is_max()) {
    TW_INFO(game, "Increasing player's will");
    player.will = player.will.add(1);
    player.anxiety_counter.value = Rational(player.anxiety_counter.min.whole_part());
  }
}

// The bumped NPC becomes the one companion among the NPCs of the area.
void befriend(State& state, const Rectangle& area, const Monster& bumped, Point target) {
  TW_INFO(game, "Bumped into NPC: {:?}", std::optional<Monster>(bumped));
  // The new companion's bonus is not in player.bonuses yet; update_companions adds it on the next
  // call of process_player.
  for_each_living_monster(state.world, area, [target](Monster& m) {
    if (m.kind != MonsterKind::Npc) return;
    if (m.position == target) {
      TW_INFO(game, "NPC {:?} accompanies the player.", m);
      // Without a bonus, is_companion would not count this NPC even with the flag set.
      TW_ASSERT(m.companion_bonus.has_value(), "npc.companion_bonus.is_some()");
      m.accompanying_player = true;
    } else if (m.accompanying_player) {
      TW_INFO(game, "NPC {:?} leaves the player.", m);
      m.accompanying_player = false;
    }
  });
}

// Empties the cell from its last item to its first. A dose with a glow of 1 or more is used on the
// spot, and the rest is carried. None of this costs an action point beyond the one move_to spent
// on the step.
void pick_up(State& state, Point target) {
  Player& player = state.player;
  if (!state.world.within_bounds(target)) return;
  while (true) {
    Cell* cell = state.world.cell_mut(target);
    if (cell == nullptr || cell->items.empty()) return;
    const Item item = cell->items.back();
    cell->items.pop_back();
    if (item.kind != ItemKind::Food && glow_radius(item, player) >= 1) {
      use_dose(player, state.explosion, item);
    } else {
      player.inventory.push_back(item);
    }
  }
}

void move_to(State& state, const Rectangle& area, Point target) {
  Player& player = state.player;
  const bool walkable = state.world.walkable(target, Blocker::WALL | Blocker::MONSTER, player.pos);
  // A monster is looked for before the walkable test is acted on, since its cell counts as
  // blocked. Bumping it costs the point and leaves the player where it was.
  if (Monster* monster = state.world.monster_on_pos(target)) {
    spend_action_point(player);
    if (monster->kind == MonsterKind::Anxiety) {
      bump_anxiety(player);
    } else if (monster->kind == MonsterKind::Npc && !is_high(player)) {
      befriend(state, area, *monster, target);
    }
    // Each bumped monster comes here, a befriended NPC too, so only the invincible flag keeps one
    // in the world.
    kill_unless_invincible(state.world, *monster, target);
    return;
  }
  // A blocked cell costs no action point, so it leaves the High streak alone as well.
  if (!walkable) return;
  spend_action_point(player);
  player.pos = target;
  pick_up(state, target);
}

// A command with neither an item nor an offset becomes a move onto the player's own cell.
Action command_action(Command command, Point pos) {
  if (std::optional<ItemKind> kind = used_item(command)) return Action::Use{*kind};
  return Action::Move{pos + move_offset(command).value_or(Point::zero())};
}

// The queue must not be empty. The log receives the command as asked, not the action that replaces
// it below.
void act(State& state, const Rectangle& area) {
  Player& player = state.player;
  const Command command = state.commands.front();
  state.commands.pop_front();
  state.replay_log.write_command(command);

  Action action = command_action(command, player.pos);
  // Stun outranks panic and panic outranks the pull. The random generator is drawn from only for a
  // panicking player who is not stunned.
  if (player.stun.to_int() > 0) {
    action = Action::Move{player.pos};
  } else if (player.panic.to_int() > 0) {
    action = Action::Move{state.world.random_neighbor_position(state.rng, player.pos, Blocker::WALL, player.pos)};
  } else if (std::optional<Point> pull = pull_target(state)) {
    action = Action::Move{*pull};
  }

  // A carried dose whose glow the player cannot resist is used, whatever was asked.
  for (const Item& item : player.inventory) {
    if (item.kind != ItemKind::Food && glow_radius(item, player) >= 1) {
      action = Action::Use{item.kind};
      break;
    }
  }

  if (const auto* use = std::get_if<Action::Use>(&action.value)) {
    use_item(state, use->kind);
  } else if (const auto* move = std::get_if<Action::Move>(&action.value)) {
    move_to(state, area, move->target);
  }
}

// Marks the cells strictly inside the sight circle and clears none. At radius 6 the offset (5, 3)
// with 34 is marked, and (6, 0) with 36 is not.
void explore(State& state) {
  const Player& player = state.player;
  const int32_t r = player.sight_radius();
  for (int32_t dy = -r; dy <= r; ++dy) {
    for (int32_t dx = -r; dx <= r; ++dx) {
      if (dx * dx + dy * dy >= r * r) continue;
      const Point p{player.pos.x + dx, player.pos.y + dy};
      if (!state.world.within_bounds(p)) continue;
      if (Cell* cell = state.world.cell_mut(p)) cell->explored = true;
    }
  }
}

}  // namespace

// Each whole point of will takes one off: irresistible 3 gives 1 at will 4 and 0 at will 5, where
// the dose can be carried. The result may be negative.
int32_t glow_radius(const Item& item, const Player& player) {
  return item.irresistible + 2 - player.will.to_int();
}

void process_player(State& state, const Rectangle& area) {
  Player& player = state.player;
  update_companions(state, area);
  const int32_t ap_before = player.ap;

  if (!player.alive()) {
    TW_DEBUG(game, "Proccessing player action, but the player is dead.");
  } else if (player.ap < 1) {
    TW_DEBUG(game, "Proccessing player action, but the player has no AP: {}", player.ap);
  } else if (!state.commands.empty()) {
    act(state, area);
  }

  if (player.will.is_max() && !is_high(player) && !state.victory_npc) generate_victory_npc(state);

  if (player.ap < ap_before) {
    if (is_high(player)) {
      player.current_high_streak = add_to_count(player.current_high_streak, 1);
      player.longest_high_streak = std::max(player.longest_high_streak, player.current_high_streak);
    } else {
      player.current_high_streak = 0;
    }
  }

  if (player.has_bonus(CompanionBonus::Victory)) win_game(state);

  explore(state);
}

}  // namespace tarnwick
