#include <benchmark/benchmark.h>

#include "rng.h"

namespace tarnwick {
namespace {

void BM_Isaac32NextU32(benchmark::State& state) {
  Isaac32 rng(12345);
  for (auto _ : state) benchmark::DoNotOptimize(rng.next_u32());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Isaac32NextU32);

// Outputs consumed in a tight loop, as a generator's caller uses them; a single draw
// per iteration above also pays for the benchmark's own memory barrier.
void BM_Isaac32NextU32Batch(benchmark::State& state) {
  Isaac32 rng(12345);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int i = 0; i < 1024; ++i) sum += rng.next_u32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Isaac32NextU32Batch);

// The chunk generator's weighted choices and strength draws are small 32-bit ranges.
void BM_Isaac32RangeI32(benchmark::State& state) {
  Isaac32 rng(12345);
  for (auto _ : state) benchmark::DoNotOptimize(rng.range_i32(0, 999));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Isaac32RangeI32);

void BM_Isaac32RangeU64(benchmark::State& state) {
  Isaac32 rng(12345);
  for (auto _ : state) benchmark::DoNotOptimize(rng.range_u64(0, 2));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Isaac32RangeU64);

void BM_Isaac32Seed(benchmark::State& state) {
  uint64_t seed = 0;
  for (auto _ : state) {
    Isaac32 rng(seed++);
    benchmark::DoNotOptimize(rng);
  }
}
BENCHMARK(BM_Isaac32Seed);

// One chunk's worth: a seeded generator and about 3,000 small draws.
void BM_Isaac32ChunkDraws(benchmark::State& state) {
  uint64_t seed = 0;
  for (auto _ : state) {
    Isaac32 rng(seed++);
    int32_t sum = 0;
    for (int i = 0; i < 3000; ++i) sum += rng.range_i32(0, 99);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_Isaac32ChunkDraws);

}  // namespace
}  // namespace tarnwick
