#pragma once
// The one call that a back end makes on the game each frame: clocks, keys and
// mouse in, the top window's input, the actions it asks for (new game, save,
// load, quit, full screen), the end-of-game fade, and the drawing of every window.
#include <cstdint>
#include <span>

#include "engine/engine.h"
#include "input.h"
#include "point.h"
#include "state.h"
#include "timer.h"

namespace tarnwick {

// `keys` are the frame's key presses in the order pressed. A NewGame result
// carries the new game; the State passed in is then drawn one last time as it was.
RunningState update(State& state, Duration dt, Point display_size, int32_t fps, std::span<const Key> keys,
                    const Mouse& mouse, Settings& settings, const TextMetrics& metrics, Display& display);

}  // namespace tarnwick
