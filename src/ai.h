#pragma once
// The monsters' half of a turn: every monster of the simulation area that still
// has an action point decides what to do from its behaviour, its AI state and
// where the player is, and does it.
#include "player.h"
#include "rect.h"
#include "rng.h"
#include "world.h"

namespace tarnwick {

// One action of every living monster inside area (both corners included) that has
// a whole action point, fewest action points first, then by x, then by y. Attacks
// go through Player::take_effect; an attack that ends the player's life records
// the attacker and ends the call. Does nothing for a player who is not alive.
void process_monsters(World& world, Player& player, const Rectangle& area, Isaac32& rng);

}  // namespace tarnwick
