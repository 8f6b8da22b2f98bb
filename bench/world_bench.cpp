// Chunk generation, and the end-of-turn pass that makes sure every cell of the
// simulation area has its chunk.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "rect.h"
#include "world.h"

// Counts every allocation of the benchmark binary, so that a benchmark can show
// that its loop allocates nothing.
namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// g++ takes the free() in a replaced delete for a mismatch with the new it inlines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace tarnwick {
namespace {

void BM_GenerateChunk(benchmark::State& state) {
  int32_t n = 0;
  for (auto _ : state) {
    // A different chunk each time, so that the figure is an average over contents.
    Chunk chunk = Chunk::make({(n % 64) * 32, (n / 64 % 64) * 32}, 20261221, 32);
    benchmark::DoNotOptimize(chunk);
    ++n;
  }
}
BENCHMARK(BM_GenerateChunk)->Unit(benchmark::kMicrosecond);

// Every cell of the 61 x 61 area around the player, all of whose chunks exist: the
// player at (40, 40) puts the area across nine chunks.
void BM_EnsureChunkOverSimulationArea(benchmark::State& state) {
  World world = World::make(20261221, 1073741824);
  const Rectangle area = Rectangle::center({40, 40}, {30, 30});
  for (Point p : area.points()) world.ensure_chunk(p);
  const uint64_t before = g_allocations.load();
  for (auto _ : state) {
    for (Point p : area.points()) world.ensure_chunk(p);
    benchmark::ClobberMemory();
  }
  const uint64_t allocations = g_allocations.load() - before;
  state.counters["chunks"] = static_cast<double>(world.chunks.size());
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("ensure_chunk allocated for chunks that exist");
}
BENCHMARK(BM_EnsureChunkOverSimulationArea)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick
