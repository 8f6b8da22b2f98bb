#include "frame_windows.h"

#include "render.h"
#include "savegame/savegame.h"
#include "windows/endgame_text.h"
#include "windows/help.h"

namespace tarnwick {

void draw_game_window(const State& state, const TextMetrics& metrics, Duration dt, int32_t fps, Display& display) {
  render_game(state, metrics, dt, fps, display);
}

bool help_link_click(State& state, const TextMetrics& metrics) {
  const HelpLayout layout = help_layout(state, metrics);
  if (!layout.under_mouse) return false;
  // The link under the mouse is either the next page or, for the other action, the previous one.
  state.help_page = *layout.under_mouse == HelpAction::NextPage ? next_help_page(state.help_page)
                                                                 : prev_help_page(state.help_page);
  return true;
}

void draw_help_window(const State& state, const TextMetrics& metrics, Display& display) {
  render_help(state, metrics, display);
}

void draw_endgame_screen(const State& state, const EndgameLayout& layout, const TextMetrics& metrics,
                         Display& display) {
  const EndgameText text = endgame_text(state);
  const auto items = text.items();
  draw_endgame_window(layout, items, metrics, display);
}

std::variant<std::vector<uint8_t>, std::string> encode_saved_game(const State& state) {
  return savegame::serialize_state(state);
}

std::variant<State, std::string> decode_saved_game(std::span<const uint8_t> bytes) {
  savegame::ByteReader reader(bytes);
  savegame::Decoded<State> loaded = savegame::read_state_le(reader);
  if (!loaded) return debug_text(loaded.error());
  savegame::cut_waiting_input(loaded.value());
  if (auto fault = savegame::find_load_fault(loaded.value())) return std::move(*fault);
  return std::move(loaded).value();
}

}  // namespace tarnwick
