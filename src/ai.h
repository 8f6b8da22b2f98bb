#pragma once
// The monsters' half of a turn.
#include "player.h"
#include "rect.h"
#include "rng.h"
#include "world.h"

namespace tarnwick {

// One action of every monster of the area that has an action point left.
void process_monsters(World& world, Player& player, const Rectangle& area, Isaac32& rng);

}  // namespace tarnwick
