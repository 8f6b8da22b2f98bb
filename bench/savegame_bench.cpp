#include <benchmark/benchmark.h>
#include <malloc.h>

#include "new_game.h"
#include "savegame/savegame.h"

namespace tarnwick::savegame {
namespace {

constexpr int32_t kSide = 1'073'741'824;

State new_test_game() {
  return new_game_with_seed(7, {kSide, kSide}, 30, 17, {47, 30}, false, ReplayLog(), false);
}

// Grows the world to `count` chunks: a block 40 chunks wide around the start
// area, row by row.
void grow_world(World& world, size_t count) {
  for (int32_t row = 0; world.chunks.size() < count; ++row) {
    for (int32_t col = 0; col < 40 && world.chunks.size() < count; ++col) {
      world.ensure_chunk({(col - 20) * 32, (row - 2) * 32});
    }
  }
}

const State& game_of_1000_chunks() {
  static const State game = [] {
    State s = new_test_game();
    grow_world(s.world, 1000);
    return s;
  }();
  return game;
}

void BM_SerializeState1000Chunks(benchmark::State& state) {
  const State& game = game_of_1000_chunks();
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = serialize_state(game);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SerializeState1000Chunks)->Unit(benchmark::kMillisecond);

void BM_ReadState1000Chunks(benchmark::State& state) {
  const std::vector<uint8_t> bytes = serialize_state(game_of_1000_chunks());
  for (auto _ : state) {
    ByteReader reader(bytes);
    auto loaded = read_state_le(reader);
    if (!loaded) state.SkipWithError("the save did not decode");
    benchmark::DoNotOptimize(&loaded);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadState1000Chunks)->Unit(benchmark::kMillisecond);

// The whole-game check that every load makes, on the same game: it must stay a
// small part of the load.
void BM_CheckState1000Chunks(benchmark::State& state) {
  const State& game = game_of_1000_chunks();
  if (find_load_fault(game)) state.SkipWithError("the game was refused");
  for (auto _ : state) {
    auto fault = find_load_fault(game);
    benchmark::DoNotOptimize(&fault);
  }
}
BENCHMARK(BM_CheckState1000Chunks)->Unit(benchmark::kMillisecond);

// The heap that 1,000 generated chunks hold, the map's own slots included, per chunk.
void BM_MemoryPerGeneratedChunk(benchmark::State& state) {
  double per_chunk = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    {
      World world = World::make(7, kSide);
      grow_world(world, 1000);
      per_chunk = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(world.chunks.size());
      benchmark::DoNotOptimize(&world);
    }
  }
  state.counters["bytes_per_chunk"] = per_chunk;
}
BENCHMARK(BM_MemoryPerGeneratedChunk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tarnwick::savegame
