// One monster step of a turn with many monsters acting around the player.
#include <benchmark/benchmark.h>

#include "ai.h"
#include "rect.h"
#include "world.h"

namespace tarnwick {
namespace {

Player standing_player() {
  Player p;
  p.mind = Mind::sober(RangedInt::make(10, {0, 20}));
  p.will = RangedInt::make(3, {0, 6});
  p.panic = RangedInt::make(0, {0, 10});
  p.stun = RangedInt::make(0, {0, 10});
  p.anxiety_counter = RangedInt::make(0, {0, 7});
  p.base_max_ap = 1;
  p.invincible = true;  // so that no hit ends the call early
  p.pos = {40, 40};
  return p;
}

void refill(World& world, const Rectangle& area) {
  for (auto& [key, chunk] : world.chunks) {
    for (Monster& m : chunk.monsters) {
      if (m.dead || !area.contains(m.position)) continue;
      m.ap = RangedInt::make(m.ap.max.whole_part(), {m.ap.min.whole_part(), m.ap.max.whole_part()});
      m.trail.reset();
    }
  }
}

int64_t living_in(const World& world, const Rectangle& area) {
  int64_t n = 0;
  for (const auto& [key, chunk] : world.chunks) {
    for (const Monster& m : chunk.monsters) n += !m.dead && area.contains(m.position);
  }
  return n;
}

// A generated map around the player; range(0) extra monsters of every hostile kind
// are scattered over its open ground with a generator of their own, so that the
// area holds from the usual hundred or so monsters to several hundred. Every
// iteration starts from the same map, just refilled, with the generator moving on:
// every monster acts once, and the wanderers pick new spots each time.
void BM_MonsterTurn(benchmark::State& state) {
  World world = World::make(20261221, 1073741824);
  Player player = standing_player();
  const Rectangle area = Rectangle::center(player.pos, {30, 30});
  for (Point p : area.points()) world.ensure_chunk(p);
  Isaac32 scatter(5);
  for (int64_t added = 0; added < state.range(0);) {
    const Point p{area.top_left.x + scatter.range_i32(0, 60), area.top_left.y + scatter.range_i32(0, 60)};
    if (p == player.pos || !world.walkable(p, Blocker::WALL | Blocker::MONSTER, player.pos)) continue;
    const auto kind = static_cast<MonsterKind>(scatter.range_u32(0, 4));
    world.chunk_mut(p)->add_monster(Monster::make(kind, p, scatter));
    ++added;
  }
  refill(world, area);
  const World start = world;
  Isaac32 rng(42);
  for (auto _ : state) {
    state.PauseTiming();
    world = start;
    state.ResumeTiming();
    process_monsters(world, player, area, rng);
    benchmark::ClobberMemory();
  }
  state.counters["monsters"] = static_cast<double>(living_in(start, area));
}
BENCHMARK(BM_MonsterTurn)->Arg(0)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick
