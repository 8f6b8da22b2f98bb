// Frames of games that a file has grown: what a file holds beyond what play makes
// must not make a frame dearer. Each benchmark runs at the size play reaches and at
// the size of a grown file, and the two figures should be about the same.
#include <benchmark/benchmark.h>

#include <vector>

#include "new_game.h"
#include "simulation_area.h"
#include "update.h"
#include "walk.h"

namespace tarnwick {
namespace {

constexpr Point kWorld{1'073'741'824, 1'073'741'824};

// An invincible player, so that every frame plays on.
State generated_game() { return new_game_with_seed(20261221, kWorld, 30, 17, {47, 30}, false, ReplayLog{}, true); }

// Dead entries, as a monster that dies or moves on leaves one, spread over the
// chunks around the player.
void add_dead_entries(State& state, int64_t count) {
  std::vector<Chunk*> chunks;
  for_each_area_chunk(state.world, simulation_area(state.player.pos, state.map_size),
                      [&](Chunk& chunk) { chunks.push_back(&chunk); });
  Isaac32 rng(5);
  for (size_t i = 0; i < chunks.size(); ++i) {
    Chunk& chunk = *chunks[i];
    Monster dead = Monster::make(MonsterKind::Hunger, chunk.position.position + Point{1, 1}, rng);
    dead.dead = true;
    const auto share = static_cast<size_t>(count) / chunks.size() + (i < static_cast<size_t>(count) % chunks.size());
    chunk.monsters.insert(chunk.monsters.end(), share, dead);
  }
}

// Whole frames of play among the area's monsters: the player steps there and back,
// the monsters act, the turns end, the game view is drawn. Dead entries change
// nothing in the game's course, so both sizes play the same frames.
void BM_UpdatePlayAmongDeadEntries(benchmark::State& bench) {
  State state = generated_game();
  add_dead_entries(state, bench.range(0));
  const Walk walk = open_walk(state);
  const Key keys[] = {Key::plain(walk.there), Key::plain(walk.back)};
  const Mind sober = Mind::sober(RangedInt::make(20, {0, 20}));
  Settings settings;
  const Metrics metrics;
  Display display({47, 30}, {15, 15});
  const Mouse mouse;
  const int32_t turn_before = state.turn;
  size_t frame = 0;
  for (auto _ : bench) {
    state.player.mind = sober;
    const Key& key = keys[frame++ % 2];
    const RunningState result =
        update(state, Duration::from_micros(16'667), {47, 30}, 60, std::span(&key, 1), mouse, settings, metrics, display);
    benchmark::DoNotOptimize(result.kind());
    benchmark::DoNotOptimize(display.drawcalls().data());
  }
  if (state.turn == turn_before || state.windows.stack.size() != 1) bench.SkipWithError("the game did not play on");
  bench.counters["turns_per_frame"] =
      static_cast<double>(state.turn - turn_before) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_UpdatePlayAmongDeadEntries)->Arg(0)->Arg(2'000'000)->Unit(benchmark::kMicrosecond);

// Frames of a player who carries that many foods, with the right button held over
// the player (second argument 1) or not (0): the inspection box shows the first
// lines of the player's text. The side panel counts the items in either case.
void BM_UpdateInspectingTheCarryingPlayer(benchmark::State& bench) {
  State state = generated_game();
  state.player.inventory.assign(static_cast<size_t>(bench.range(0)), kFoodItem);
  Settings settings;
  const Metrics metrics;
  Display display({47, 30}, {15, 15});
  Mouse mouse;
  mouse.tile_pos = state.player.pos - state.view_position + Point{15, 15};
  mouse.right_is_down = bench.range(1) != 0;
  for (auto _ : bench) {
    const RunningState result =
        update(state, Duration::from_micros(16'667), {47, 30}, 60, {}, mouse, settings, metrics, display);
    benchmark::DoNotOptimize(result.kind());
    benchmark::DoNotOptimize(display.drawcalls().data());
  }
  bench.counters["drawcalls"] = static_cast<double>(display.drawcalls().size());
}
BENCHMARK(BM_UpdateInspectingTheCarryingPlayer)
    ->ArgsProduct({{4, 40'000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Frames of a lost game, the right button held over the dead player: the inspection
// shows the player and the copy of the monster that ended the game, whose stored way
// has that many steps.
void BM_UpdateInspectingTheLostGamesPerpetrator(benchmark::State& bench) {
  State state = generated_game();
  Player& player = state.player;
  player.invincible = false;
  player.dead = true;
  Isaac32 rng(3);
  Monster perpetrator = Monster::make(MonsterKind::Depression, player.pos + Point{1, 0}, rng);
  for (int64_t i = 1; i <= bench.range(0); ++i) {
    perpetrator.path.push_back(player.pos + Point{1, static_cast<int32_t>(i)});
  }
  player.perpetrator = std::move(perpetrator);
  state.game_over = true;
  Settings settings;
  const Metrics metrics;
  Display display({47, 30}, {15, 15});
  Mouse mouse;
  mouse.tile_pos = player.pos - state.view_position + Point{15, 15};
  mouse.right_is_down = true;
  for (auto _ : bench) {
    const RunningState result =
        update(state, Duration::from_micros(16'667), {47, 30}, 60, {}, mouse, settings, metrics, display);
    benchmark::DoNotOptimize(result.kind());
    benchmark::DoNotOptimize(display.drawcalls().data());
  }
  if (state.windows.stack.size() != 1) bench.SkipWithError("the lost game left its game view");
  bench.counters["drawcalls"] = static_cast<double>(display.drawcalls().size());
}
BENCHMARK(BM_UpdateInspectingTheLostGamesPerpetrator)->Arg(3)->Arg(250'000)->Unit(benchmark::kMicrosecond);

// Frames without input of a player with that many companion bonuses, which the side
// panel lists below "Active bonus:". The main menu is open, as over a game just
// loaded: the game view is drawn under it and no player step rebuilds the bonuses.
void BM_UpdatePanelOfManyBonuses(benchmark::State& bench) {
  State state = generated_game();
  constexpr CompanionBonus kKinds[] = {CompanionBonus::DoubleWillGrowth, CompanionBonus::HalveExhaustion,
                                       CompanionBonus::ExtraActionPoint};
  for (int64_t i = 0; i < bench.range(0); ++i) state.player.bonuses.push_back(kKinds[i % 3]);
  state.windows.push(Window::main_menu());
  Settings settings;
  const Metrics metrics;
  Display display({47, 30}, {15, 15});
  const Mouse mouse;
  for (auto _ : bench) {
    const RunningState result =
        update(state, Duration::from_micros(16'667), {47, 30}, 60, {}, mouse, settings, metrics, display);
    benchmark::DoNotOptimize(result.kind());
    benchmark::DoNotOptimize(display.drawcalls().data());
  }
  if (state.player.bonuses.size() != static_cast<size_t>(bench.range(0))) bench.SkipWithError("the bonuses changed");
  bench.counters["drawcalls"] = static_cast<double>(display.drawcalls().size());
}
BENCHMARK(BM_UpdatePanelOfManyBonuses)->Arg(3)->Arg(250'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick
