#pragma once
// The making of a new game: a seed, the replay log, the world and a safe start area.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "point.h"
#include "replay_log.h"
#include "rng.h"
#include "state.h"
#include "world.h"

namespace tarnwick {

// About one seed in 1,900 grows trees on all eight cells around the start. Its
// player could not take a step, and no turn of that game would ever end.
bool start_walled_in(uint32_t seed, Point world_size);
// A seed from draw whose start is not walled in: the seeds that draw gives are
// drawn again until one is.
uint32_t draw_playable_seed(Point world_size, const std::function<uint32_t()>& draw);

// A new game with a seed drawn from the thread's random device, never one that
// walls in its start. It fails only when the replay file cannot be created; the
// program then stops before any window opens.
std::variant<State, ReplayLogError> new_game(Point world_size, int32_t map_size, int32_t panel_width,
                                             Point display_size, bool exit_after,
                                             const std::optional<std::filesystem::path>& replay_file, bool invincible);

// A new game that records nothing (started from a menu).
State new_game(Point world_size, int32_t map_size, int32_t panel_width, Point display_size, bool exit_after,
               bool invincible);

// A new game from a given seed, recording into the given log: the same seed always
// gives the same game.
State new_game_with_seed(uint32_t seed, Point world_size, int32_t map_size, int32_t panel_width, Point display_size,
                         bool exit_after, ReplayLog replay_log, bool invincible);

// The safe start around the player at p, step by step: the area within 40 cells
// generated, monsters cleared (only Shadows and Voices beyond 25 cells stay), no dose
// within the glow radius r, no strong dose within 6 cells, then one start dose and
// one to three foods drawn from rng, and nothing on the player's own cell.
void prepare_start_area(World& world, Isaac32& rng, Point p, int32_t r);

}  // namespace tarnwick
