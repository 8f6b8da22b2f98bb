#pragma once
// The windows whose layout and drawing live in modules of their own, as the frame
// update reaches them: the game view, the help pages and the end-screen text; and
// the saved-game format's two entry points.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/engine.h"
#include "state.h"
#include "timer.h"
#include "windows/endgame_layout.h"

namespace tarnwick {

void draw_game_window(const State& state, const TextMetrics& metrics, Duration dt, int32_t fps, Display& display);

// Pages the help window when a left click hits one of its page links; tells
// whether one was hit.
bool help_link_click(State& state, const TextMetrics& metrics);
void draw_help_window(const State& state, const TextMetrics& metrics, Display& display);

// The end-screen box with its text and buttons.
void draw_endgame_screen(const State& state, const EndgameLayout& layout, const TextMetrics& metrics,
                         Display& display);

// The save file's bytes, or the reason why the game cannot be written.
std::variant<std::vector<uint8_t>, std::string> encode_saved_game(const State& state);
// The game in the bytes once it decoded, its queues cut to what play leaves in
// them, and passed every check; or the reason.
std::variant<State, std::string> decode_saved_game(std::span<const uint8_t> bytes);

}  // namespace tarnwick
