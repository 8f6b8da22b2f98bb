#pragma once
// The game's one path search: A* over the world's cells with a budget of 50
// expanded cells, so that far or walled-in goals are given up on cheaply.
#include <vector>

#include "level.h"
#include "point.h"

namespace tarnwick {

struct World;

// The cells one search expands at most. Every cell of a found way but the goal was
// expanded, so no way the search finds has more than this many cells.
inline constexpr int32_t kMaxExpansions = 50;

// The way from `from` to `to`: the goal first and the first step last, never the
// start itself. Empty when the goal is `from`, cannot be entered, or was not
// discovered within the budget. blocker and player_position go to every
// walkability test unchanged.
std::vector<Point> find_path(Point from, Point to, const World& world, Blocker blocker, Point player_position);

}  // namespace tarnwick
