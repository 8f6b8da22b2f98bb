#pragma once
// Games to save in tests: a fresh one, and one with something in every queue and option.
#include <cstdint>

#include "new_game.h"
#include "state.h"

namespace tarnwick::savegame::testing {

constexpr int32_t kSide = 1'073'741'824;

inline State fresh_game(uint32_t seed = 20261221) {
  return new_game_with_seed(seed, {kSide, kSide}, 30, 17, {47, 30}, false, ReplayLog(), false);
}

// A game with something in every optional and every queue, as saving from the
// main menu of a running game could find it.
inline State busy_game() {
  State s = fresh_game();
  s.keys.queue = {Key::plain(KeyCode::A), Key{KeyCode::QuestionMark, true, false, true}};
  s.commands = {Command::NE, Command::UseFood};
  s.mouse = {{3, 4}, {70, 90}, true, false, true, false};
  s.screen_fade = ScreenFade{{10, 20, 30}, Duration::from_millis(500), Duration::from_millis(250),
                             Duration::from_millis(750), Timer::make(Duration::from_millis(500)), FadePhase::Wait};
  s.clock = Duration{12, 345};
  s.turn = 17;
  s.windows.push(Window::message("Error: could not save the game."));
  s.windows.push(Window::main_menu());
  s.help_page = HelpPage::Legend;
  s.player.inventory.push_back({ItemKind::Food, Modifier::Attribute{0, 10}, 0});
  for (auto& [pos, chunk] : s.world.chunks) {
    if (!chunk.monsters.empty()) {
      s.victory_npc = MonsterId{pos, chunk.monsters.size() - 1};
      break;
    }
  }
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
