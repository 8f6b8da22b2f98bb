#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/frame.h"

namespace tarnwick::engine {
namespace {

// A full frame as the game draws it: a cleared display with every cell showing a
// glyph, plus side-panel text, 3,000 draw calls in all.
std::vector<Drawcall> frame_of_3000() {
  Display display(kDisplayTiles, kDisplayPadding);
  display.clear();
  for (int32_t y = 0; y < kDisplayTiles.y; ++y)
    for (int32_t x = 0; x < kDisplayTiles.x; ++x)
      display.set({x, y}, static_cast<char32_t>('!' + (x * 7 + y) % 90), {200, 180, 90}, {10, 20, 30});
  std::vector<Drawcall> calls;
  display.push_drawcalls(calls);
  const std::string line = "Withdrawal 15 Will 2 ";
  while (calls.size() < 3000) {
    draw_text_line_px(display, {255, 255, 255}, 640, static_cast<int32_t>(calls.size() % 600), line.substr(0, 1));
    calls.push_back(display.drawcalls().back());
  }
  calls.resize(3000);
  return calls;
}

void BM_DrawcallVertices3000(benchmark::State& state) {
  const std::vector<Drawcall> calls = frame_of_3000();
  VertexStore vertices;
  vertices.reserve(kVertexRoom);
  for (auto _ : state) {
    build_vertices(calls, vertices);
    benchmark::DoNotOptimize(vertices.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls.size()));
}
BENCHMARK(BM_DrawcallVertices3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick::engine

namespace tarnwick::engine {
namespace {
// The floor under the figure above: only writing the 18,000 vertices (576 KB) that
// such a frame makes, with nothing computed.
void BM_WriteFrameBytes(benchmark::State& state) {
  VertexStore vertices(18000);
  for (auto _ : state) {
    for (Vertex& v : vertices) v = Vertex{{1, 2}, {3, 4}, {5, 6, 7, 8}};
    benchmark::DoNotOptimize(vertices.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WriteFrameBytes)->Unit(benchmark::kMicrosecond);
}  // namespace
}  // namespace tarnwick::engine
