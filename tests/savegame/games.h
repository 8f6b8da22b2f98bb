#pragma once
// Games to save in tests: a fresh one, and one with something in every queue and option.
#include <cstdint>

#include "camera.h"
#include "new_game.h"
#include "state.h"
#include "victory_npc.h"

namespace tarnwick::savegame::testing {

constexpr int32_t kSide = 1'073'741'824;

inline State fresh_game(uint32_t seed = 20261221) {
  return new_game_with_seed(seed, {kSide, kSide}, 30, 17, {47, 30}, false, ReplayLog(), false);
}

// A game with something in every optional and every queue, as the rules leave
// it: Will full brought the Victory NPC, a Depression's hit has just ended the
// game, the fade runs, and the keys of the frame wait behind a failed load.
inline State busy_game() {
  State s = fresh_game();
  s.keys.queue = {Key::plain(KeyCode::A), Key{KeyCode::QuestionMark, true, false, true}};
  s.commands = {Command::NE, Command::UseFood};
  s.mouse = {{3, 4}, {70, 90}, true, false, true, false};
  s.clock = Duration{12, 345};
  s.turn = 17;
  s.help_page = HelpPage::Legend;
  s.player.inventory.push_back({ItemKind::Food, Modifier::Attribute{0, 10}, 0});
  s.player.will = s.player.will.add(6);
  generate_victory_npc(s);
  Monster depression = Monster::make(MonsterKind::Depression, s.player.pos + Point{1, 0}, s.rng);
  depression.ap.value = Rational(2);
  s.player.take_effect(Modifier::Death{});
  s.player.perpetrator = depression;
  check_game_over(s, true);
  s.windows.push(Window::main_menu());
  s.windows.push(Window::message("Error: could not load the game."));
  return s;
}

// A busy game with its world cut to the chunk the player stands on.
inline State small_busy_game() {
  State s = busy_game();
  const ChunkPosition start{{0, 0}};
  Chunk kept = s.world.chunks.at(start);
  s.world.chunks.clear();
  s.world.chunks.emplace(start, std::move(kept));
  s.victory_npc.reset();
  if (!s.world.chunks.at(start).monsters.empty()) s.victory_npc = MonsterId{start, 0};
  return s;
}

}  // namespace tarnwick::savegame::testing
