#include "state_check.h"

#include <algorithm>
#include <cstdlib>
#include <variant>

#include "camera.h"
#include "count.h"
#include "pathfinding.h"
#include "rect.h"
#include "victory_npc.h"

namespace tarnwick {
namespace {

using Fault = std::optional<std::string>;

constexpr int32_t kChunkSize = 32;

// A value outside its own bounds breaks the clamping of every later change.
bool ranged_ok(const RangedInt& r) { return r.min <= r.max && r.min <= r.value && r.value <= r.max; }

// Whole numbers in exactly the bounds the rules give, as every counter but the mind has.
bool counter_ok(const RangedInt& r, int32_t low, int32_t high) {
  return r.value.is_integer() && r.min == Rational(low) && r.max == Rational(high) && ranged_ok(r);
}

// Counts that play adds to: never negative, and no larger than where play stops them.
bool count_ok(int32_t count) { return count >= 0 && count <= kLargestCount; }

// Durations come out of the file with their whole seconds carried.
bool timer_ok(const Timer& t) { return t.remaining <= t.total; }

int64_t chebyshev(Point a, Point b) { return std::max(std::abs(int64_t{a.x} - b.x), std::abs(int64_t{a.y} - b.y)); }

// The item table, and the start dose of a new game beside the plain doses.
Fault item_fault(const Item& item) {
  bool ok = item == kFoodItem || item == kStartDoseItem;
  if (const auto making = dose_making(item.kind); making && !ok) {
    const auto* dose = std::get_if<Modifier::Intoxication>(&item.modifier.value);
    ok = dose != nullptr && item.irresistible == making->irresistible &&
         dose->tolerance_increase == making->tolerance_increase && making->weakest <= dose->state_of_mind &&
         dose->state_of_mind <= making->strongest;
  }
  if (!ok) return fmt::format("the item {:?} is not one that the item table makes", item);
  return std::nullopt;
}

bool is_victory_npc(const Monster& m) {
  return m.kind == MonsterKind::Npc && m.companion_bonus == CompanionBonus::Victory;
}

// A kind fixes everything that generation gives a monster but its place; the AI
// changes only the state it reaches from there.
Fault kind_fault(const Monster& m) {
  const auto wrong = [&m](const char* what) {
    return fmt::format("the {:?} at {:?} has a {} that its kind never has", m.kind, m.position, what);
  };
  if (!m.ap.value.is_integer() || !m.ap.min.is_integer() || !m.ap.max.is_integer() || !ranged_ok(m.ap) ||
      m.ap.min != Rational(0)) {
    return wrong("count of action points");
  }
  const bool idle = std::holds_alternative<AIState::Idle>(m.ai_state.value);
  if (is_victory_npc(m)) {
    Monster placed = victory_npc_at(m.position);
    placed.ap.value = m.ap.value;
    placed.trail = m.trail;
    placed.accompanying_player = m.accompanying_player;
    placed.dead = m.dead;
    if (!(placed == m)) return wrong("value (a Victory NPC is placed as it stays)");
    return std::nullopt;
  }
  const KindDefaults& d = kind_defaults(m.kind);
  if (m.behavior != d.behavior) return wrong("behaviour");
  if (m.blockers != d.blockers) return wrong("blocker word");
  if (m.die_after_attack != d.die_after_attack || m.invincible != d.invincible) return wrong("way of dying");
  const bool npc = m.kind == MonsterKind::Npc;
  if (npc != m.companion_bonus.has_value() || (!npc && m.accompanying_player)) return wrong("companion bonus");
  if (m.color != (npc ? npc_color(*m.companion_bonus) : d.color)) return wrong("colour");
  // A Friendly monster's maximum follows the player: its refill of 1, or 2 while High.
  const bool max_ok = d.behavior == Behavior::Friendly
                          ? m.ap.max == Rational(1) || m.ap.max == Rational(kMostActionPoints)
                          : m.ap.max == Rational(d.max_ap);
  if (!max_ok) return wrong("maximum of action points");
  bool state_ok = idle;
  switch (d.behavior) {
    case Behavior::LoneAttacker:
      state_ok = idle || std::holds_alternative<AIState::Chasing>(m.ai_state.value);
      break;
    case Behavior::PackAttacker:
      state_ok = !std::holds_alternative<AIState::NoOp>(m.ai_state.value);
      break;
    case Behavior::Friendly:
    case Behavior::Immobile:
      break;
  }
  if (!state_ok) return wrong("state of its AI");
  return std::nullopt;
}

bool tile_open(const World& world, Point pos) {
  const Cell* cell = world.cell(pos);
  return cell != nullptr && cell->tile.kind == TileKind::Empty;
}

// Each search stores its way less the step taken, over the open ground that it
// found from where the monster stood; trees never grow back and chunks never go.
Fault way_fault(const Monster& m, const World& world) {
  if (m.path.size() > static_cast<size_t>(kMaxExpansions)) {
    return fmt::format("the {:?} at {:?} stores a way of {} steps", m.kind, m.position, m.path.size());
  }
  Point from = m.position;
  for (Point step : m.path) {
    if (chebyshev(from, step) != 1 || !world.within_bounds(step) || !tile_open(world, step)) {
      return fmt::format("the way of the {:?} at {:?} steps from {:?} to {:?}", m.kind, m.position, from, step);
    }
    from = step;
  }
  return std::nullopt;
}

// A living monster stands on open ground, and what it remembers came from the
// world as it is.
Fault living_monster_fault(const Monster& m, const World& world, Point player_pos) {
  if (!tile_open(world, m.position)) return fmt::format("a living {:?} stands on a tree at {:?}", m.kind, m.position);
  if (m.position == player_pos) return fmt::format("a living {:?} stands on the player at {:?}", m.kind, m.position);
  if (const auto* checking = std::get_if<AIState::CheckingOut>(&m.ai_state.value)) {
    // The player's position when the pack was called.
    if (!world.within_bounds(checking->target)) {
      return fmt::format("the {:?} at {:?} checks out {:?} outside the world", m.kind, m.position, checking->target);
    }
  }
  if (auto fault = way_fault(m, world)) return fault;
  // Left where a move ended with points to spare; one more move of the same turn
  // may follow before the refill clears it.
  if (m.trail && (!world.within_bounds(*m.trail) || chebyshev(*m.trail, m.position) > 1)) {
    return fmt::format("the {:?} at {:?} left a trail at {:?}", m.kind, m.position, *m.trail);
  }
  return std::nullopt;
}

// Every player step empties the bonuses and fills them again from the companions
// in the area around the player then, which reaches the map view's size beyond it.
// Since that step the player has moved one cell at most, and the monsters have
// acted within that turn only, as often as their points let them: the refill gives
// the player a point, and its next step comes first. So every companion that the
// bonuses hold is an NPC within this many cells of the player. Only the Victory NPC
// ever dies, and while it is among the companions the step wins the game.
constexpr int64_t kCompanionReach = int64_t{kMapSize} + 1 + kMostActionPoints;

// What the walk over the chunks counts for the checks of the player.
struct WorldCounts {
  int64_t items = 0;
  int64_t npcs_in_companion_reach = 0;
  int64_t living_victory_npcs = 0;
};

// Where a chunk lies and how many cells it has: every lookup of a world position
// relies on these, so they are checked for all chunks before anything looks up
// a cell of another chunk.
Fault chunk_shape_fault(const ChunkPosition& key, const Chunk& chunk, const World& world) {
  const Point origin = chunk.position.position;
  const int64_t half = world.half_dimension;
  if (!(key == chunk.position)) return fmt::format("the chunk at {:?} is kept under {:?}", origin, key.position);
  // The side of the world is a multiple of the chunk size, so a chunk holds cells
  // of the world exactly when it lies wholly inside the square of the half side.
  if (origin.x % kChunkSize != 0 || origin.y % kChunkSize != 0 || origin.x < -half ||
      int64_t{origin.x} + kChunkSize > half || origin.y < -half || int64_t{origin.y} + kChunkSize > half) {
    return fmt::format("the chunk at {:?} is not a chunk of the world", origin);
  }
  const Level& level = chunk.level;
  if (level.dimensions != Point{kChunkSize, kChunkSize} || level.cells.size() != size_t{kChunkSize * kChunkSize}) {
    return fmt::format("the chunk at {:?} has {} cells for dimensions {:?}", origin, level.cells.size(),
                       level.dimensions);
  }
  return std::nullopt;
}

Fault chunk_fault(const Chunk& chunk, const World& world, Point player_pos, WorldCounts& counts) {
  const Point origin = chunk.position.position;
  const Level& level = chunk.level;
  if (level.cells.front().tile.kind != TileKind::Empty) {
    return fmt::format("the chunk at {:?} has a tree in its first cell", origin);
  }
  for (const Cell& cell : level.cells) {
    // A blast clears a tree and leaves its colour.
    const Color color = cell.tile.color;
    const bool tree_color = color == kTreeColors[0] || color == kTreeColors[1];
    if (!tree_color && (cell.tile.kind == TileKind::Tree || color != kEmptyTileColor)) {
      return fmt::format("a cell of the chunk at {:?} has the colour {:?}", origin, color);
    }
    // Generation puts at most one item on an open cell, the start of a game only
    // on cells without one, and nothing ever puts an item down again.
    if (cell.items.empty()) continue;
    if (cell.items.size() > 1 || cell.tile.kind != TileKind::Empty) {
      return fmt::format("a cell of the chunk at {:?} holds {} items on a {:?}", origin, cell.items.size(),
                         cell.tile.kind);
    }
    if (auto fault = item_fault(cell.items.front())) return fault;
    ++counts.items;
  }
  const auto& monsters = chunk.monsters;
  for (const auto& [local, index] : level.monster_map) {
    const Point p = local.pos;
    if (p.x < 0 || p.x >= kChunkSize || p.y < 0 || p.y >= kChunkSize || index >= monsters.size() ||
        monsters[index].dead || monsters[index].position != origin + p) {
      return fmt::format("the chunk at {:?} maps {:?} to no living monster there", origin, p);
    }
  }
  // The other way round: the turn walks the living monsters of the vectors and
  // finds each again through the map, so each must be there under its own cell.
  for (size_t i = 0; i < monsters.size(); ++i) {
    const Monster& m = monsters[i];
    if (auto fault = kind_fault(m)) return fault;
    // A monster that dies or moves on stays behind, dead, where it was.
    const int64_t lx = int64_t{m.position.x} - origin.x;
    const int64_t ly = int64_t{m.position.y} - origin.y;
    if (lx < 0 || lx >= kChunkSize || ly < 0 || ly >= kChunkSize) {
      return fmt::format("the monster at {:?} is kept by the chunk at {:?}", m.position, origin);
    }
    if (m.dead) continue;
    auto it = level.monster_map.find(LevelPosition{m.position - origin});
    if (it == level.monster_map.end() || it->second != i) {
      return fmt::format("the living monster at {:?} is missing from the map of the chunk at {:?}", m.position, origin);
    }
    if (auto fault = living_monster_fault(m, world, player_pos)) return fault;
    if (m.kind == MonsterKind::Npc && chebyshev(m.position, player_pos) <= kCompanionReach) {
      ++counts.npcs_in_companion_reach;
    }
    if (is_victory_npc(m)) ++counts.living_victory_npcs;
  }
  // The walks of a turn take the living monsters from this list of the map's
  // indices: each once, in the order they were put in.
  const auto& living = level.living;
  const auto out_of_order = [](uint64_t a, uint64_t b) { return a >= b; };
  const auto not_living = [&monsters](uint64_t i) { return i >= monsters.size() || monsters[i].dead; };
  if (living.size() != level.monster_map.size() ||
      std::adjacent_find(living.begin(), living.end(), out_of_order) != living.end() ||
      std::any_of(living.begin(), living.end(), not_living)) {
    return fmt::format("the chunk at {:?} lists {} living monsters of its {}", origin, living.size(),
                       level.monster_map.size());
  }
  return std::nullopt;
}

// The end of a turn makes every chunk that the area around the player meets. The
// player then moves once more in that frame, at most, and spends the points of
// the next turn: the chunks a little inside that area are there at any time.
Fault missing_chunk_fault(const State& s) {
  const int32_t reach = s.map_size.x - (kMostActionPoints + 1);
  const Rectangle near = Rectangle::center(s.player.pos, {reach, reach});
  const World& world = s.world;
  const int64_t half = world.half_dimension;
  const Point first = world.chunk_origin(near.top_left);
  const Point last = world.chunk_origin(near.bottom_right);
  for (int64_t y = first.y; y <= last.y; y += kChunkSize) {
    for (int64_t x = first.x; x <= last.x; x += kChunkSize) {
      if (x < -half || x + kChunkSize > half || y < -half || y + kChunkSize > half) continue;
      const Point origin{static_cast<int32_t>(x), static_cast<int32_t>(y)};
      if (!world.chunks.contains(ChunkPosition{origin})) {
        return fmt::format("the chunk at {:?} near the player at {:?} was never made", origin, s.player.pos);
      }
    }
  }
  return std::nullopt;
}

// Who made the attack that ended the game, as it was just before it.
Fault perpetrator_fault(const Monster& m, const World& world, Point player_pos) {
  if (auto fault = kind_fault(m)) return fault;
  // First, so that the monster written below has a way of a search's length.
  if (auto fault = way_fault(m, world)) return fault;
  const bool attacker = m.behavior == Behavior::LoneAttacker || m.behavior == Behavior::PackAttacker;
  if (!attacker || m.dead || m.ap.value < Rational(1) || chebyshev(m.position, player_pos) != 1) {
    return fmt::format("the perpetrator {:?} could not have made the last attack", m);
  }
  return std::nullopt;
}

// Every move ends on open ground and leaves open ground behind; trees never grow,
// and a blast only clears them. A monster on the one open cell beside the player
// is bumped, which spends the point as a step does. So a player who has ever moved
// has an open cell beside it for good, and can end a turn. Only a map that walls
// in the start of a game, as some seeds make it, holds a player with none: that
// player has never moved, nor ended a turn. A new game draws its seed again past
// them, but a given seed, or a save of an earlier build, still starts there.
Fault walled_in_fault(const State& s) {
  const Point p = s.player.pos;
  // Every game starts at the world's centre.
  if (!s.world.walled_in(p) || (p == Point::zero() && s.turn == 0)) return std::nullopt;
  return fmt::format("the player at {:?} in turn {} has no open ground beside it", p, s.turn);
}

Fault player_fault(const State& s, const WorldCounts& counts) {
  const Player& p = s.player;
  const World& world = s.world;
  // The sight radius, the dimming and the bars all read the value against its
  // state's range; the decay takes halves off, and nothing takes less.
  const InclusiveRange range = Mind::range_of(p.mind.kind);
  const Rational value = p.mind.value.value;
  if (!ranged_ok(p.mind.value) || p.mind.value.min != Rational(range.low) || p.mind.value.max != Rational(range.high) ||
      value.denom() > 2) {
    return fmt::format("the mind {:?} does not keep to its state's range", p.mind);
  }
  const struct {
    const char* name;
    const RangedInt& counter;
    int32_t high;
  } counters[] = {
      {"will", p.will, 6}, {"panic", p.panic, 10}, {"stun", p.stun, 10}, {"anxiety counter", p.anxiety_counter, 7}};
  for (const auto& c : counters) {
    if (!counter_ok(c.counter, 0, c.high)) {
      return fmt::format("the player's {} {:?} lies outside its range", c.name, c.counter);
    }
  }
  // A full count becomes Will at once.
  if (p.anxiety_counter.is_max()) return std::string("the anxiety counter stands full");
  if (!count_ok(p.tolerance)) return fmt::format("a tolerance of {}", p.tolerance);
  if (!count_ok(p.current_high_streak) || !count_ok(p.longest_high_streak) ||
      p.current_high_streak > p.longest_high_streak) {
    return fmt::format("the High streaks {} and {} cannot be counted on", p.current_high_streak, p.longest_high_streak);
  }
  // Every game starts with the same refill and nothing changes it; companions take it as theirs.
  if (p.base_max_ap != 1) return fmt::format("the player's action points refill to {}", p.base_max_ap);
  if (p.ap < 0 || p.ap > p.base_max_ap + 1) return fmt::format("the player has {} action points", p.ap);
  if (!world.within_bounds(p.pos)) return fmt::format("the player stands outside the world at {:?}", p.pos);
  if (!tile_open(world, p.pos)) return fmt::format("the player stands on no open ground at {:?}", p.pos);
  if (auto fault = walled_in_fault(s)) return fault;
  // Items are only ever made with their chunks and the start of a game.
  constexpr int64_t kStartItems = 4;
  if (static_cast<int64_t>(p.inventory.size()) + counts.items >
      static_cast<int64_t>(world.chunks.size()) * kChunkSize * kChunkSize + kStartItems) {
    return fmt::format("the player carries {} items", p.inventory.size());
  }
  for (const Item& item : p.inventory) {
    if (auto fault = item_fault(item)) return fault;
  }
  // The bonuses of companions, and Victory only in a won game: a Victory NPC that
  // finds no spot gives it to a player who, no longer alive, cannot win, until the
  // next step rebuilds the bonuses. That Victory comes with no NPC, and so does the
  // one of a Victory NPC that went as the player won.
  const bool victory = p.has_bonus(CompanionBonus::Victory);
  if ((victory && s.outcome != Outcome::Won && p.alive()) ||
      static_cast<int64_t>(p.bonuses.size()) > counts.npcs_in_companion_reach + (victory ? 1 : 0)) {
    return fmt::format("the player has {} bonuses, Victory among them: {}, of {} NPCs within {} cells",
                       p.bonuses.size(), victory, counts.npcs_in_companion_reach, kCompanionReach);
  }
  if (p.perpetrator) {
    if (auto fault = perpetrator_fault(*p.perpetrator, world, p.pos)) return fault;
  }
  return std::nullopt;
}

// The camera: the view and both ends of a pan inside the world and near the
// player. The camera pans from where it looks towards the player.
constexpr int64_t kTilePixels = 21;
// The camera's own pan and the pan to a new Victory NPC.
constexpr Duration kPanTimes[] = {Duration{}, Duration::from_millis(400), Duration::from_secs(2)};

Fault camera_fault(const State& s) {
  const std::pair<const char*, Point> points[] = {
      {"view position", s.view_position}, {"pan start", s.pan_from}, {"pan end", s.pan_to}};
  for (const auto& [name, p] : points) {
    if (!s.world.within_bounds(p)) return fmt::format("the {} {:?} lies outside the world", name, p);
    if (chebyshev(p, s.player.pos) > kFarthestView) {
      return fmt::format("the {} {:?} lies too far from the player at {:?}", name, p, s.player.pos);
    }
  }
  const Timer& t = s.pan_timer;
  if (!timer_ok(t) || std::find(std::begin(kPanTimes), std::end(kPanTimes), t.total) == std::end(kPanTimes)) {
    return fmt::format("the pan runs on the timer {:?}", t);
  }
  // A finished pan rests the view on its end; a running one shifts the view by at
  // most the span it covers (and the pixel or two that its floats may round up).
  const Point offset = s.pan_offset_px;
  const auto beyond_span = [](int32_t shift, int32_t from, int32_t to) {
    return std::abs(int64_t{shift}) > std::abs(int64_t{from} - to) * kTilePixels + 2;
  };
  if (t.finished() ? (s.view_position != s.pan_to || offset != Point::zero())
                   : (beyond_span(offset.x, s.pan_from.x, s.pan_to.x) ||
                      beyond_span(offset.y, s.pan_from.y, s.pan_to.y))) {
    return fmt::format("the view at {:?} is shifted by {:?} on a pan from {:?} to {:?}", s.view_position, offset,
                       s.pan_from, s.pan_to);
  }
  return std::nullopt;
}

// The fade of a lost game: its fixed lengths, the colour of the cause, and the
// end of the fade-out, which reveals the map.
Fault fade_fault(const ScreenFade& f, const Player& player, bool reveal_map) {
  const Duration phase_length = f.phase == FadePhase::FadeOut ? f.fade_out
                                : f.phase == FadePhase::Wait  ? f.wait
                                                              : f.fade_in;
  const std::optional<CauseOfDeath> cause = player.cause_of_death();
  if (f.fade_out != Duration::from_millis(2500) || f.wait != Duration::from_millis(200) ||
      f.fade_in != Duration::from_millis(300) || !timer_ok(f.timer) || f.timer.total != phase_length ||
      (f.phase == FadePhase::Done && !f.timer.finished()) || !cause || f.color != fade_color(*cause) ||
      reveal_map != (f.phase != FadePhase::FadeOut)) {
    return fmt::format("the fade {:?} does not follow the loss", f);
  }
  return std::nullopt;
}

// Whether the window below may push the one above when it has the input.
bool pushes(Window::Kind below, Window::Kind above) {
  using K = Window::Kind;
  switch (below) {
    case K::Game:
      return above == K::MainMenu || above == K::Help || above == K::Endgame;
    case K::MainMenu:
      return above == K::Help || above == K::Message;
    case K::Endgame:
      return above == K::Help || above == K::MainMenu;
    case K::Help:
    case K::Message:
      return false;
  }
  return false;
}

// The stack as the windows build it from a new game's [Game]: each window on one
// that pushes it, and one end screen that the end of the fade-out puts over
// whatever is on top. So it is never deeper than six windows.
Fault windows_fault(const State& s, bool fade_out_over) {
  const auto& stack = s.windows.stack;
  if (stack.empty()) return std::string("the window stack is empty");
  if (!stack.front().is(Window::Kind::Game))
    return fmt::format("the window stack {:?} starts without the game", s.windows);
  bool fade_pushed = !fade_out_over;
  for (size_t i = 1; i < stack.size(); ++i) {
    const Window& w = stack[i];
    if (w.is(Window::Kind::Message) && w.text() != "Error: could not save the game." &&
        w.text() != "Error: could not load the game.") {
      return fmt::format("a message window says {:?}", w.text());
    }
    if (w.is(Window::Kind::Endgame) && !s.game_over) return std::string("an end screen over a game not over");
    if (pushes(stack[i - 1].kind(), w.kind())) continue;
    if (w.is(Window::Kind::Endgame) && !fade_pushed) {
      fade_pushed = true;
      continue;
    }
    return fmt::format("the windows cannot build the stack {:?}", s.windows);
  }
  return std::nullopt;
}

// How the game ends: a win, with the player alive and the end screen up, or a
// loss, with the fade; a game goes on only with a living player.
Fault ending_fault(const State& s) {
  const Player& p = s.player;
  const bool won = s.outcome == Outcome::Won;
  const bool lost = s.game_over && !won;
  if (won && !s.game_over) return std::string("a won game that is not over");
  if (!s.game_over && (!p.alive() || s.screen_fade || s.endgame_after_fade || s.reveal_map || p.perpetrator)) {
    return fmt::format("a game not over, with a player alive: {}, a fade: {}, the map revealed: {}", p.alive(),
                       s.screen_fade.has_value(), s.reveal_map);
  }
  // The win comes with the Victory bonus, and no turn runs after it.
  if (won &&
      (!p.alive() || s.screen_fade || s.endgame_after_fade || !s.reveal_map || !p.has_bonus(CompanionBonus::Victory))) {
    return std::string("a won game without its Victory bonus, or with a lost game's fade or player");
  }
  if (lost) {
    if (p.alive() || !s.endgame_after_fade) return std::string("a lost game with a living player");
    if (s.screen_fade) {
      if (auto fault = fade_fault(*s.screen_fade, p, s.reveal_map)) return fault;
    } else if (!s.reveal_map) {
      return std::string("a lost game whose fade ended without revealing the map");
    }
  }
  // Nothing in the program turns these on.
  if (s.cheating || s.replay || s.replay_full_speed || s.paused) {
    return std::string("a game marked as cheating or as a replay");
  }
  return std::nullopt;
}

Fault victory_npc_fault(const State& s, const WorldCounts& counts) {
  if (counts.living_victory_npcs != (s.victory_npc ? 1 : 0)) {
    return fmt::format("{} Victory NPCs live for the one named {:?}", counts.living_victory_npcs, s.victory_npc);
  }
  if (!s.victory_npc) return std::nullopt;
  const auto it = s.world.chunks.find(s.victory_npc->chunk_position);
  if (it == s.world.chunks.end() || s.victory_npc->monster_index >= it->second.monsters.size()) {
    return fmt::format("the Victory NPC {:?} names no monster", *s.victory_npc);
  }
  const Monster& m = it->second.monsters[s.victory_npc->monster_index];
  // It goes as soon as the player gets High.
  if (m.dead || !is_victory_npc(m) || s.player.mind.kind == Mind::Kind::High) {
    return fmt::format("the Victory NPC {:?} names {:?}", *s.victory_npc, m);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> find_state_fault(const State& s) {
  if (s.chunk_size != kChunkSize || s.world.chunk_size != kChunkSize) {
    return fmt::format("chunk size {} (world {}) instead of {}", s.chunk_size, s.world.chunk_size, kChunkSize);
  }
  if (s.world_size != Point{kWorldSide, kWorldSide} || s.world.half_dimension != kWorldSide / 2) {
    return fmt::format("world size {:?} (half {}) instead of {}", s.world_size, s.world.half_dimension, kWorldSide);
  }
  // The view, the simulation area around the player and the screen all follow these.
  if (s.map_size != Point{kMapSize, kMapSize} || s.panel_width != kPanelWidth ||
      s.display_size != Point{kMapSize + kPanelWidth, kMapSize}) {
    return fmt::format("display {:?} is not the map {:?} and the panel {}", s.display_size, s.map_size, s.panel_width);
  }
  if (s.world.seed != s.seed) return fmt::format("the world's seed {} is not the game's {}", s.world.seed, s.seed);
  if (!count_ok(s.turn)) return fmt::format("turn {} cannot be counted on", s.turn);
  // As many as the frame's input fills them with.
  if (s.keys.queue.size() > kMostFrameKeys || s.commands.size() > kMostQueuedCommands) {
    return fmt::format("{} keys and {} commands wait", s.keys.queue.size(), s.commands.size());
  }
  // The player first: the walk over the chunks looks at cells around it.
  if (!s.world.within_bounds(s.player.pos)) {
    return fmt::format("the player stands outside the world at {:?}", s.player.pos);
  }
  if (auto fault = missing_chunk_fault(s)) return fault;
  for (const auto& [key, chunk] : s.world.chunks) {
    if (auto fault = chunk_shape_fault(key, chunk, s.world)) return fault;
  }
  WorldCounts counts;
  for (const auto& [key, chunk] : s.world.chunks) {
    if (auto fault = chunk_fault(chunk, s.world, s.player.pos, counts)) return fault;
  }
  if (auto fault = player_fault(s, counts)) return fault;
  if (auto fault = ending_fault(s)) return fault;
  const bool lost = s.game_over && s.outcome == Outcome::NotWon;
  const bool fade_out_over = lost && (!s.screen_fade || s.screen_fade->phase != FadePhase::FadeOut);
  if (auto fault = windows_fault(s, fade_out_over)) return fault;
  if (auto fault = camera_fault(s)) return fault;
  if (auto fault = victory_npc_fault(s, counts)) return fault;
  return std::nullopt;
}

}  // namespace tarnwick
