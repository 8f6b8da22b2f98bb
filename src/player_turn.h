#pragma once
// The player's half of a turn: one queued command becomes one action of the
// character, bent by stun, panic and the pull of glowing doses.
#include "item.h"
#include "player.h"
#include "rect.h"
#include "state.h"

namespace tarnwick {

// One action of the player inside the simulation area, with the companions,
// Anxiety counting, High streak, Victory NPC, win and exploring around it.
void process_player(State& state, const Rectangle& area);

// How far an item's glow pulls the player in; at 1 or more a dose cannot be carried
// without being used.
int32_t glow_radius(const Item& item, const Player& player);

}  // namespace tarnwick
