#pragma once
// The game window's own input and turn cycle, run by the frame update whenever
// the game is the top window.
#include <cstdint>
#include <optional>

#include "command.h"
#include "input.h"

#include "engine/text_layout.h"
#include "state.h"
#include "timer.h"

namespace tarnwick {

// A replay whose recorded checks fail ends the program as Quit does.
enum class GameResult : uint8_t { Continue = 0, ReplayFailed = 1 };

// One frame of the game window: opens windows on request, runs the replay
// controls, and when the turn step is due turns the queued keys into commands and
// lets the player and then the monsters act, ending the turn when nobody has
// action points left. Applies the running blast and moves the camera.
GameResult process_game(State& state, const TextMetrics& metrics, Duration dt);

// The command a key gives in the game window, if any.
std::optional<Command> key_command(const Key& key);

}  // namespace tarnwick
