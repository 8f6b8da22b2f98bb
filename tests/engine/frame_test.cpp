/*
 * Checks the arithmetic between the game's fixed 987 x 630 grid and windows of many sizes, with
 * plain numbers and no window open. Draw calls go through drawcall_vertices or build_vertices into
 * a VertexStore, whose quads are compared corner by corner. The scale from fit_to_window is
 * checked alone and is then the input of pointer_position, which turns a cursor place back into a
 * tile. The frame clock is fed made-up times, so its results don't depend on how fast the tests
 * run.
 */
#include "engine/frame.h"

#include <gtest/gtest.h>

namespace tarnwick::engine {
namespace {

// The tile is the largest whole number of pixels that fits both ways. For 1280 x 1024, 1280 / 47
// gives 27 and 1024 / 30 gives 34, so 27 is taken: the grid is 1269 x 810 and 11 x 214 is left
// over. A window narrower than 47 or lower than 30 gets tile 0 and is all left over.
TEST(FitToWindowTest, WholeTilesCentredInAnyWindow) {
  struct Case {
    int32_t w, h;
    float tile;
    Vec2 display, extra;
  };
  const Case cases[] = {
      {987, 630, 21, {987, 630}, {0, 0}},
      {1000, 630, 21, {987, 630}, {13, 0}},
      {1920, 1080, 36, {1692, 1080}, {228, 0}},
      {1280, 1024, 27, {1269, 810}, {11, 214}},
      {940, 600, 20, {940, 600}, {0, 0}},
      {46, 30, 0, {0, 0}, {46, 30}},
      {47, 29, 0, {0, 0}, {47, 29}},
      {0, 0, 0, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    DisplayScale s = fit_to_window(c.w, c.h);
    EXPECT_EQ(s.tile_px, c.tile) << c.w << "x" << c.h;
    EXPECT_EQ(s.display_px, c.display) << c.w << "x" << c.h;
    EXPECT_EQ(s.extra_px, c.extra) << c.w << "x" << c.h;
    EXPECT_EQ(s.native_display_px, (Vec2{987, 630}));
  }
}

struct Expected {
  float x, y, w, h;
  float u, v;  // texture start; (-1, -1) for a plain colour
};

// The six positions and texture positions of a quad, in drawing order.
void expect_quad(const Vertex* q, const Expected& e, bool textured) {
  // Two triangles: top left, top right, bottom left, then top right, bottom left, bottom right.
  const float xs[6] = {e.x, e.x + e.w, e.x, e.x + e.w, e.x, e.x + e.w};
  const float ys[6] = {e.y, e.y, e.y + e.h, e.y, e.y + e.h, e.y + e.h};
  const float us[6] = {e.u, e.u + e.w, e.u, e.u + e.w, e.u, e.u + e.w};
  const float vs[6] = {e.v, e.v, e.v + e.h, e.v, e.v + e.h, e.v + e.h};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(q[i].pos_px[0], xs[i]) << "vertex " << i;
    EXPECT_EQ(q[i].pos_px[1], ys[i]) << "vertex " << i;
    EXPECT_EQ(q[i].tile_pos_px[0], textured ? us[i] : -1.0f) << "vertex " << i;
    EXPECT_EQ(q[i].tile_pos_px[1], textured ? vs[i] : -1.0f) << "vertex " << i;
  }
}

// The bottom-right corner is part of the rectangle: (0, 0) to (20, 20) is 21 pixels wide.
drawcall::Fill fill(Point tl, Point br, ColorAlpha c = {{255, 255, 255}, 255}) { return {c, {tl, br}}; }

TEST(DrawcallVerticesTest, FillsAreCutToTheNativeArea) {
  struct Case {
    Point tl, br;
    Expected e;
  };
  const Case cases[] = {
      {{0, 0}, {20, 20}, {0, 0, 21, 21, -1, -1}},
      {{980, 0}, {1000, 20}, {980, 0, 7, 21, -1, -1}},
      // The left edge is cut, the right one is then left as it is.
      {{-10, 0}, {1000, 20}, {0, 0, 1001, 21, -1, -1}},
      {{0, 620}, {20, 640}, {0, 620, 21, 10, -1, -1}},
      {{0, -5}, {20, 640}, {0, 0, 21, 641, -1, -1}},
      {{986, 629}, {986, 629}, {986, 629, 1, 1, -1, -1}},
  };
  for (const Case& c : cases) {
    VertexStore out;
    drawcall_vertices(fill(c.tl, c.br), out);
    // expect_quad reads six vertices unchecked, so a wrong count must end the test here.
    ASSERT_EQ(out.size(), 6u);
    expect_quad(out.data(), c.e, false);
  }
}

TEST(DrawcallVerticesTest, ImagesMoveTheirTextureStartWithTheCut) {
  VertexStore out;
  // Five columns lie left of the area: the width drops from 21 to 16 and the texture start moves
  // from 693 to 698, or the picture would slide instead of being cut.
  drawcall_vertices(drawcall::Image{{10, 20, 30}, {{693, 0}, {713, 20}}, {{-5, 0}, {15, 20}}}, out);
  ASSERT_EQ(out.size(), 6u);
  expect_quad(out.data(), {0, 0, 16, 21, 698, 0}, true);

  out.clear();
  drawcall_vertices(drawcall::Image{{10, 20, 30}, {{693, 0}, {713, 20}}, {{100, -3}, {120, 17}}}, out);
  ASSERT_EQ(out.size(), 6u);
  expect_quad(out.data(), {100, 0, 21, 18, 693, 3}, true);
  // The bottom-right corner of the source is not used: the copy is texel for pixel.
  out.clear();
  drawcall_vertices(drawcall::Image{{10, 20, 30}, {{693, 0}, {693, 0}}, {{100, 100}, {120, 120}}}, out);
  expect_quad(out.data(), {100, 100, 21, 21, 693, 0}, true);
}

TEST(DrawcallVerticesTest, ColoursInUnitRange) {
  VertexStore out;
  drawcall_vertices(fill({0, 0}, {1, 1}, {{255, 0, 51}, 128}), out);
  // Images carry no alpha and come out opaque. The call appends, so its vertices start at index 6.
  drawcall_vertices(drawcall::Image{{0, 255, 102}, {{0, 0}, {20, 20}}, {{0, 0}, {20, 20}}}, out);
  ASSERT_EQ(out.size(), 12u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(out[i].color[0], 1.0f);
    EXPECT_EQ(out[i].color[1], 0.0f);
    EXPECT_EQ(out[i].color[2], 51.0f / 255.0f);
    EXPECT_EQ(out[i].color[3], 128.0f / 255.0f);
    EXPECT_EQ(out[6 + i].color[0], 0.0f);
    EXPECT_EQ(out[6 + i].color[1], 1.0f);
    EXPECT_EQ(out[6 + i].color[2], 102.0f / 255.0f);
    EXPECT_EQ(out[6 + i].color[3], 1.0f);
  }
}

TEST(DrawcallVerticesTest, NothingLeftAfterTheCutMakesNoQuad) {
  const Drawcall gone[] = {
      fill({-30, 0}, {-10, 20}),         // wholly left of the area
      fill({0, -40}, {20, -21}),         // wholly above
      fill({987, 0}, {1000, 20}),        // starts at the right edge
      fill({0, 630}, {20, 650}),         // starts at the bottom edge
      fill({5, 5}, {4, 4}),              // an empty rectangle
      fill({-21, 0}, {-1, 20}),          // ends just left of column 0
      drawcall::Image{{1, 1, 1}, {{0, 0}, {20, 20}}, {{2000, 0}, {2020, 20}}},
  };
  // Corners are inclusive, so (5, 5) to (4, 4) is 4 - 5 + 1 = 0 wide, and a right edge at -1 does
  // not reach column 0.
  VertexStore out;
  for (const Drawcall& call : gone) drawcall_vertices(call, out);
  EXPECT_EQ(out.size(), 0u);

  std::vector<Drawcall> frame(std::begin(gone), std::end(gone));
  // One visible fill among the vanished ones must give the sole quad, with no gap kept for the
  // rest.
  frame.insert(frame.begin() + 3, fill({0, 0}, {20, 20}));
  build_vertices(frame, out);
  ASSERT_EQ(out.size(), 6u);
  expect_quad(out.data(), {0, 0, 21, 21, -1, -1}, false);
}

TEST(DrawcallVerticesTest, BuildVerticesReplacesTheLastFrame) {
  VertexStore out;
  std::vector<Drawcall> frame = {fill({0, 0}, {20, 20}), fill({21, 0}, {41, 20})};
  build_vertices(frame, out);
  build_vertices(frame, out);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[6].pos_px[0], 21.0f);
}

TEST(FrameClockTest, FpsCountsWindowsOfJustOverASecond) {
  using namespace std::chrono;
  const FrameClock::Clock::time_point start{};
  FrameClock clock(start, 0);
  auto at = start;
  // 62 frames of 16 ms make 992 ms, so the window stays open and fps() keeps the 0 given at the
  // start; frame 63 brings 1008 ms and closes it.
  for (int i = 1; i <= 62; ++i) {
    at += milliseconds(16);
    EXPECT_EQ(clock.tick(at), Duration::from_millis(16));
    EXPECT_EQ(clock.fps(), 0) << "frame " << i;
  }
  at += milliseconds(16);
  clock.tick(at);  // 1008 ms
  EXPECT_EQ(clock.fps(), 63);
  EXPECT_EQ(clock.frame(), 63u);
  for (int i = 0; i < 62; ++i) {
    at += milliseconds(16);
    clock.tick(at);
    EXPECT_EQ(clock.fps(), 63);
  }
  at += milliseconds(16);
  clock.tick(at);
  // The closing frame of the last window counted again as the first of this one.
  EXPECT_EQ(clock.fps(), 64);
}

TEST(FrameClockTest, ExactlyOneSecondDoesNotCloseTheWindow) {
  using namespace std::chrono;
  FrameClock clock({}, 1);
  clock.tick(FrameClock::Clock::time_point{} + milliseconds(1000));
  EXPECT_EQ(clock.fps(), 1);
  clock.tick(FrameClock::Clock::time_point{} + milliseconds(1001));
  // This is the check that tells: had the window closed at 1000 ms with its one frame, fps would
  // read 1 both times.
  EXPECT_EQ(clock.fps(), 2);
}

// Half the left-over space is taken off, the result is held inside the drawn grid and then divided
// by the tile size. At 1920 x 1080, x 1000 becomes 1000 - 114 = 886, and 886 / 36 gives column 24;
// x 1900 becomes 1786 and is held at 1691. The position is in pixels as drawn, not in native ones.
// Huge values have to be limited before they become integers.
TEST(PointerPositionTest, MappedThroughTheLetterbox) {
  struct Case {
    int32_t w, h;
    double x, y;
    PointerPosition expected;
  };
  const Case cases[] = {
      {987, 630, 500, 300, {{500, 300}, {23, 14}}},
      {987, 630, -5, 700, {{0, 629}, {0, 29}}},
      {987, 630, 0, 0, {{0, 0}, {0, 0}}},
      {987, 630, 986, 629, {{986, 629}, {46, 29}}},
      // 36-pixel tiles from x 114: the pointer hits the tile drawn under it.
      {1920, 1080, 1000, 500, {{886, 500}, {24, 13}}},
      {1920, 1080, 50, 500, {{0, 500}, {0, 13}}},
      {1920, 1080, 1900, 500, {{1691, 500}, {46, 13}}},
      {1087, 630, 49.9, 10, {{0, 10}, {0, 0}}},
      {1087, 630, 1086, 10, {{986, 10}, {46, 0}}},
      {1087, 630, 550, 10, {{500, 10}, {23, 0}}},
      {1974, 1260, 84, 41, {{84, 41}, {2, 0}}},
      {1280, 1024, 640, 107, {{635, 0}, {23, 0}}},  // half of 11 is 5 pixels
      {987, 630, -1e300, 1e300, {{0, 629}, {0, 29}}},
  };
  for (const Case& c : cases) {
    auto p = pointer_position(c.x, c.y, fit_to_window(c.w, c.h));
    ASSERT_TRUE(p.has_value()) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    EXPECT_EQ(p->screen_pos, c.expected.screen_pos) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    EXPECT_EQ(p->tile_pos, c.expected.tile_pos) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
  }
}

// Tile size 0 can't be divided by, so there is no position. 47 x 30 is the smallest window with a
// tile, one pixel wide.
TEST(PointerPositionTest, NoGridNoPosition) {
  EXPECT_FALSE(pointer_position(10, 10, fit_to_window(40, 600)).has_value());
  EXPECT_FALSE(pointer_position(10, 10, fit_to_window(987, 29)).has_value());
  EXPECT_TRUE(pointer_position(10, 10, fit_to_window(47, 30)).has_value());
}

}  // namespace
}  // namespace tarnwick::engine
