#include "update.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "frame_windows.h"
#include "game_window.h"
#include "log.h"
#include "new_game.h"
#include "save_file.h"
#include "windows/endgame_layout.h"
#include "windows/help.h"
#include "windows/main_menu.h"
#include "windows/message.h"

namespace tarnwick {

namespace {

constexpr const char* kSaveFailed = "Error: could not save the game.";
constexpr const char* kLoadFailed = "Error: could not load the game.";
constexpr size_t kLoadBufferRoom = 1'000'000;

// What the top window asked for; carried out after its input.
enum class Request : uint8_t { None, Stop, NewGame, SaveAndQuit, Load };

// Removes the oldest key and returns it, whichever it is; an empty queue gives nullopt. Since it
// accepts any key, tests for particular keys have to come before it.
std::optional<Key> take_front(Keys& keys) {
  if (keys.queue.empty()) return std::nullopt;
  const Key key = keys.queue.front();
  keys.queue.pop_front();
  return key;
}

// The mouse counterpart of the keys in main_menu_input: an entry and its key should lead to the
// same action, so change both together.
Request main_menu_entry(MenuItem item, State& state, Settings& settings) {
  switch (item) {
    case MenuItem::Resume:
      state.windows.pop();
      return Request::None;
    case MenuItem::NewGame:
      return Request::NewGame;
    case MenuItem::Help:
      state.windows.push(Window::help());
      return Request::None;
    case MenuItem::Fullscreen:
      settings.fullscreen = !settings.fullscreen;
      return Request::None;
    case MenuItem::SaveAndQuit:
      return Request::SaveAndQuit;
    case MenuItem::Load:
      return Request::Load;
    case MenuItem::Quit:
      return Request::Stop;
  }
  return Request::None;
}

Request main_menu_input(State& state, Settings& settings, const TextMetrics& metrics) {
  if (state.mouse.left_clicked) {
    // The layout is worked out anew from the current State, so the hit test needs nothing kept
    // from the last drawing. A click beside the entries falls through to the keys.
    const MenuLayout layout = main_menu_layout(state, metrics);
    if (layout.under_mouse) return main_menu_entry(*layout.under_mouse, state, settings);
  }
  Keys& keys = state.keys;
  if (keys.matches_code(KeyCode::Esc) || keys.matches_code(KeyCode::R) || state.mouse.right_clicked) {
    state.windows.pop();
  } else if (keys.matches_code(KeyCode::N)) {
    return Request::NewGame;
  } else if (keys.matches_code(KeyCode::QuestionMark) || keys.matches_code(KeyCode::H)) {
    state.windows.push(Window::help());
  } else if (keys.matches_code(KeyCode::F)) {
    settings.fullscreen = !settings.fullscreen;
  } else if (keys.matches_code(KeyCode::S)) {
    return Request::SaveAndQuit;
  } else if (keys.matches_code(KeyCode::Q)) {
    return Request::Stop;
  } else if (keys.matches_code(KeyCode::L)) {
    return Request::Load;
  }
  return Request::None;
}

void help_input(State& state, const TextMetrics& metrics) {
  Keys& keys = state.keys;
  // Closing is tested first and returns, so a frame with both Esc and an arrow key leaves
  // help_page as it was.
  if (keys.matches_code(KeyCode::Esc) || state.mouse.right_clicked) {
    state.windows.pop();
    return;
  }
  if (state.mouse.left_clicked && help_link_click(state, metrics)) return;
  if (keys.matches_code(KeyCode::Right)) {
    state.help_page = next_help_page(state.help_page);
  } else if (keys.matches_code(KeyCode::Left)) {
    state.help_page = prev_help_page(state.help_page);
  }
}

Request endgame_input(State& state, const TextMetrics& metrics) {
  if (state.mouse.left_clicked) {
    // A left click anywhere but on a button does nothing, and the keys wait.
    const EndgameLayout layout =
        endgame_layout(state.display_size.x, state.mouse.tile_pos.x, state.mouse.tile_pos.y, metrics);
    if (!layout.under_mouse) return Request::None;
    switch (*layout.under_mouse) {
      case EndgameAction::NewGame:
        return Request::NewGame;
      case EndgameAction::Help:
        state.windows.push(Window::help());
        return Request::None;
      case EndgameAction::MainMenu:
        state.windows.push(Window::main_menu());
        return Request::None;
    }
    return Request::None;
  }
  Keys& keys = state.keys;
  // The named keys are tested before take_front, which accepts any key: the other way round, N or
  // Esc would just close the screen.
  if (keys.matches_code(KeyCode::N)) return Request::NewGame;
  if (keys.matches_code(KeyCode::Esc)) {
    state.windows.push(Window::main_menu());
  } else if (keys.matches_code(KeyCode::QuestionMark) || keys.matches_code(KeyCode::H)) {
    state.windows.push(Window::help());
  } else if (take_front(keys) || state.mouse.right_clicked) {
    state.windows.pop();
  }
  return Request::None;
}

void message_input(State& state) {
  if (take_front(state.keys) || state.mouse.left_clicked || state.mouse.right_clicked) state.windows.pop();
}

// A failed save leaves the game running and any older save file in place.
RunningState save_and_quit(State& state) {
  // A finished game is not written: the request is dropped without a message and the frame goes
  // on.
  if (state.game_over) return RunningState::running();
  const auto fail = [&](const std::string& error) {
    TW_ERROR(game, "Error saving the game: {}", error);
    state.windows.push(Window::message(kSaveFailed));
    return RunningState::running();
  };
  auto encoded = encode_saved_game(state);
  if (const auto* error = std::get_if<std::string>(&encoded)) return fail(*error);
  if (const auto error = write_file_replacing(kSaveFileName, std::get<std::vector<uint8_t>>(encoded))) {
    return fail(*error);
  }
  return RunningState::stopped();
}

// The running game is replaced only by a file that reads, decodes and passes the
// checks whole; the file goes only then, so a failed load keeps both.
void load_game(State& state) {
  std::vector<uint8_t> buffer;
  buffer.reserve(kLoadBufferRoom);
  const auto fail = [&](const std::string& error) {
    TW_ERROR(game, "Error loading the game: {}", error);
    state.windows.push(Window::message(kLoadFailed));
  };
  if (const auto error = read_whole_file(kSaveFileName, buffer)) return fail(*error);
  auto loaded = decode_saved_game(buffer);
  if (const auto* error = std::get_if<std::string>(&loaded)) return fail(*error);

  std::error_code ec;
  if (!std::filesystem::remove(kSaveFileName, ec) || ec) {
    TW_ERROR(state, "Failed to delete the successfully loaded savegame. Error: {}",
             ec ? ec.message() : std::string("the file was gone"));
  }
  // Ending the program after a lost game is an option of this run, not of the game
  // that was saved: a file's own says nothing about the run that loads it.
  const bool exit_after = state.exit_after;
  state = std::get<State>(std::move(loaded));
  state.exit_after = exit_after;
  // Saved from the main menu over the game: come back to the game itself.
  if (state.windows.top().is(Window::Kind::MainMenu) && state.windows.stack.size() >= 2) state.windows.pop();
}

// The end-of-game fade runs whatever window is on top.
void advance_fade(State& state, Duration dt) {
  if (!state.screen_fade) return;
  ScreenFade& fade = *state.screen_fade;
  // FadeIn leaves its spent timer in place when it moves to Done, so the next call finds it
  // finished here and removes the fade.
  if (fade.timer.finished()) {
    state.screen_fade.reset();
    return;
  }
  const FadePhase before = fade.phase;
  // The timer floors at zero, so time beyond the end of a phase is dropped, not carried over: with
  // 10 ms left, a 16 ms frame ends the phase and the next one starts at its full length.
  fade.timer.update(dt);
  if (fade.timer.finished()) {
    switch (fade.phase) {
      case FadePhase::FadeOut:
        fade.phase = FadePhase::Wait;
        fade.timer = Timer::make(fade.wait);
        break;
      case FadePhase::Wait:
        fade.phase = FadePhase::FadeIn;
        fade.timer = Timer::make(fade.fade_in);
        break;
      case FadePhase::FadeIn:
        fade.phase = FadePhase::Done;
        break;
      case FadePhase::Done:
        break;
    }
  }
  // The phase differs from FadeOut only in the call that ends it, so the end screen is pushed
  // once, when the fade-out completes.
  if (before == FadePhase::FadeOut && fade.phase != before && state.endgame_after_fade) {
    state.reveal_map = true;
    state.windows.push(Window::endgame());
  }
}

// Windows over the game view are never covered by the fade that it sets.
void reset_fade(Display& display) { display.set_fade({{0, 0, 0}, 0}); }

void draw_windows(const State& state, const TextMetrics& metrics, Duration dt, int32_t fps, Display& display) {
  display.clear();
  // Drawn from the bottom of the stack up, so that the top window covers those under it. A message
  // leaves the fade alone, so one shown over the game keeps the game's fade.
  for (const Window& window : state.windows.stack) {
    switch (window.kind()) {
      case Window::Kind::Game:
        draw_game_window(state, metrics, dt, fps, display);
        break;
      case Window::Kind::MainMenu:
        draw_main_menu(main_menu_layout(state, metrics), metrics, display);
        reset_fade(display);
        break;
      case Window::Kind::Help:
        draw_help_window(state, metrics, display);
        reset_fade(display);
        break;
      case Window::Kind::Endgame: {
        const EndgameLayout layout =
            endgame_layout(state.display_size.x, state.mouse.tile_pos.x, state.mouse.tile_pos.y, metrics);
        draw_endgame_screen(state, layout, metrics, display);
        reset_fade(display);
        break;
      }
      case Window::Kind::Message:
        draw_message_window(state.display_size, window.text(), display);
        break;
    }
  }
}

// Milliseconds as the exit summary lists them: a float with at least one decimal.
void write_millis_list(std::string& out, const std::vector<Duration>& durations) {
  out += '[';
  for (size_t i = 0; i < durations.size(); ++i) {
    if (i > 0) out += ", ";
    const Duration d = durations[i];
    // Whole microseconds divided by 1000: 2,500,900 ns gives 2500 and then 2.5. A whole result
    // such as 16 would print as "16" with "{}", so it takes the one-decimal format and prints as
    // "16.0".
    const float ms = static_cast<float>(d.secs * 1'000'000 + d.nanos / 1'000) / 1000.0f;
    if (std::isfinite(ms) && ms == std::trunc(ms)) {
      fmt::format_to(std::back_inserter(out), "{:.1f}", ms);
    } else {
      fmt::format_to(std::back_inserter(out), "{}", ms);
    }
  }
  out += ']';
}

void log_exit_summary(const Stats& stats) {
  std::string updates;
  std::string drawcalls;
  write_millis_list(updates, stats.slowest_updates);
  write_millis_list(drawcalls, stats.slowest_drawcalls);
  TW_DEBUG(game, "\nSlowest update durations: {}\n", updates);
  TW_DEBUG(game, "\nSlowest drawcall durations: {}\n", drawcalls);
  // With no frame recorded the means are reported as 0 rather than 0/0.
  float update_sum = 0;
  float drawcall_sum = 0;
  // as_millis cuts each frame to whole milliseconds before the sum, so frames of 1.9 ms and 2.2 ms
  // add 1 and 2.
  for (const FrameStats& frame : stats.frame_stats) {
    update_sum += static_cast<float>(frame.update_time.as_millis());
    drawcall_sum += static_cast<float>(frame.drawcall_time.as_millis());
  }
  const float n = static_cast<float>(stats.frame_stats.size());
  const float update_mean = stats.frame_stats.empty() ? 0.0f : update_sum / n;
  const float drawcall_mean = stats.frame_stats.empty() ? 0.0f : drawcall_sum / n;
  TW_DEBUG(game, "\nMean update duration: {} ms\nMean drawcall duration: {} ms", update_mean, drawcall_mean);
}

}  // namespace

RunningState update(State& state, Duration dt, Point /*display_size*/, int32_t fps, std::span<const Key> keys,
                    const Mouse& mouse, Settings& settings, const TextMetrics& metrics, Display& display) {
  state.clock += dt;
  state.replay_step += dt;
  {
    auto& queue = state.keys.queue;
    const size_t room = queue.size() < kMostFrameKeys ? kMostFrameKeys - queue.size() : 0;
    const size_t taken = std::min(keys.size(), room);
    queue.insert(queue.end(), keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(taken));
    if (taken < keys.size()) {
      TW_DEBUG(game, "Dropped {} keys beyond the {} of a frame.", keys.size() - taken, kMostFrameKeys);
    }
  }
  state.mouse = mouse;

  if (state.exit_after && (!state.player.alive() || (state.replay && state.commands.empty()))) {
    log_exit_summary(state.stats);
    return RunningState::stopped();
  }

  {
    auto& queue = state.keys.queue;
    const auto alt_enter =
        std::find_if(queue.begin(), queue.end(), [](const Key& key) { return key.code == KeyCode::Enter && key.alt; });
    if (alt_enter != queue.end()) {
      queue.erase(alt_enter);
      TW_INFO(game, "Pressed Alt+Enter, toggling fullscreen.");
      settings.fullscreen = !settings.fullscreen;
    }
  }

  // Only the top window takes input, even when it pushes or pops one.
  TW_ASSERT(!state.windows.stack.empty(), "!windows.stack.is_empty()");
  Request request = Request::None;
  bool replay_failed = false;
  switch (state.windows.top().kind()) {
    case Window::Kind::Game:
      replay_failed = process_game(state, metrics, dt) == GameResult::ReplayFailed;
      break;
    case Window::Kind::MainMenu:
      request = main_menu_input(state, settings, metrics);
      break;
    case Window::Kind::Help:
      help_input(state, metrics);
      break;
    case Window::Kind::Endgame:
      request = endgame_input(state, metrics);
      break;
    case Window::Kind::Message:
      message_input(state);
      break;
  }

  RunningState result = replay_failed ? RunningState::stopped() : RunningState::running();
  switch (request) {
    case Request::None:
      break;
    case Request::Stop:
      result = RunningState::stopped();
      break;
    case Request::NewGame:
      result = RunningState::new_game(std::make_unique<State>(new_game(state.world_size, state.map_size.x,
                                                                       state.panel_width, state.display_size,
                                                                       state.exit_after, state.player.invincible)));
      break;
    case Request::SaveAndQuit:
      result = save_and_quit(state);
      break;
    case Request::Load:
      load_game(state);
      break;
  }

  advance_fade(state, dt);
  state.keys.queue.clear();
  draw_windows(state, metrics, dt, fps, display);
  return result;
}

}  // namespace tarnwick
