#pragma once
// Saves from the middle of real games: seeded games played frame by frame
// through `update` by a bot that walks towards what a situation needs, saved
// from the main menu at the first frame that shows the situation. The fuzz
// target that changes saved fields starts from these.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "command.h"
#include "engine/engine.h"
#include "engine/text_layout.h"
#include "game_window.h"
#include "new_game.h"
#include "pathfinding.h"
#include "simulation_area.h"
#include "state.h"
#include "update.h"

namespace tarnwick::savegame::testing {

inline bool monster_acting_near(const State& s, int32_t reach) {
  bool found = false;
  for_each_living_monster(s.world, simulation_area(s.player.pos, s.map_size), [&](const Monster& m) {
    const Point d = m.position - s.player.pos;
    found = found || (m.ap.to_int() > 0 && std::max(std::abs(d.x), std::abs(d.y)) <= reach);
  });
  return found;
}

inline bool carries(const State& s, ItemKind kind) {
  return std::any_of(s.player.inventory.begin(), s.player.inventory.end(),
                     [kind](const Item& item) { return item.kind == kind; });
}

inline bool has_companion(const State& s) {
  if (s.game_over) return false;
  bool found = false;
  for_each_living_monster(s.world, simulation_area(s.player.pos, s.map_size), [&](const Monster& m) {
    found = found || (m.kind == MonsterKind::Npc && m.accompanying_player);
  });
  return found && !s.player.bonuses.empty();
}

constexpr std::array<ItemKind, 5> kAllItemKinds = {ItemKind::Food, ItemKind::Dose, ItemKind::CardinalDose,
                                                   ItemKind::DiagonalDose, ItemKind::StrongDose};

// What the bot walks towards: the nearest cell that holds it, if any.
enum class Goal { Wander, MissingItem, Npc, Food, Dose };

struct Situation {
  std::string_view name;
  uint32_t seed;
  // A change before play starts, to reach a late situation in a few hundred frames.
  void (*prepare)(State&);
  Goal goal;
  // The game in the frame to save.
  bool (*holds)(const State&);
  // What the saved game shows (the blast itself is never saved).
  bool (*shows)(const State&);
};

inline void no_preparation(State&) {}
inline void strong_will(State& s) { s.player.will = RangedInt::make(6, {0, 6}); }
// A player who has eaten its fill and carries food: turns to walk out of the
// start area, where no NPC lives.
inline void fed(State& s) {
  s.player.mind = Mind::sober(RangedInt::make(20, Mind::kSoberRange));
  s.player.inventory.assign(4, Item{ItemKind::Food, Modifier::Attribute{0, 10}, 0});
}
// Long enough a High to walk to every kind of item: what a player who has just
// taken a strong dose has.
inline void strong_will_high(State& s) {
  strong_will(s);
  s.player.mind = Mind::high(RangedInt::make(60, Mind::kHighRange));
}
inline void nearly_exhausted(State& s) { s.player.mind = Mind::withdrawal(RangedInt::make(3, Mind::kWithdrawalRange)); }

// Every situation but the last is one of a game still being played.
inline bool playing(const State& s) { return !s.game_over && s.player.alive(); }

inline bool acting_monsters(const State& s) { return playing(s) && s.turn >= 3 && monster_acting_near(s, 4); }
inline bool all_kinds_carried(const State& s) {
  return playing(s) &&
         std::all_of(kAllItemKinds.begin(), kAllItemKinds.end(), [&](ItemKind k) { return carries(s, k); });
}
inline bool blast_running(const State& s) { return playing(s) && s.explosion != nullptr && s.turn > 2; }
inline bool blast_waiting(const State& s) { return playing(s) && s.player.ap == 0; }
inline bool high_among_monsters(const State& s) {
  return playing(s) && s.player.mind.kind == Mind::Kind::High && s.turn >= 5 && monster_acting_near(s, 15);
}
inline bool withdrawal_among_monsters(const State& s) {
  return playing(s) && s.player.mind.kind == Mind::Kind::Withdrawal && s.turn >= 8 && monster_acting_near(s, 15);
}
inline bool victory_npc_walking(const State& s) { return playing(s) && s.victory_npc.has_value() && s.turn >= 4; }
inline bool fading_out(const State& s) {
  return s.game_over && s.screen_fade.has_value() && s.screen_fade->phase == FadePhase::FadeOut &&
         s.outcome == Outcome::NotWon;
}

inline const std::array<Situation, 8> kSituations = {{
    {"monsters_acting", 11, no_preparation, Goal::Wander, acting_monsters, acting_monsters},
    {"carried_doses_and_food", 12, strong_will_high, Goal::MissingItem, all_kinds_carried, all_kinds_carried},
    {"companion", 13, fed, Goal::Npc, has_companion, has_companion},
    {"running_blast", 14, no_preparation, Goal::Food, blast_running, blast_waiting},
    {"high", 15, no_preparation, Goal::Dose, high_among_monsters, high_among_monsters},
    {"withdrawal", 16, no_preparation, Goal::Wander, withdrawal_among_monsters, withdrawal_among_monsters},
    {"victory_npc_on_its_way", 17, strong_will, Goal::Wander, victory_npc_walking, victory_npc_walking},
    {"lost_game_fading", 18, nearly_exhausted, Goal::Wander, fading_out, fading_out},
}};

inline bool wanted(const State& s, Goal goal, const Cell& cell, const Monster* monster) {
  switch (goal) {
    case Goal::Wander: return false;
    case Goal::Npc: return monster != nullptr && monster->kind == MonsterKind::Npc && !monster->accompanying_player;
    case Goal::MissingItem:
      return std::any_of(cell.items.begin(), cell.items.end(), [&](const Item& i) { return !carries(s, i.kind); });
    case Goal::Food:
      return std::any_of(cell.items.begin(), cell.items.end(), [](const Item& i) { return i.kind == ItemKind::Food; });
    case Goal::Dose:
      return std::any_of(cell.items.begin(), cell.items.end(), [](const Item& i) { return i.kind != ItemKind::Food; });
  }
  return false;
}

inline std::optional<Point> nearest_goal(const State& s, Goal goal) {
  constexpr int32_t kReach = 25;
  for (int32_t r = 1; r <= kReach; ++r) {
    for (int32_t dy = -r; dy <= r; ++dy) {
      for (int32_t dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const Point p = s.player.pos + Point{dx, dy};
        const Cell* cell = s.world.cell(p);
        if (cell != nullptr && wanted(s, goal, *cell, s.world.monster_on_pos(p))) return p;
      }
    }
  }
  return std::nullopt;
}

inline constexpr std::array<KeyCode, 8> kBotMoveKeys = {KeyCode::K, KeyCode::J, KeyCode::H, KeyCode::L,
                                                        KeyCode::Y, KeyCode::U, KeyCode::B, KeyCode::N};

inline Point key_step(KeyCode code) { return *move_offset(*key_command(Key::plain(code))); }

// A step towards the goal when it is free, else mostly along the heading (the
// start area holds no monster near the player), else a random free one; food to
// eat when the blast is the goal or withdrawal is near its end.
inline Key bot_key(const State& s, Goal goal, KeyCode heading, std::mt19937& rng) {
  const bool hungry = s.player.mind.kind == Mind::Kind::Withdrawal && s.player.mind.value.to_int() < 5;
  if ((goal == Goal::Food || hungry) && carries(s, ItemKind::Food)) return Key::plain(KeyCode::D1);
  const auto free = [&](KeyCode code) {
    const Point target = s.player.pos + key_step(code);
    return s.world.monster_on_pos(target) != nullptr ||
           s.world.walkable(target, Blocker::WALL | Blocker::MONSTER, s.player.pos);
  };
  if (rng() % 4 != 0) {
    const std::optional<Point> target = nearest_goal(s, goal);
    Point d = target ? *target - s.player.pos : key_step(heading);
    if (target) {
      const std::vector<Point> path = find_path(s.player.pos, *target, s.world, Blocker::WALL, s.player.pos);
      if (!path.empty()) d = path.back() - s.player.pos;
    }
    const Point step{(d.x > 0) - (d.x < 0), (d.y > 0) - (d.y < 0)};
    for (KeyCode code : kBotMoveKeys) {
      if (key_step(code) == step && free(code)) return Key::plain(code);
    }
  }
  std::vector<KeyCode> open;
  for (KeyCode code : kBotMoveKeys) {
    if (free(code)) open.push_back(code);
  }
  if (open.empty()) return Key::plain(KeyCode::K);
  return Key::plain(open[rng() % open.size()]);
}

// The chunks of the area around the player, which a game always has, and the
// Victory NPC's: a save of nine chunks at most. The game makes the others again
// as the player walks towards them.
inline void keep_chunks_near_player(State& s) {
  const Rectangle area = simulation_area(s.player.pos, s.map_size);
  std::vector<ChunkPosition> dropped;
  for (const auto& [key, chunk] : s.world.chunks) {
    const Rectangle square = Rectangle::from_point_and_size(chunk.position.position, {s.chunk_size, s.chunk_size});
    if (!square.intersects(area) && !(s.victory_npc && s.victory_npc->chunk_position == key)) dropped.push_back(key);
  }
  for (const ChunkPosition& key : dropped) s.world.chunks.erase(key);
  // A monster that remembers a way into a dropped chunk forgets it, as one that
  // has just lost its way would: it searches afresh.
  for (auto& [key, chunk] : s.world.chunks) {
    for (Monster& m : chunk.monsters) {
      const bool leaves = std::any_of(m.path.begin(), m.path.end(), [&](Point p) { return s.world.cell(p) == nullptr; });
      if (leaves) m.path.clear();
    }
  }
}

// The game of one seed at the frame to save, or none when it ends first.
inline std::optional<State> play_seed_to(const Situation& situation, uint32_t seed) {
  constexpr int kMostFrames = 5'000;
  State s = new_game_with_seed(seed, {kWorldSide, kWorldSide}, kMapSize, kPanelWidth,
                               {kMapSize + kPanelWidth, kMapSize}, false, ReplayLog(), false);
  situation.prepare(s);
  std::mt19937 rng(seed);
  const KeyCode heading = kBotMoveKeys[seed % kBotMoveKeys.size()];
  Settings settings;
  Metrics metrics;
  Display display(s.display_size, {15, 15});
  for (int frame = 0; frame < kMostFrames; ++frame) {
    if (situation.holds(s)) return s;
    if (s.game_over) return std::nullopt;
    // Like a player who waits for the blast and the monsters before the next key.
    std::vector<Key> keys;
    if (s.commands.empty() && s.player.ap > 0 && s.explosion == nullptr) {
      keys.push_back(bot_key(s, situation.goal, heading, rng));
    }
    const RunningState result =
        update(s, Duration::from_millis(16), s.display_size, 60, keys, Mouse{}, settings, metrics, display);
    if (!result.is(RunningState::Kind::Running)) return std::nullopt;
  }
  return std::nullopt;
}

// The first of the situation's seeds whose game comes to it.
inline std::optional<State> play_to(const Situation& situation) {
  for (uint32_t seed = situation.seed; seed < situation.seed + 1000 * 100; seed += 1000) {
    if (std::optional<State> s = play_seed_to(situation, seed)) return s;
  }
  return std::nullopt;
}

// As the main menu's Save and Quit writes it, with the menu on the stack.
inline State as_saved(State s) {
  keep_chunks_near_player(s);
  s.windows.push(Window::main_menu());
  return s;
}

}  // namespace tarnwick::savegame::testing
