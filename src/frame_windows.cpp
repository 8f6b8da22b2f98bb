#include "frame_windows.h"

namespace tarnwick {

// These bodies hand over to the game view (render_game), the help window
// (help_layout, render_help), the end-screen text (endgame_text) and the saved-game
// format (serialize_state, read_state_le, find_load_fault) once those modules are
// in the build. Until then the windows draw their frames only, and saving and
// loading report a failure, so no game is ever stopped as saved or replaced by
// nothing.

void draw_game_window(const State& /*state*/, const TextMetrics& /*metrics*/, Duration /*dt*/, int32_t /*fps*/,
                      Display& /*display*/) {}

bool help_link_click(State& /*state*/, const TextMetrics& /*metrics*/) { return false; }

void draw_help_window(const State& /*state*/, const TextMetrics& /*metrics*/, Display& /*display*/) {}

void draw_endgame_screen(const State& /*state*/, const EndgameLayout& layout, const TextMetrics& metrics,
                         Display& display) {
  draw_endgame_window(layout, {}, metrics, display);
}

std::variant<std::vector<uint8_t>, std::string> encode_saved_game(const State& /*state*/) {
  return std::string("the saved-game format is not in this build");
}

std::variant<State, std::string> decode_saved_game(std::span<const uint8_t> /*bytes*/) {
  return std::string("the saved-game format is not in this build");
}

}  // namespace tarnwick
