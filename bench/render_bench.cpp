/*
 * Times the drawing of one crowded game frame, from a game state to a flat list of draw calls. The
 * state is built by hand once, before the timed loop, and is const there, so each iteration draws
 * the same picture. An iteration clears the display, renders into it and then collects its draw
 * calls.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "animation.h"
#include "engine/engine.h"
#include "engine/text_layout.h"
#include "render.h"
#include "state.h"

namespace tarnwick {
namespace {


// The busiest view a game shows: High (every cell recoloured), the whole map
// uncovered, a strong cross blast at its largest, 20 monsters in sight, doses
// glowing around the player and a full inventory.
State busy_view() {
  State s;
  s.world_size = {kWorldSide, kWorldSide};
  s.world = World::make(11, kWorldSide);
  s.map_size = {30, 30};
  s.panel_width = 17;
  s.display_size = {47, 30};
  s.windows.push(Window::game());
  // Sixteen chunks span -64 to 63 on both axes. They must exist before anything is placed, because
  // the pointers from cell_mut and chunk_mut are used unchecked.
  for (int32_t y = -64; y <= 32; y += 32) {
    for (int32_t x = -64; x <= 32; x += 32) {
      s.world.chunks.emplace(ChunkPosition{{x, y}},
                             Chunk{ChunkPosition{{x, y}}, Isaac32{}, Level::make({32, 32}), {}});
    }
  }
  // Spreads 21 trees: i = 9 gives x = -21 and y = 63 % 61 - 30 = -28.
  for (int32_t i = 0; i < 61; i += 3) {
    s.world.cell_mut({i - 30, (i * 7) % 61 - 30})->tile = Tile{TileKind::Tree, {40, 120, 40}};
  }
  Player& p = s.player;
  p.pos = {1, 2};
  s.view_position = p.pos;
  p.mind = Mind::high(RangedInt::make(50, {0, 80}));
  p.will = RangedInt::make(1, {0, 6});
  p.panic = RangedInt::make(2, {0, 10});
  p.stun = RangedInt::make(1, {0, 10});
  p.anxiety_counter = RangedInt::make(0, {0, 7});
  p.bonus = Bonus::UncoverMap;
  p.bonuses = {CompanionBonus::HalveExhaustion};
  const ItemKind kinds[] = {ItemKind::Food, ItemKind::Dose, ItemKind::CardinalDose, ItemKind::DiagonalDose,
                            ItemKind::StrongDose};
  for (int i = 0; i < 20; ++i) p.inventory.push_back(Item{kinds[i % 5], Modifier::Death{}, 2});
  for (int i = 0; i < 12; ++i) {
    // Starting at index 1 skips Food, so only doses lie on the ground.
    s.world.cell_mut({p.pos.x - 6 + i, p.pos.y + (i % 2 == 0 ? 3 : -3)})->items.push_back(
        Item{kinds[1 + i % 4], Modifier::Death{}, 4});
  }
  for (int i = 0; i < 20; ++i) {
    Monster m;
    m.kind = static_cast<MonsterKind>(i % 6);
    // Two rows of ten, x from -4 to 5 at y = 3 and y = 1, so no two monsters share a cell and none
    // covers the player.
    m.position = {p.pos.x - 5 + i % 10, p.pos.y + (i < 10 ? 1 : -1)};
    m.color = {200, 50, 50};
    m.ap = RangedInt::make(1, {0, 1});
    s.world.chunk_mut(m.position)->add_monster(m);
  }
  s.explosion = std::make_unique<CardinalExplosion>(p.pos, 2, 6, 5, Duration::from_millis(500), Color{109, 194, 202},
                                                    Color{208, 70, 72});
  // Advanced here by its full 500 ms, since the timed loop never updates it.
  s.explosion->update(Duration::from_millis(500));
  s.mouse.tile_pos = {35, 6};  // over the first inventory row
  return s;
}

void BM_RenderBusyGameView(benchmark::State& bench) {
  const State state = busy_view();
  const Metrics metrics;
  Display display({47, 30}, {15, 15});
  std::vector<Drawcall> out;
  // Room reserved up front, and kept by clear(), keeps vector growth out of the timing.
  out.reserve(16'000);
  for (auto _ : bench) {
    display.clear();
    render_game(state, metrics, Duration::from_millis(16), 60, display);
    out.clear();
    display.push_drawcalls(out);
    benchmark::DoNotOptimize(out.data());
  }
  bench.counters["drawcalls"] = static_cast<double>(out.size());
}
BENCHMARK(BM_RenderBusyGameView)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick
