#include <benchmark/benchmark.h>

#include "pathfinding.h"
#include "world.h"

namespace tarnwick {
namespace {

// Generated chunks around the origin with every tree cleared: the search never
// runs out of cells and spends its whole budget of 50 expansions.
World cleared_world() {
  World world = World::make(12345, 1'073'741'824);
  for (int32_t y = -96; y <= 96; y += 32)
    for (int32_t x = -96; x <= 96; x += 32) world.ensure_chunk({x, y});
  for (auto& [position, chunk] : world.chunks)
    for (Cell& cell : chunk.level.cells) cell.tile.kind = TileKind::Empty;
  return world;
}

void BM_FindPathUnreachable(benchmark::State& state) {
  const World world = cleared_world();
  const Point from{0, 0};
  const Point to{55, 0};  // open ground, but further than the search can go
  for (auto _ : state) {
    std::vector<Point> path = find_path(from, to, world, Blocker::WALL, from);
    benchmark::DoNotOptimize(path.data());
    if (!path.empty()) state.SkipWithError("the goal should be out of reach");
  }
}
BENCHMARK(BM_FindPathUnreachable)->Unit(benchmark::kMicrosecond);

void BM_FindPathGeneratedTerrain(benchmark::State& state) {
  World world = World::make(12345, 1'073'741'824);
  for (int32_t y = -96; y <= 96; y += 32)
    for (int32_t x = -96; x <= 96; x += 32) world.ensure_chunk({x, y});
  int32_t i = 0;
  for (auto _ : state) {
    const Point to{(i * 7) % 21 - 10, (i * 13) % 21 - 10};
    ++i;
    std::vector<Point> path = find_path({0, 0}, to, world, Blocker::WALL | Blocker::MONSTER, {0, 0});
    benchmark::DoNotOptimize(path.data());
  }
}
BENCHMARK(BM_FindPathGeneratedTerrain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick
