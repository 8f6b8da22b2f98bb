#pragma once
// The one character whose company wins the game.
#include "state.h"

namespace tarnwick {

// Places the Victory NPC at a reachable spot several dozen cells from the player,
// reveals a corridor to it and pans the camera there; wins the game at once when
// no spot can be found. Called by the player step when Will is full, the mind is
// not High and there is no Victory NPC.
void generate_victory_npc(State& state);

// The Victory NPC as it is placed at spot: it never moves, so only its action
// points, its trail and whether it accompanies the player change afterwards.
Monster victory_npc_at(Point spot);

// The game is won: the end screen comes up over the revealed map. Only a living
// player wins, and the end screen is put up once however often this is called.
void win_game(State& state);

}  // namespace tarnwick
