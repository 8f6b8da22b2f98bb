#pragma once
// Games for the turn tests: a real new game whose world is replaced by hand-made
// open ground, so that a test places exactly what it needs around the player.
#include "new_game.h"
#include "state.h"
#include "world_fixture.h"

namespace tarnwick::testing {

inline State plain_game(uint32_t seed = 1) {
  return new_game_with_seed(seed, {kWorldSide, kWorldSide}, 30, 17, {47, 30}, false, ReplayLog(), false);
}

// The player at the origin on open ground reaching `cells` in every direction,
// Sober 10, nothing carried, nobody around.
inline State open_game(int32_t cells = 96) {
  State state = plain_game();
  state.world = open_world(cells);
  state.player.mind = Mind::sober(RangedInt::make(10, {0, 20}));
  return state;
}

inline Mind sober(Rational v) { return Mind::sober({v, 0, 20}); }
inline Mind withdrawal(Rational v) { return Mind::withdrawal({v, 0, 15}); }
inline Mind high(Rational v) { return Mind::high({v, 0, 80}); }

inline const Item kFood{ItemKind::Food, Modifier::Attribute{0, 10}, 0};
inline const Item kDose{ItemKind::Dose, Modifier::Intoxication{70, 1}, 2};
inline const Item kStrongDose{ItemKind::StrongDose, Modifier::Intoxication{205, 3}, 4};
inline const Item kCardinalDose{ItemKind::CardinalDose, Modifier::Intoxication{130, 2}, 3};

inline void put_item(World& world, Point p, const Item& item) { world.cell_mut(p)->items.push_back(item); }

}  // namespace tarnwick::testing
