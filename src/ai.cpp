#include "ai.h"

#include "simulation_area.h"

namespace tarnwick {

// The monsters' decisions are not written yet: each monster that has an action
// point passes, so that turns still end once everybody has had its go.
void process_monsters(World& world, Player& /*player*/, const Rectangle& area, Isaac32& /*rng*/) {
  for_each_living_monster(world, area, [](Monster& m) {
    if (m.ap.to_int() > 0) m.ap = m.ap.add(-1);
  });
}

}  // namespace tarnwick
