// One whole turn through the frame update in a generated world: the key becomes a
// command, the player steps, the monster step finds nobody to move, the turn ends
// with its decay, refills and the chunk upkeep of the 61 x 61 area, and the game
// view is drawn.
#include <benchmark/benchmark.h>

#include <vector>

#include "new_game.h"
#include "simulation_area.h"
#include "update.h"
#include "walk.h"

namespace tarnwick {
namespace {

// Nobody acts and nothing pulls or is picked up: every monster that the area
// reaches from either cell of the walk is gone, and so is every item near it.
void quiet_start_area(State& state) {
  const Rectangle reach = simulation_area(state.player.pos, state.map_size + Point{1, 1});
  std::vector<Point> monsters;
  for_each_living_monster(state.world, reach, [&](const Monster& m) { monsters.push_back(m.position); });
  for (Point p : monsters) state.world.remove_monster(p);
  for (int32_t dy = -8; dy <= 8; ++dy) {
    for (int32_t dx = -8; dx <= 8; ++dx) {
      if (Cell* cell = state.world.cell_mut(state.player.pos + Point{dx, dy})) cell->items.clear();
    }
  }
}

void BM_UpdateWholeTurnNobodyNear(benchmark::State& bench) {
  State state = new_game_with_seed(20261221, {1'073'741'824, 1'073'741'824}, 30, 17, {47, 30}, false, ReplayLog{},
                                   false);
  quiet_start_area(state);
  const Walk walk = open_walk(state);
  const Key there = Key::plain(walk.there);
  const Key back = Key::plain(walk.back);
  const Mind sober = Mind::sober(RangedInt::make(20, {0, 20}));
  Settings settings;
  const Metrics metrics;
  Display display({47, 30}, {15, 15});
  const Mouse mouse;
  const Point start = state.player.pos;
  const int32_t turn_before = state.turn;
  bool going = true;
  for (auto _ : bench) {
    // The mind runs down by one a turn; a plain store keeps the player going.
    state.player.mind = sober;
    const Key key = going ? there : back;
    going = !going;
    const RunningState result = update(state, Duration::from_micros(16'667), {47, 30}, 60, std::span(&key, 1),
                                       mouse, settings, metrics, display);
    benchmark::DoNotOptimize(result.kind());
    benchmark::DoNotOptimize(display.drawcalls().data());
  }
  const int64_t turns = state.turn - turn_before;
  const Point expected = going ? start : start + walk.step;
  if (turns != bench.iterations() || state.player.pos != expected) {
    bench.SkipWithError("an iteration did not run exactly one turn");
  }
  bench.counters["turns_per_iteration"] = static_cast<double>(turns) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_UpdateWholeTurnNobodyNear)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick
