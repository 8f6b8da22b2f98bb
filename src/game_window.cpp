#include "game_window.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <absl/container/flat_hash_map.h>

#include "ai.h"
#include "animation.h"
#include "camera.h"
#include "count.h"
#include "log.h"
#include "player_turn.h"
#include "simulation_area.h"
#include "window_stack.h"
#include "windows/sidebar_layout.h"

namespace tarnwick {
namespace {

// The wait must exceed this value: at 49 ms a replay still waits, at 50 it steps.
constexpr uint64_t kReplayStepMillis = 49;

std::optional<Command> sidebar_command(SidebarAction action) {
  switch (action) {
    case SidebarAction::UseFood: return Command::UseFood;
    case SidebarAction::UseDose: return Command::UseDose;
    case SidebarAction::UseCardinalDose: return Command::UseCardinalDose;
    case SidebarAction::UseDiagonalDose: return Command::UseDiagonalDose;
    case SidebarAction::UseStrongDose: return Command::UseStrongDose;
    // These two open windows and are handled in process_game before this is called, so they have
    // no command.
    case SidebarAction::MainMenu:
    case SidebarAction::Help: return std::nullopt;
  }
  return std::nullopt;
}

// Monsters outside the area are not asked, so they cannot hold up the end of the turn.
bool any_monster_with_ap(World& world, const Rectangle& area) {
  bool found = false;
  for_each_living_monster(world, area, [&found](const Monster& m) { found = found || m.ap.to_int() > 0; });
  return found;
}

void log_turn_statistics(State& state, const Rectangle& area) {
  // Saves the walk over the monsters when the line would not be logged.
  if (!log::game()->should_log(spdlog::level::debug)) return;
  int32_t living = 0;
  int32_t active = 0;
  int64_t total_ap = 0;
  for_each_living_monster(state.world, area, [&](const Monster& m) {
    ++living;
    if (m.ap.to_int() > 0) ++active;
    total_ap += m.ap.to_int();
  });
  TW_DEBUG(game, "Player AP: {}, monsters: {}, active mon: {}, total mon AP: {}", state.player.ap, living, active,
           total_ap);
}

// Keys typed while the queue is full are dropped; the click goes first whatever
// waits, and pushes the newest typed command out.
void queue_commands(State& state, std::optional<Command> item_action) {
  for (const Key& key : state.keys.queue) {
    if (state.commands.size() >= kMostTypedCommands) break;
    if (std::optional<Command> command = key_command(key)) state.commands.push_back(*command);
  }
  state.keys.queue.clear();
  if (item_action) {
    state.commands.push_front(*item_action);
    if (state.commands.size() > kMostQueuedCommands) state.commands.pop_back();
  }
}

void decay_mind(Player& player) {
  // With the bonus each turn takes half a point, so a full point is lost every two turns.
  const int32_t d = player.has_bonus(CompanionBonus::HalveExhaustion) ? 2 : 1;
  Mind& mind = player.mind;
  mind.value = mind.value.add(Rational(-1, d));
  // A mind that runs out turns into Withdrawal at 15. One already in Withdrawal is left at its
  // minimum; without that test it would jump back to 15.
  if (mind.kind != Mind::Kind::Withdrawal && mind.value.is_min()) {
    // This replaces the player's own mind, since the name is a reference.
    mind = Mind::withdrawal(RangedInt::make(15, Mind::kWithdrawalRange));
  }
}

void end_turn(State& state, const Rectangle& area) {
  TW_DEBUG(game, "Starting new turn for player and monsters.");
  Player& player = state.player;
  if (player.alive()) {
    player.stun = player.stun.add(-1);
    player.panic = player.panic.add(-1);
    decay_mind(player);
    player.ap = player.base_max_ap + (player.has_bonus(CompanionBonus::ExtraActionPoint) ? 1 : 0);
  }
  for_each_living_monster(state.world, area, [](Monster& m) {
    m.ap.value = Rational(m.ap.max.whole_part());
    m.trail.reset();
  });
  TW_DEBUG(game, "Turn {} has ended.", state.turn);
  state.turn = add_to_count(state.turn, 1);
  // Making a chunk for each cell of the area is the same as making each chunk the
  // area touches once.
  const int32_t size = state.world.chunk_size;
  const Point first = state.world.chunk_origin(area.top_left);
  const Point last = state.world.chunk_origin(area.bottom_right);
  for (int64_t y = first.y; y <= last.y; y += size) {
    for (int64_t x = first.x; x <= last.x; x += size) {
      state.world.ensure_chunk({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
  }
}

// The Victory NPC leaves a player who got High.
void dismiss_victory_npc(State& state) {
  // Clears the stored id at once, so a later call finds nothing and returns.
  const std::optional<MonsterId> id = std::exchange(state.victory_npc, std::nullopt);
  if (!id) return;
  TW_INFO(game, "Player got High, the Victory NPC dissapears!");
  const Chunk* chunk = state.world.chunk(id->chunk_position.position);
  // The id is a chunk position and an index, either of which may no longer lead to a monster.
  if (chunk == nullptr || id->monster_index >= chunk->monsters.size()) return;
  state.world.remove_monster(chunk->monsters[id->monster_index].position);
}

// Called each frame while an explosion lasts, so what enters its tiles later is hit as well. A
// tile may carry both effects.
void apply_explosion(State& state) {
  if (!state.explosion) return;
  for (const AreaTile& tile : state.explosion->tiles()) {
    if (tile.effect.contains(TileEffect::KILL)) {
      if (Monster* m = state.world.monster_on_pos(tile.pos); m != nullptr && !m->invincible) {
        // Marked before the removal, as the pointer must not be relied on once the world has
        // changed its monsters.
        m->dead = true;
        state.world.remove_monster(tile.pos);
      }
    }
    if (tile.effect.contains(TileEffect::DESTROY)) {
      if (Cell* cell = state.world.cell_mut(tile.pos)) {
        cell->tile.kind = TileKind::Empty;
        // The items go with the tile; a position without a cell is skipped.
        cell->items.clear();
      }
    }
  }
}

Verification current_verification(const State& state) {
  Verification v;
  v.turn = state.turn;
  v.chunk_count = state.world.chunks.size();
  v.player_pos = state.player.pos;
  for (const auto& [position, chunk] : state.world.chunks) {
    for (const Monster& m : living_monsters(chunk)) {
      if (!m.dead) v.monsters.push_back({m.position, chunk.position.position, m.kind});
    }
  }
  std::stable_sort(v.monsters.begin(), v.monsters.end(), [](const VerificationMonster& a, const VerificationMonster& b) {
    return std::tuple(a.position.x, a.position.y, static_cast<uint32_t>(a.kind)) <
           std::tuple(b.position.x, b.position.y, static_cast<uint32_t>(b.kind));
  });
  return v;
}

std::string pair_text(const VerificationMonster& m) {
  return fmt::format("({:?}, {:?})", m.chunk_position, m.kind);
}

// Logs every difference; true when the game matches the record.
bool verify(const Verification& expected, const Verification& actual) {
  if (expected.chunk_count != actual.chunk_count) {
    TW_ERROR(game, "Expected chunks: {}, actual: {}", expected.chunk_count, actual.chunk_count);
  }
  if (expected.player_pos != actual.player_pos) {
    TW_ERROR(game, "Expected player position: {}, actual: {}", expected.player_pos, actual.player_pos);
  }
  if (expected.monsters.size() != actual.monsters.size()) {
    TW_ERROR(game, "Expected monster count: {}, actual: {}", expected.monsters.size(), actual.monsters.size());
  }
  if (expected.monsters != actual.monsters) {
    // Indexing by position pairs the monsters up, so one missing entry does not make all later
    // ones look wrong. If two share a position, the later one is kept.
    const auto by_position = [](const std::vector<VerificationMonster>& list) {
      absl::flat_hash_map<Point, VerificationMonster> map;
      for (const VerificationMonster& m : list) map[m.position] = m;
      return map;
    };
    const auto expected_map = by_position(expected.monsters);
    const auto actual_map = by_position(actual.monsters);
    for (const auto& [pos, e] : expected_map) {
      auto it = actual_map.find(pos);
      if (it == actual_map.end()) {
        TW_ERROR(game, "Monster expected at {}: {}, but it's not there.", pos, pair_text(e));
      } else if (it->second.chunk_position != e.chunk_position || it->second.kind != e.kind) {
        TW_ERROR(game, "Monster at {} differ. Expected: {}, actual: {}", pos, pair_text(e), pair_text(it->second));
      }
    }
    // The loop above starts from the expected monsters and cannot see extra ones; this one finds
    // them.
    for (const auto& [pos, a] : actual_map) {
      if (!expected_map.contains(pos)) TW_ERROR(game, "There is an unexpected monster at: {}: {}.", pos, pair_text(a));
    }
  }
  // The result rests on the whole records, not on which messages were logged above.
  return expected == actual;
}

}  // namespace

std::optional<Command> key_command(const Key& key) {
  switch (key.code) {
    case KeyCode::K: case KeyCode::NumPad8: case KeyCode::Up: return Command::N;
    case KeyCode::J: case KeyCode::NumPad2: case KeyCode::Down: return Command::S;
    case KeyCode::H: case KeyCode::NumPad4: return Command::W;
    case KeyCode::L: case KeyCode::NumPad6: return Command::E;
    case KeyCode::Y: case KeyCode::NumPad7: return Command::NW;
    case KeyCode::U: case KeyCode::NumPad9: return Command::NE;
    case KeyCode::B: case KeyCode::NumPad1: return Command::SW;
    case KeyCode::N: case KeyCode::NumPad3: return Command::SE;
    case KeyCode::Left:
      // Left and Right stand in for the diagonals on keyboards without a keypad: Ctrl leans down
      // and Shift up, so Ctrl and Left is SW. With both held they cancel out and the move is
      // straight.
      if (key.ctrl && !key.shift) return Command::SW;
      if (key.shift && !key.ctrl) return Command::NW;
      return Command::W;
    case KeyCode::Right:
      if (key.ctrl && !key.shift) return Command::SE;
      if (key.shift && !key.ctrl) return Command::NE;
      return Command::E;
    case KeyCode::D1: case KeyCode::E: return Command::UseFood;
    case KeyCode::D2: return Command::UseDose;
    case KeyCode::D3: return Command::UseCardinalDose;
    case KeyCode::D4: return Command::UseDiagonalDose;
    case KeyCode::D5: return Command::UseStrongDose;
    default: return std::nullopt;
  }
}

// The returned result matters for replays: a failed check is reported, but the rest of the frame
// is still carried out.
GameResult process_game(State& state, const TextMetrics& metrics, Duration dt) {
  // 1-3: the side panel, the window keys and the end screen.
  std::optional<Command> item_action;
  if (state.mouse.left_clicked) {
    const SidebarLayout layout = sidebar_layout(state.map_size.x, state.panel_width, state.display_size,
                                                state.player.inventory, state.mouse.tile_pos, metrics);
    if (layout.under_mouse == SidebarAction::MainMenu) {
      state.windows.push(Window::main_menu());
      return GameResult::Continue;
    }
    if (layout.under_mouse == SidebarAction::Help) {
      state.windows.push(Window::help());
      return GameResult::Continue;
    }
    // Kept until queue_commands below, since the click must not act before the turn step.
    if (layout.under_mouse) item_action = sidebar_command(*layout.under_mouse);
  }
  // A clicked item wins over Esc and the question mark in the same frame.
  if (!item_action) {
    if (state.keys.matches_code(KeyCode::Esc)) {
      state.windows.push(Window::main_menu());
      return GameResult::Continue;
    }
    if (state.keys.matches_code(KeyCode::QuestionMark)) {
      state.windows.push(Window::help());
      return GameResult::Continue;
    }
  }
  // While the screen is still fading, input does not open the end window.
  if (state.game_over && !state.screen_fade) {
    if (!state.keys.queue.empty()) {
      // The key that opens the window is taken out, so that it is not also read as a choice inside
      // it.
      state.keys.queue.pop_front();
      state.windows.push(Window::endgame());
      return GameResult::Continue;
    }
    if (state.mouse.right_clicked) {
      state.windows.push(Window::endgame());
      return GameResult::Continue;
    }
  }

  // 4-5: the replay controls and pacing.
  bool step_one = false;
  if (state.replay && state.keys.matches_code(KeyCode::Space)) state.paused = !state.paused;
  // Right is asked for only while paused; otherwise it stays in the queue as a move to the east.
  if (state.paused) step_one = state.keys.matches_code(KeyCode::Right);
  bool replay_due = false;
  if (state.replay && !state.paused &&
      (state.replay_step.as_millis() > kReplayStepMillis || state.replay_full_speed)) {
    // The wait starts over from zero and excess time is not carried over, so a slow frame does not
    // cause a burst of steps.
    state.replay_step = Duration{};
    replay_due = true;
  }

  // Comes before the pan timer is read below, so that a pan begun or finished in this frame
  // counts.
  update_pan(state, dt);

  // Remembered before anything acts, so that a death during this very frame can be told from an
  // earlier one.
  const bool alive_at_start = state.player.alive();
  // A replay holds its next command until the explosion and the pan are over.
  const bool replay_busy = state.replay && (state.explosion || !state.pan_timer.finished());
  const Rectangle area = simulation_area(state.player.pos, state.map_size);

  GameResult result = GameResult::Continue;
  // A live game takes a step in each frame that is not paused; a replay needs its pacing or a
  // single step.
  const bool turn_step_due = step_one || replay_due || (!state.replay && !state.paused);
  if (turn_step_due && !replay_busy && state.outcome != Outcome::Won) {
    log_turn_statistics(state, area);
    queue_commands(state, item_action);

    Player& player = state.player;
    // Comparing with this afterwards shows whether the player really acted, as a command may cost
    // nothing.
    const int32_t ap_before = player.ap;
    if (player.ap > 0) process_player(state, area);
    const bool spent = player.ap < ap_before;

    if (state.explosion) {
      TW_DEBUG(game, "Monster's waiting for the explosion to end.");
    } else if (player.ap == 0 || spent) {
      process_monsters(state.world, player, area, state.rng);
    } else {
      TW_DEBUG(game, "Monsters waiting for player.");
    }

    if (spent && player.mind.kind == Mind::Kind::High) dismiss_victory_npc(state);

    const bool turn_over = player.ap <= 0 && !any_monster_with_ap(state.world, area);
    // Must run before end_turn, which raises the turn number, refills the points and may add
    // chunks, all of which would make the comparison fail.
    if (state.replay && turn_over && !state.verifications.empty()) {
      const Verification expected = std::move(state.verifications.front());
      state.verifications.pop_front();
      if (!verify(expected, current_verification(state))) {
        TW_ERROR(game, "Validation failed!");
        result = GameResult::ReplayFailed;
      } else if (alive_at_start && !player.invincible && !player.alive() && !state.commands.empty()) {
        TW_ERROR(game, "Game quit too early -- there are still {} commands queued up.", state.commands.size());
        result = GameResult::ReplayFailed;
      }
    }
    if (turn_over) end_turn(state, area);
  }

  // Outside the turn step, so it also runs in frames where nobody moves. It comes before the
  // game-over check, which then sees the explosion's effects.
  apply_explosion(state);
  check_game_over(state, alive_at_start);
  if (state.explosion) {
    // Advanced after its effects were applied, so a new explosion strikes its first tiles before
    // it grows. Resetting it lets the monsters and a waiting replay go on.
    state.explosion->update(dt);
    if (state.explosion->finished()) state.explosion.reset();
  }
  // Last, so that the camera follows the position the player has reached in this frame.
  update_camera(state);
  return result;
}

}  // namespace tarnwick
