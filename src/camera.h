#pragma once
// The map view's camera: the eased pan that keeps the player inside a margin of
// the view, the hint that goes away near the edges, and the fade that follows a
// lost game.
#include "state.h"
#include "timer.h"

namespace tarnwick {

// How far from the player the view and both ends of a pan may lie, in cells. A pan
// over a span of the world would not fit its offset in pixels; play never comes near
// this, and the load check holds a file to it.
inline constexpr int32_t kFarthestView = 1'000'000;

// The colour of the fade that follows a loss of this cause.
Color fade_color(CauseOfDeath cause);

// Advances a running pan and sets the map view's pixel offset; ends the pan when
// its time is up. Near the start of every game-window frame.
void update_pan(State& state, Duration dt);

// Starts the fade in the colour of the cause when the player, alive when the frame
// began, is no longer alive now.
void check_game_over(State& state, bool alive_at_start);

// At the end of the frame: pans to the player when it has left the margin, and
// hides the controls hint once the player nears an edge. A camera that the player
// has left farther behind than the farthest view jumps to the player.
void update_camera(State& state);

}  // namespace tarnwick
