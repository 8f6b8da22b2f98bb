// One frame of the main menu over a running game: input, clearing, every window
// drawn, and the draw-call list that the back end reads out.
#include <benchmark/benchmark.h>

#include <vector>

#include "new_game.h"
#include "update.h"

namespace tarnwick {
namespace {

void BM_UpdateMainMenuOverGame(benchmark::State& bench) {
  State state = new_game({1'073'741'824, 1'073'741'824}, 30, 17, {47, 30}, false, false);
  state.windows.push(Window::main_menu());
  Settings settings;
  const Metrics metrics;
  Display display({47, 30}, {15, 15});
  std::vector<Drawcall> drawcalls;
  Mouse mouse;
  mouse.tile_pos = {20, 8};  // over an entry, so the highlight is drawn too
  for (auto _ : bench) {
    const RunningState result =
        update(state, Duration::from_micros(16'667), {47, 30}, 60, {}, mouse, settings, metrics, display);
    drawcalls.clear();
    display.push_drawcalls(drawcalls);
    benchmark::DoNotOptimize(result.kind());
    benchmark::DoNotOptimize(drawcalls.data());
  }
  bench.counters["drawcalls"] = static_cast<double>(drawcalls.size());
}
BENCHMARK(BM_UpdateMainMenuOverGame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick
