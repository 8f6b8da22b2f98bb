#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>

#include <spdlog/sinks/basic_file_sink.h>

#include "log.h"
#include "new_game.h"
#include "victory_npc.h"

namespace tarnwick {
namespace {

// A game whose player is walled in by a ring of trees eight cells out, with the
// chunks made far around: every try's search runs its whole budget of 50
// expansions inside the ring and fails, 313 tries in all.
State walled_in_game() {
  State state = new_game_with_seed(99, {1'073'741'824, 1'073'741'824}, 30, 17, {47, 30}, false, ReplayLog(), false);
  for (int32_t y = -160; y <= 160; y += 32)
    for (int32_t x = -160; x <= 160; x += 32) state.world.ensure_chunk({x, y});
  for (int32_t y = -8; y <= 8; ++y) {
    for (int32_t x = -8; x <= 8; ++x) {
      const bool ring = std::max(std::abs(x), std::abs(y)) == 8;
      Cell* cell = state.world.cell_mut({x, y});
      cell->tile.kind = ring ? TileKind::Tree : TileKind::Empty;
    }
  }
  state.player.will = RangedInt::make(6, {0, 6});
  return state;
}

void BM_GenerateVictoryNpcEveryTryFails(benchmark::State& bench) {
  // The game logs every try; with a file sink flushed per record, as the program
  // installs it, that writing is part of the cost.
  const bool with_log = bench.range(0) != 0;
  const std::filesystem::path log_path = std::filesystem::temp_directory_path() / "tarnwick_vnpc_bench.log";
  if (with_log) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(log_path.string(), true);
    sink->set_level(spdlog::level::trace);
    log::install_sinks({sink}, spdlog::level::trace);
  }
  State state = walled_in_game();
  for (auto _ : bench) {
    state.outcome = Outcome::NotWon;
    state.game_over = false;
    state.player.bonuses.clear();
    state.windows.stack.erase(state.windows.stack.begin() + 1, state.windows.stack.end());
    generate_victory_npc(state);
    if (state.victory_npc) bench.SkipWithError("a spot was found");
  }
  if (with_log) {
    log::remove_sinks();
    std::filesystem::remove(log_path);
  }
}
BENCHMARK(BM_GenerateVictoryNpcEveryTryFails)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
