#include "frame_windows.h"

#include "savegame/savegame.h"

namespace tarnwick {

// These three bodies hand over to the game view (render_game), the help window
// (help_layout, render_help) and the end-screen text (endgame_text) once those
// modules are in the build; until then those windows draw their frames only.

void draw_game_window(const State& /*state*/, const TextMetrics& /*metrics*/, Duration /*dt*/, int32_t /*fps*/,
                      Display& /*display*/) {}

bool help_link_click(State& /*state*/, const TextMetrics& /*metrics*/) { return false; }

void draw_help_window(const State& /*state*/, const TextMetrics& /*metrics*/, Display& /*display*/) {}

void draw_endgame_screen(const State& /*state*/, const EndgameLayout& layout, const TextMetrics& metrics,
                         Display& display) {
  draw_endgame_window(layout, {}, metrics, display);
}

std::variant<std::vector<uint8_t>, std::string> encode_saved_game(const State& state) {
  return savegame::serialize_state(state);
}

std::variant<State, std::string> decode_saved_game(std::span<const uint8_t> bytes) {
  savegame::ByteReader reader(bytes);
  savegame::Decoded<State> loaded = savegame::read_state_le(reader);
  if (!loaded) return debug_text(loaded.error());
  if (auto fault = savegame::find_load_fault(loaded.value())) return std::move(*fault);
  return std::move(loaded).value();
}

}  // namespace tarnwick
