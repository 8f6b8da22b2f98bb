/*
 * Checks how explosions grow over time and which map tiles they cover. An update takes time off a
 * blast's timer and recomputes the radius from what remains; tiles() then yields a sequence for
 * the radius at that moment. Radii are compared with tables of remaining milliseconds, and tiles
 * with lists of points built by the helpers, so order and repeats count too. The cross-shaped
 * blasts add two growing lines to a square of fixed size, while the square blast itself grows. One
 * test drives a blast through its base interface and shows that a clone keeps its own time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "animation.h"

namespace tarnwick {
namespace {

// Off the origin and with one negative coordinate, so a tile list that is not shifted by the
// centre, or loses a sign, cannot match.
constexpr Point kCenter{100, -50};
constexpr TileEffect kKill = TileEffect::KILL;
const TileEffect kKillAndDestroy = TileEffect::KILL | TileEffect::DESTROY;

std::vector<AreaTile> all_tiles(const AreaAnimation& animation) {
  std::vector<AreaTile> out;
  for (const AreaTile& tile : animation.tiles()) out.push_back(tile);
  return out;
}

std::vector<Point> positions(const std::vector<AreaTile>& tiles) {
  std::vector<Point> out;
  for (const AreaTile& tile : tiles) out.push_back(tile.pos);
  return out;
}

// The square of radius r around c, row by row from the top, each row left to right.
std::vector<Point> square(Point c, int32_t r) {
  // Both bounds are inclusive, so a side has 2r + 1 tiles: r = 2 gives 25 points. A negative r
  // gives none, because the loops start past their end.
  std::vector<Point> out;
  for (int32_t y = c.y - r; y <= c.y + r; ++y) {
    for (int32_t x = c.x - r; x <= c.x + r; ++x) out.push_back({x, y});
  }
  return out;
}

// The first list is taken by value and extended in place, so nested calls such as square, then
// horizontal, then vertical keep their order without touching the caller's vectors.
std::vector<Point> concat(std::vector<Point> a, const std::vector<Point>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The same numbers as the "food" row of the radius table: radius 1 growing to 2 in 2 steps over
// 200 ms.
SquareExplosion food_blast() { return SquareExplosion(kCenter, 1, 2, 2, Duration::from_millis(200), kExplosionColor); }

// The radius after the update that leaves `remaining_ms` on the timer.
template <typename Blast>
int32_t radius_at(Blast blast, uint64_t remaining_ms) {
  // The blast is a copy, so callers can probe many times from one object. The extra millisecond is
  // needed for a probe at 0: a blast with nothing remaining counts as finished, and its update
  // would leave the radius alone.
  blast.timer.remaining = Duration::from_millis(remaining_ms + 1);
  blast.update(Duration::from_millis(1));
  return blast.radius;
}

TEST(ExplosionTest, RadiusGrowsOnTheFramesThatSinglePrecisionGives) {
  struct Case {
    const char* name;
    int32_t initial, max, steps;
    uint64_t total_ms;
    // The radius for each remaining time from the total down to 0, as runs:
    // {radius, lowest remaining time with that radius}.
    std::vector<std::pair<int32_t, uint64_t>> runs;
  };
  // The boundaries are not evenly placed, since rounding decides the exact multiples. With 200 of
  // 300 ms left a third has passed, yet the radius is still 2; with 200 of 500 ms left three
  // fifths have passed and it is already 5. A change of precision or of the order of operations
  // can move these frames by a millisecond.
  const Case cases[] = {
      {"small dose", 2, 4, 3, 300, {{2, 200}, {3, 100}, {4, 0}}},
      {"large dose", 2, 6, 5, 500, {{2, 400}, {3, 300}, {4, 201}, {5, 101}, {6, 0}}},
      {"food", 1, 2, 2, 200, {{1, 101}, {2, 0}}},
  };
  for (const Case& c : cases) {
    const SquareExplosion blast(kCenter, c.initial, c.max, c.steps, Duration::from_millis(c.total_ms),
                                kExplosionColor);
    EXPECT_EQ(blast.radius, c.initial) << c.name;
    size_t run = 0;
    // Counts down from the total to 0 inclusive. The comparison comes before the decrement, so the
    // unsigned counter never reaches the body after wrapping. The last run of each case goes down
    // to 0, which keeps the run index inside the list.
    for (uint64_t r = c.total_ms + 1; r-- > 0;) {
      while (r < c.runs[run].second) ++run;
      ASSERT_EQ(radius_at(blast, r), c.runs[run].first) << c.name << " at " << r << " ms left";
    }
  }
}

TEST(ExplosionTest, MaximumCapsTheLastStep) {
  // With no time left the quotient reaches steps itself: 2 + 3 = 5 and 2 + 5 = 7,
  // more than either dose blast may grow to.
  SquareExplosion small(kCenter, 2, 4, 3, Duration::from_millis(300), kExplosionColor);
  EXPECT_EQ(radius_at(small, 0), 4);
  // The limit is read at update time, so raising it on a finished setup exposes the uncapped
  // value.
  small.max_radius = 100;
  EXPECT_EQ(radius_at(small, 0), 5);
  SquareExplosion large(kCenter, 2, 6, 5, Duration::from_millis(500), kExplosionColor);
  EXPECT_EQ(radius_at(large, 0), 6);
  large.max_radius = 100;
  EXPECT_EQ(radius_at(large, 0), 7);
}

TEST(ExplosionTest, FramesOfASmallDose) {
  SquareExplosion blast(kCenter, 2, 4, 3, Duration::from_millis(300), kExplosionColor);
  std::vector<int32_t> radii;
  // The update that uses up the timer still computes a radius, so the list has six entries and
  // ends with the value for 0 ms.
  while (!blast.finished()) {
    blast.update(Duration::from_millis(50));
    radii.push_back(blast.radius);
  }
  // 250, 200, 150, 100, 50 and 0 ms left.
  EXPECT_EQ(radii, (std::vector<int32_t>{2, 2, 3, 3, 4, 4}));
}

TEST(ExplosionTest, OverlongUpdateEndsTheBlastAndLaterUpdatesChangeNothing) {
  SquareExplosion blast(kCenter, 2, 6, 5, Duration::from_millis(500), kExplosionColor);
  EXPECT_FALSE(blast.finished());
  // Two seconds against a 500 ms timer: the remainder stops at zero instead of going below it, and
  // the same update still sets the final radius.
  blast.update(Duration::from_secs(2));
  EXPECT_TRUE(blast.finished());
  EXPECT_EQ(blast.timer.remaining, Duration{});
  EXPECT_EQ(blast.radius, 6);

  // Once finished the radius is left alone, whatever it holds.
  blast.radius = 3;
  blast.update(Duration::from_millis(16));
  EXPECT_EQ(blast.radius, 3);
  blast.update(Duration{});
  EXPECT_EQ(blast.radius, 3);
  EXPECT_TRUE(blast.finished());
}

TEST(ExplosionTest, ZeroUpdateRecomputesFromTheUnchangedTime) {
  SquareExplosion blast(kCenter, 2, 4, 3, Duration::from_millis(300), kExplosionColor);
  // Half the time has passed: 0.5 × 3 steps is 1.5, cut to 1, so the radius is 2 + 1 = 3. The
  // update of zero length must still do this, as the radius was 2 until now.
  blast.timer.remaining = Duration::from_millis(150);
  blast.update(Duration{});
  EXPECT_EQ(blast.timer.remaining, Duration::from_millis(150));
  EXPECT_EQ(blast.radius, 3);
  // Sub-millisecond time does not count.
  blast.timer.remaining = {0, 199'999'999};
  // 199,999,999 ns less 999,999 ns leaves exactly 199 ms, one below the last millisecond with
  // radius 2 in the small dose table.
  blast.update(Duration{0, 999'999});
  EXPECT_EQ(blast.timer.remaining, Duration({0, 199'000'000}));
  EXPECT_EQ(blast.radius, 3);
}

TEST(ExplosionTest, BlastShorterThanAMillisecondIsAtItsEnd) {
  SquareExplosion blast(kCenter, 2, 4, 3, Duration::from_micros(500), kExplosionColor);
  // 400 of 500 microseconds are left, so the blast is not finished, but in whole milliseconds both
  // the total and the remainder are 0. The radius must then be the maximum and not depend on a
  // division by zero.
  blast.update(Duration::from_micros(100));
  EXPECT_FALSE(blast.finished());
  EXPECT_EQ(blast.radius, 4);
}

TEST(ExplosionTest, FinishedOnlyWhenNothingRemains) {
  SquareExplosion blast = food_blast();
  // One nanosecond of the 200 ms is left. The end is judged on the full remainder, not on whole
  // milliseconds as the radius is.
  blast.update(Duration{0, 199'999'999});
  EXPECT_FALSE(blast.finished());
  blast.update(Duration{0, 1});
  EXPECT_TRUE(blast.finished());
}

TEST(SquareExplosionTest, TilesRowByRowWithTheirColourAndKill) {
  const Color color{1, 2, 3};
  for (int32_t r : {0, 1, 2, 4}) {
    SquareExplosion blast(kCenter, r, r, 1, Duration::from_millis(100), color);
    const std::vector<AreaTile> tiles = all_tiles(blast);
    EXPECT_EQ(positions(tiles), square(kCenter, r)) << r;
    for (const AreaTile& tile : tiles) {
      EXPECT_EQ(tile.color, color);
      EXPECT_EQ(tile.effect, kKill);
    }
  }
  SquareExplosion centre_only(kCenter, 0, 0, 1, Duration::from_millis(100), color);
  EXPECT_EQ(positions(all_tiles(centre_only)), std::vector<Point>{kCenter});
  // A negative radius is an empty square here, whereas the cross-shaped blasts stop the program on
  // it.
  SquareExplosion none(kCenter, -1, -1, 1, Duration::from_millis(100), color);
  EXPECT_TRUE(all_tiles(none).empty());
}

TEST(SquareExplosionTest, FoodBlastCoversNineTilesThenTwentyFive) {
  SquareExplosion blast = food_blast();
  // The first radius applies before any update, so 3 × 3 tiles are hit at once. With 100 ms left
  // the radius is 2, giving 5 × 5.
  EXPECT_EQ(all_tiles(blast).size(), 9u);
  blast.update(Duration::from_millis(100));
  EXPECT_EQ(blast.radius, 2);
  EXPECT_EQ(all_tiles(blast).size(), 25u);
  EXPECT_EQ(all_tiles(blast).front().pos, (kCenter - Point{2, 2}));
}

TEST(CardinalExplosionTest, SquareThenHorizontalThenVerticalLine) {
  CardinalExplosion blast(kCenter, 4, 4, 1, Duration::from_millis(100), kExplosionColor, kExplosionLineColor);
  const std::vector<AreaTile> tiles = all_tiles(blast);
  // 25 tiles of the square and 9 for each line. The centre comes up three times and tiles shared
  // with the square twice; repeats are not removed, so one position can carry both effects.
  ASSERT_EQ(tiles.size(), 43u);
  const Point c = kCenter;
  std::vector<Point> horizontal;
  std::vector<Point> vertical;
  for (int32_t k = -4; k <= 4; ++k) {
    horizontal.push_back({c.x + k, c.y});
    vertical.push_back({c.x, c.y + k});
  }
  EXPECT_EQ(positions(tiles), concat(concat(square(c, 2), horizontal), vertical));
  EXPECT_EQ(tiles[0].pos, (c - Point{2, 2}));
  EXPECT_EQ(tiles[25].pos, (c - Point{4, 0}));
  EXPECT_EQ(tiles.back().pos, (c + Point{0, 4}));
  // Indices 0 to 24 are the square, which only kills; from 25 on come the lines, which also
  // destroy and have their own colour.
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i].color, i < 25 ? kExplosionColor : kExplosionLineColor) << i;
    EXPECT_EQ(tiles[i].effect, i < 25 ? kKill : kKillAndDestroy) << i;
  }
}

TEST(DiagonalExplosionTest, SquareThenRisingThenFallingDiagonal) {
  DiagonalExplosion blast(kCenter, 2, 4, 3, Duration::from_millis(300), kExplosionColor, kExplosionLineColor);
  const std::vector<AreaTile> tiles = all_tiles(blast);
  ASSERT_EQ(tiles.size(), 35u);
  const Point c = kCenter;
  // y grows downwards, so the rising line starts at the bottom left and y falls as x increases.
  // Both lines run left to right.
  const std::vector<Point> rising = {{c.x - 2, c.y + 2}, {c.x - 1, c.y + 1}, c, {c.x + 1, c.y - 1}, {c.x + 2, c.y - 2}};
  const std::vector<Point> falling = {{c.x - 2, c.y - 2}, {c.x - 1, c.y - 1}, c, {c.x + 1, c.y + 1}, {c.x + 2, c.y + 2}};
  EXPECT_EQ(positions(tiles), concat(concat(square(c, 2), rising), falling));
  EXPECT_EQ(tiles[25].pos, (Point{c.x - 2, c.y + 2}));
  EXPECT_EQ(tiles[25].color, kExplosionLineColor);
  EXPECT_EQ(tiles[25].effect, kKillAndDestroy);
  EXPECT_EQ(tiles[24].effect, kKill);
}

TEST(CrossExplosionTest, SquareStaysFiveByFiveAsTheLinesGrow) {
  struct Case {
    int32_t radius;
    size_t count;
  };
  // The count is 25 + 2 × (2r + 1): 27 for radius 0, where each line is just the centre, 35 for 2
  // and 51 for 6.
  for (const Case& c : {Case{0, 27}, Case{2, 35}, Case{6, 51}}) {
    CardinalExplosion cardinal(kCenter, c.radius, c.radius, 1, Duration::from_millis(100), kExplosionColor,
                               kExplosionLineColor);
    DiagonalExplosion diagonal(kCenter, c.radius, c.radius, 1, Duration::from_millis(100), kExplosionColor,
                               kExplosionLineColor);
    const std::vector<const AreaAnimation*> blasts = {&cardinal, &diagonal};
    for (const AreaAnimation* blast : blasts) {
      const std::vector<AreaTile> tiles = all_tiles(*blast);
      EXPECT_EQ(tiles.size(), c.count) << c.radius;
      const std::vector<Point> all = positions(tiles);
      EXPECT_EQ(std::vector<Point>(all.begin(), all.begin() + 25), square(kCenter, 2));
    }
  }
}

TEST(CrossExplosionDeathTest, NegativeRadiusStops) {
  CardinalExplosion cardinal(kCenter, -1, 4, 3, Duration::from_millis(300), kExplosionColor, kExplosionLineColor);
  DiagonalExplosion diagonal(kCenter, -1, 4, 3, Duration::from_millis(300), kExplosionColor, kExplosionLineColor);
  // The check fires when the sequence is requested, not in the constructor. Each death check runs
  // in a child process, so the second one still gets its turn.
  EXPECT_DEATH(cardinal.tiles(), "assertion failed: range >= 0");
  EXPECT_DEATH(diagonal.tiles(), "assertion failed: range >= 0");
}

TEST(AreaTilesTest, EachCallStartsAFreshSequenceAtTheCurrentRadius) {
  CardinalExplosion blast(kCenter, 2, 4, 3, Duration::from_millis(300), kExplosionColor, kExplosionLineColor);
  AreaTiles first = blast.tiles();
  // nth(30) uses up 31 of the 35 tiles, which leaves the 4 counted at the end although the blast
  // has grown to radius 3 and 39 tiles by then.
  first.nth(30);
  EXPECT_EQ(all_tiles(blast).size(), 35u);
  blast.update(Duration::from_millis(150));
  EXPECT_EQ(all_tiles(blast).size(), 39u);
  // A sequence taken earlier keeps the radius it started with.
  size_t rest = 0;
  while (first.next()) ++rest;
  EXPECT_EQ(rest, 4u);
}

TEST(AreaTilesTest, NthSkipsAhead) {
  CardinalExplosion blast(kCenter, 4, 4, 1, Duration::from_millis(100), kExplosionColor, kExplosionLineColor);
  const std::vector<AreaTile> expected = all_tiles(blast);
  AreaTiles tiles = blast.tiles();
  // nth(n) drops n tiles and returns the one after, counting from the current place. After index
  // 0, nth(24) drops 1 to 24 and returns 25; nth(8) then drops 26 to 33 and returns 34.
  EXPECT_EQ(tiles.nth(0), expected[0]);
  EXPECT_EQ(tiles.nth(24), expected[25]);  // across from the square into the first line
  EXPECT_EQ(tiles.nth(8), expected[34]);   // across into the second line
  EXPECT_EQ(tiles.next(), expected[35]);
  EXPECT_EQ(tiles.nth(6), expected[42]);
  EXPECT_EQ(tiles.next(), std::nullopt);
  EXPECT_EQ(blast.tiles().nth(43), std::nullopt);
  EXPECT_EQ(blast.tiles().nth(1000), std::nullopt);

  SquareExplosion square_blast(kCenter, 1, 1, 1, Duration::from_millis(100), kExplosionColor);
  EXPECT_EQ(square_blast.tiles().nth(8), (AreaTile{kCenter + Point{1, 1}, kExplosionColor, kKill}));
  EXPECT_EQ(square_blast.tiles().nth(9), std::nullopt);
}

TEST(AreaAnimationTest, OwnedThroughTheInterface) {
  std::unique_ptr<AreaAnimation> running =
      std::make_unique<DiagonalExplosion>(kCenter, 2, 6, 5, Duration::from_millis(500), kExplosionColor,
                                          kExplosionLineColor);
  // Cloned before any update, so the copy stays at radius 2 with its full 500 ms while the first
  // blast reaches radius 6, where each diagonal has 13 tiles.
  std::unique_ptr<AreaAnimation> copy = running->clone();
  running->update(Duration::from_millis(450));
  EXPECT_FALSE(running->finished());
  EXPECT_EQ(all_tiles(*running).size(), 25u + 13u + 13u);
  // The copy is its own blast.
  EXPECT_EQ(all_tiles(*copy).size(), 35u);
  running->update(Duration::from_millis(50));
  EXPECT_TRUE(running->finished());
  EXPECT_FALSE(copy->finished());
}

TEST(AreaTileTest, DebugText) {
  // The effect prints as a number, the two flags combined giving 3.
  EXPECT_EQ(debug_text(AreaTile{{1, 2}, {208, 70, 72}, kKillAndDestroy}),
            "AreaTile { pos: Point{x: 1, y: 2}, color: Color { r: 208, g: 70, b: 72 }, effect: TileEffect(3) }");
  EXPECT_TRUE(kKillAndDestroy.contains(TileEffect::KILL));
  EXPECT_TRUE(kKillAndDestroy.contains(TileEffect::DESTROY));
  EXPECT_FALSE(kKill.contains(TileEffect::DESTROY));
}

}  // namespace
}  // namespace tarnwick
