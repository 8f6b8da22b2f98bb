#pragma once
// The one test of a whole game against the values and relations that the running
// game keeps: each field in the range the rules give it, the items and monsters as
// their tables make them, the window stack as the windows push it, the chunks
// around the player as the end of a turn leaves them. A loaded game must pass it,
// and the tests run it after the turns of real play: whatever the game makes passes.
#include <optional>
#include <string>

#include "state.h"

namespace tarnwick {

// What no game the rules play could hold, as a reason for the log; none for a game
// that may be played.
std::optional<std::string> find_state_fault(const State& state);

// The largest number of action points anything has in a turn: the player's refill
// with a companion's extra point, a Depression, a Friendly monster of a High player.
inline constexpr int32_t kMostActionPoints = 2;

}  // namespace tarnwick
