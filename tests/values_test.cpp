/*
 * Pins down the exact behaviour of the small value types the game calculates with: coordinates and
 * areas, colours, fractions, clamped numbers, and time. Most tests run a table of literal inputs
 * against literal results, share no state and can run in any order. The types build on one
 * another, fractions under the clamped numbers and durations under the timers, so a fault in a
 * lower one also shows in the tests of the upper one. Broken preconditions end the program instead
 * of returning an error, which the death tests check by the message; `Rational::try_make` is the
 * variant that reports failure as an empty result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "color.h"
#include "point.h"
#include "ranged_int.h"
#include "rational.h"
#include "rect.h"
#include "timer.h"

namespace tarnwick {
namespace {

// The two limits are not symmetric: negating `kMax32` fits in 32 bits, negating `kMin32` does not.
// Several overflow cases below rest on that.
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

TEST(PointTest, TextForms) {
  EXPECT_EQ(fmt::format("{:?}", Point{3, -4}), "Point{x: 3, y: -4}");
  EXPECT_EQ(fmt::format("{}", Point{3, -4}), "(3, -4)");
}

// This is a partial order. (1, -1) and (0, 0) are not greater than each other either way round, so
// a false `a > b` must never be read as `a <= b`. Nor is `>=` just "greater or equal": (1, 0) >=
// (0, 0) holds although the two are neither equal nor strictly ordered.
TEST(PointTest, ComparisonsHoldOnlyWhenTheyHoldOnBothAxes) {
  struct Case {
    Point a, b;
    bool greater, greater_or_equal;
  };
  const Case cases[] = {
      {{1, -1}, {0, 0}, false, false}, {{0, 0}, {1, -1}, false, false}, {{0, 0}, {0, 0}, false, true},
      {{1, 1}, {0, 0}, true, true},    {{1, 0}, {0, 0}, false, true},   {{0, 5}, {0, 0}, false, true},
      {{-1, -1}, {0, 0}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a > c.b, c.greater) << debug_text(c.a) << " > " << debug_text(c.b);
    EXPECT_EQ(c.a >= c.b, c.greater_or_equal) << debug_text(c.a) << " >= " << debug_text(c.b);
  }
}

TEST(PointTest, ArithmeticIsPerCoordinate) {
  EXPECT_EQ(Point(3, -4) + Point(1, 1), Point(4, -3));
  EXPECT_EQ(Point(3, -4) - Point(5, -5), Point(-2, 1));
  Point p{1, 2};
  // Worked through: (1, 2) plus (10, 20) is (11, 22), and less (1, 1) leaves (10, 21).
  p += {10, 20};
  p -= {1, 1};
  EXPECT_EQ(p, Point(10, 21));
  EXPECT_NE(Point(1, 2), Point(2, 1));
}

// The second argument is a half size, and the centre tile counts too: 30 on either side gives 61 a
// side and 61 * 61 = 3,721 points. Index 61 is therefore the first point of the second row.
TEST(RectangleTest, CenterOfTheSimulationArea) {
  const Rectangle area = Rectangle::center({0, 0}, {30, 30});
  EXPECT_EQ(area.top_left, Point(-30, -30));
  EXPECT_EQ(area.bottom_right, Point(30, 30));
  EXPECT_EQ(area.size(), Point(61, 61));
  std::vector<Point> points;
  for (Point p : area.points()) points.push_back(p);
  ASSERT_EQ(points.size(), 3721u);
  EXPECT_EQ(points[0], Point(-30, -30));
  EXPECT_EQ(points[1], Point(-29, -30));
  EXPECT_EQ(points[61], Point(-30, -29));
  EXPECT_EQ(points.back(), Point(30, 30));
}

// x runs fastest and y goes down row by row. Both corners belong to the rectangle, so size (3, 2)
// from (-1, 4) ends at (1, 5).
TEST(RectangleTest, PointsGoRowByRow) {
  std::vector<Point> points;
  for (Point p : Rectangle::from_point_and_size({-1, 4}, {3, 2}).points()) points.push_back(p);
  EXPECT_EQ(points, (std::vector<Point>{{-1, 4}, {0, 4}, {1, 4}, {-1, 5}, {0, 5}, {1, 5}}));

  points.clear();
  for (Point p : Rectangle::from_point_and_size({7, 7}, {1, 1}).points()) points.push_back(p);
  EXPECT_EQ(points, (std::vector<Point>{{7, 7}}));
}

// An empty rectangle is legal and is stored with its bottom-right corner one before the top-left
// on the empty axis: size (0, 3) at (5, 5) ends at (4, 7). The size can still be read back from
// the corners, while `contains` and `points` find nothing.
TEST(RectangleTest, SizeZeroOnAnAxisHoldsNoPoint) {
  for (Point size : {Point{0, 0}, Point{0, 3}, Point{3, 0}}) {
    const Rectangle r = Rectangle::from_point_and_size({5, 5}, size);
    EXPECT_EQ(r.bottom_right, Point(5, 5) + size - Point(1, 1));
    EXPECT_EQ(r.size(), size);
    EXPECT_FALSE(r.contains({5, 5}));
    EXPECT_FALSE(r.contains({4, 4}));
    int count = 0;
    for ([[maybe_unused]] Point p : r.points()) ++count;
    EXPECT_EQ(count, 0) << debug_text(size);
  }
}

// The corners (0, 0) and (31, 31) are both inside, which makes this 32 tiles a side; 32 is the
// first coordinate outside.
TEST(RectangleTest, ContainsItsEdges) {
  const Rectangle r{{0, 0}, {31, 31}};
  struct Case {
    Point p;
    bool inside;
  };
  const Case cases[] = {{{0, 0}, true},   {{31, 31}, true},  {{31, 0}, true},  {{0, 31}, true}, {{15, 15}, true},
                        {{-1, 0}, false}, {{32, 0}, false},  {{0, 32}, false}, {{0, -1}, false}};
  for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << debug_text(c.p);
}

TEST(RectangleTest, IntersectsUnlessWhollyBeyondOnAnAxis) {
  struct Case {
    Rectangle a, b;
    bool meet;
  };
  // Sharing a single edge column or one corner tile counts as meeting, because the edges are
  // inclusive. In the last row neither rectangle has a corner inside the other, so a check of
  // corners alone would miss it.
  const Case cases[] = {
      {{{0, 0}, {31, 31}}, {{31, 10}, {40, 20}}, true},   // share a column
      {{{0, 0}, {31, 31}}, {{32, 0}, {63, 31}}, false},   // side by side
      {{{0, 0}, {31, 31}}, {{0, 32}, {31, 40}}, false},   // one below the other
      {{{0, 0}, {31, 31}}, {{-9, -9}, {-1, 40}}, false},  // to the left
      {{{0, 0}, {31, 31}}, {{0, -9}, {31, -1}}, false},   // above
      {{{0, 0}, {31, 31}}, {{5, 5}, {6, 6}}, true},       // inside
      {{{0, 0}, {31, 31}}, {{31, 31}, {31, 31}}, true},   // the corner
      {{{0, 0}, {31, 31}}, {{-5, 10}, {40, 12}}, true},   // a band across
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.intersects(c.b), c.meet) << debug_text(c.b.top_left) << " " << debug_text(c.b.bottom_right);
    // Asked the other way round as well, since the answer must not depend on which rectangle is
    // which.
    EXPECT_EQ(c.b.intersects(c.a), c.meet) << debug_text(c.b.top_left) << " " << debug_text(c.b.bottom_right);
  }
}

// One negative axis is enough to stop, as `>=` must hold on both; zero is allowed. The expected
// text is a regular expression, hence the escaped brackets.
TEST(RectangleDeathTest, NegativeSizesStop) {
  EXPECT_DEATH(Rectangle::from_point_and_size({5, 5}, {-1, 0}), "assertion failed: size >= \\(0, 0\\)");
  EXPECT_DEATH(Rectangle::from_point_and_size({5, 5}, {3, -2}), "assertion failed: size >= \\(0, 0\\)");
  EXPECT_DEATH(Rectangle::center({5, 5}, {0, -1}), "assertion failed: half_size >= \\(0, 0\\)");
}

TEST(ColorTest, DebugTextIsTheRecordForm) {
  EXPECT_EQ(fmt::format("{:?}", Color{208, 70, 72}), "Color { r: 208, g: 70, b: 72 }");
  EXPECT_EQ(debug_text(Color{0, 255, 9}), "Color { r: 0, g: 255, b: 9 }");
  EXPECT_EQ(debug_text(ColorAlpha{{1, 2, 3}, 128}), "ColorAlpha { rgb: Color { r: 1, g: 2, b: 3 }, alpha: 128 }");
}

TEST(InclusiveRangeTest, DebugText) {
  EXPECT_EQ(fmt::format("{:?}", InclusiveRange{80, 120}), "InclusiveRange(80, 120)");
  EXPECT_EQ(debug_text(InclusiveRange{-3, 0}), "InclusiveRange(-3, 0)");
}

TEST(RationalTest, MadeInLowestTermsWithAPositiveDenominator) {
  struct Case {
    int64_t numer, denom;
    int32_t reduced_numer, reduced_denom;
    const char* text;
    int32_t whole;
  };
  // The sign ends up in the numerator: 2/-4 is divided by 2 and becomes -1/2. The whole part cuts
  // towards zero, so -3/2 gives -1 and not -2. The inputs are 64-bit and are reduced before they
  // must fit into 32 bits, which lets 2^40 / 2^41 through as 1/2.
  const Case cases[] = {
      {2, -4, -1, 2, "-1/2", 0},   {6, 3, 2, 1, "2", 2},        {0, -5, 0, 1, "0", 0},
      {-3, 2, -3, 2, "-3/2", -1},  {29, 2, 29, 2, "29/2", 14},  {-6, -4, 3, 2, "3/2", 1},
      {kMin32, 1, kMin32, 1, "-2147483648", kMin32},             {kMax32, -1, -kMax32, 1, "-2147483647", -kMax32},
      {-2 * int64_t{kMax32}, 2, -kMax32, 1, "-2147483647", -kMax32},
      {int64_t{1} << 40, int64_t{1} << 41, 1, 2, "1/2", 0},
  };
  for (const Case& c : cases) {
    const Rational r(c.numer, c.denom);
    EXPECT_EQ(r.numer(), c.reduced_numer) << c.text;
    EXPECT_EQ(r.denom(), c.reduced_denom) << c.text;
    EXPECT_EQ(fmt::format("{}", r), c.text);
    EXPECT_EQ(fmt::format("{:?}", r), c.text);
    EXPECT_EQ(r.whole_part(), c.whole) << c.text;
  }
  EXPECT_EQ(Rational(7), Rational(14, 2));
  // Zero has a single form, 0/1, whatever denominator it was made with, and it is also the default
  // value.
  EXPECT_EQ(Rational(), Rational(0, 9));
}

TEST(RationalTest, ExactSumsAndComparisons) {
  EXPECT_EQ(Rational(1, 6) + Rational(1, 3), Rational(1, 2));
  EXPECT_EQ(Rational(15) + Rational(-1, 2), Rational(29, 2));
  EXPECT_EQ(Rational(1, 2) - Rational(3, 4), Rational(-1, 4));
  EXPECT_EQ(-Rational(-3, 2), Rational(3, 2));
  // The difference fits even where the negated operand would not.
  EXPECT_EQ(Rational(-1) - Rational(kMin32), Rational(kMax32));
  // The extremes of opposite sign add up to a value that fits, so this must not be taken for an
  // overflow.
  EXPECT_EQ(Rational(kMax32) + Rational(kMin32), Rational(-1));

  EXPECT_LT(Rational(-1, 2), Rational(0));
  EXPECT_LT(Rational(1, 3), Rational(1, 2));
  // Comparing these two by cross-multiplying needs more than 32 bits: 2,147,483,647 * 2 is
  // 4,294,967,294.
  EXPECT_GT(Rational(kMax32, 2), Rational(kMax32 - 1, 2));
  EXPECT_GT(Rational(1, kMax32), Rational(0));
  EXPECT_EQ(Rational(2, 4) <=> Rational(1, 2), std::strong_ordering::equal);
}

TEST(RationalTest, FloatValueDividesTheConvertedParts) {
  EXPECT_EQ(Rational(29, 2).to_float(), 14.5f);
  EXPECT_EQ(Rational(1, 3).to_float(), 1.0f / 3.0f);
  // The numerator is rounded to single precision first and divided afterwards. The expected value
  // is computed by the same steps, so exact equality is the right check here.
  EXPECT_EQ(Rational(kMax32, 3).to_float(), static_cast<float>(kMax32) / 3.0f);
}

// What counts is whether the reduced fraction fits. Four times `kMax32` over 8 becomes `kMax32`/2
// and is accepted, while `kMin32` over -1 would be 2,147,483,648, one too many.
TEST(RationalTest, TryMakeRefusesWhatDoesNotFit) {
  EXPECT_EQ(Rational::try_make(3, 0), std::nullopt);
  EXPECT_EQ(Rational::try_make(int64_t{kMax32} + 1, 1), std::nullopt);
  EXPECT_EQ(Rational::try_make(1, int64_t{kMax32} + 1), std::nullopt);
  EXPECT_EQ(Rational::try_make(std::numeric_limits<int64_t>::min(), 3), std::nullopt);
  EXPECT_EQ(Rational::try_make(3, std::numeric_limits<int64_t>::min()), std::nullopt);
  // The smallest 64-bit number cannot be negated in 64 bits, yet this fraction must still reduce
  // to 1.
  EXPECT_EQ(Rational::try_make(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()), Rational(1));
  EXPECT_EQ(Rational::try_make(int64_t{kMax32} * 4, 8), Rational(kMax32, 2));
  EXPECT_EQ(Rational::try_make(int64_t{kMin32}, -1), std::nullopt);
}

TEST(RationalDeathTest, ZeroDenominatorAndOverflowStop) {
  EXPECT_DEATH(Rational(1, 0), "denominator == 0");
  EXPECT_DEATH(Rational(int64_t{kMax32} + 1, 1), "attempt to make a fraction with overflow");
  EXPECT_DEATH(Rational(kMax32) + Rational(1), "attempt to add with overflow");
  // The two denominators are neighbours and share no factor, so the common denominator is their
  // product, far beyond 32 bits, and the sum cannot be reduced.
  EXPECT_DEATH(Rational(1, kMax32) + Rational(1, kMax32 - 1), "attempt to add with overflow");
  EXPECT_DEATH(Rational(kMin32) - Rational(1), "attempt to subtract with overflow");
  EXPECT_DEATH(-Rational(kMin32), "attempt to negate with overflow");
}

TEST(RangedIntTest, MakeClampsTheValue) {
  struct Case {
    int32_t value;
    InclusiveRange range;
    const char* text;
  };
  // A value outside the range is moved to the nearer bound without complaint: 11 in 0..10 becomes
  // 10. A range of one value, 7..7, is valid.
  const Case cases[] = {
      {5, {0, 10}, "5 in <0..10>"},       {-3, {0, 10}, "0 in <0..10>"},     {11, {0, 10}, "10 in <0..10>"},
      {kMax32, {0, 10}, "10 in <0..10>"}, {kMin32, {0, 10}, "0 in <0..10>"}, {7, {7, 7}, "7 in <7..7>"},
  };
  for (const Case& c : cases) {
    const RangedInt r = RangedInt::make(c.value, c.range);
    EXPECT_EQ(fmt::format("{}", r), c.text);
    EXPECT_EQ(fmt::format("{:?}", r), c.text);
  }
}

// The value is kept as an exact fraction, so half steps leave no rounding error behind: 15 less 30
// halves is exactly 0.
TEST(RangedIntTest, HalfStepsDownToTheMinimum) {
  RangedInt mind = RangedInt::make(15, {0, 15});
  EXPECT_TRUE(mind.is_max());
  mind = mind.add(Rational(-1, 2));
  EXPECT_EQ(debug_text(mind), "29/2 in <0..15>");
  // 29/2 is cut to 14, not rounded to 15.
  EXPECT_EQ(mind.to_int(), 14);
  EXPECT_FALSE(mind.is_max());
  EXPECT_FALSE(mind.is_min());
  // Starts at 1 because the first of the 30 half steps was taken above.
  for (int i = 1; i < 30; ++i) mind = mind.add(Rational(-1, 2));
  EXPECT_EQ(debug_text(mind), "0 in <0..15>");
  EXPECT_TRUE(mind.is_min());
  mind = mind.add(Rational(-1, 2));
  EXPECT_EQ(debug_text(mind), "0 in <0..15>");
}

TEST(RangedIntTest, AddClampsIntoTheRange) {
  struct Case {
    RangedInt start;
    Rational n;
    const char* text;
  };
  // Fractions survive when they are in range, 9 + 1/3 = 28/3, and are clamped when not, 1 - 3/2 =
  // -1/2 going to 0. A sum too large for 32 bits must not stop the program as it does for a bare
  // `Rational`: 5 plus `kMax32` simply ends at 10.
  const Case cases[] = {
      {RangedInt::make(0, {0, 10}), Rational(-1), "0 in <0..10>"},
      {RangedInt::make(9, {0, 10}), Rational(3), "10 in <0..10>"},
      {RangedInt::make(9, {0, 10}), Rational(1, 3), "28/3 in <0..10>"},
      {RangedInt::make(1, {0, 10}), Rational(-3, 2), "0 in <0..10>"},
      // The whole parts overflow: the value goes to the bound on n's side.
      {RangedInt::make(5, {0, 10}), Rational(kMax32), "10 in <0..10>"},
      {RangedInt::make(-5, {-10, 0}), Rational(kMin32), "-10 in <-10..0>"},
      {RangedInt::make(kMax32, {0, kMax32}), Rational(1), "2147483647 in <0..2147483647>"},
      {RangedInt::make(kMin32, {kMin32, 0}), Rational(-1), "-2147483648 in <-2147483648..0>"},
      // Whole parts that fit, and a plain clamp.
      {RangedInt::make(5, {0, 10}), Rational(-kMax32), "0 in <0..10>"},
      {RangedInt::make(10, {0, 10}), Rational(kMax32 - 10), "10 in <0..10>"},
      // The sum does not fit 32 bits as a fraction, but clamps to a bound that does.
      {RangedInt::make(kMax32, {0, kMax32}), Rational(1, 2), "2147483647 in <0..2147483647>"},
      {RangedInt::make(0, {0, 10}), Rational(kMin32 + 1, 2), "0 in <0..10>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(debug_text(c.start.add(c.n)), c.text) << debug_text(c.start) << " + " << debug_text(c.n);
  }
}

// Despite its name the result is a fraction from 0 to 1, not 0 to 100: 20 in 0..80 gives 0.25. The
// half step of 14.5 counts in full and is not cut to 14 first.
TEST(RangedIntTest, PercentOfTheRange) {
  EXPECT_EQ(RangedInt::make(0, {0, 15}).percent(), 0.0f);
  EXPECT_EQ(RangedInt::make(15, {0, 15}).percent(), 1.0f);
  EXPECT_EQ(RangedInt::make(15, {0, 15}).add(Rational(-1, 2)).percent(), 14.5f / 15.0f);
  EXPECT_EQ(RangedInt::make(20, {0, 80}).percent(), 0.25f);
}

TEST(RangedIntDeathTest, BrokenRangesStop) {
  EXPECT_DEATH(RangedInt::make(0, {1, 0}), "assertion failed: range\\.0 <= range\\.1");
  // Filling in the fields directly, as value, minimum and maximum, goes round the check in `make`.
  // `add` and `percent` must therefore catch a bad object themselves, `add` also when the sum
  // overflows, as in the second call on it.
  const RangedInt upside_down{Rational(5), Rational(10), Rational(0)};
  EXPECT_DEATH(upside_down.add(Rational(1)), "assertion failed: range\\.0 <= range\\.1");
  EXPECT_DEATH(upside_down.add(Rational(kMax32)), "assertion failed: range\\.0 <= range\\.1");
  // 20 in 0..15 would give about 1.33. The extra brackets keep the preprocessor from splitting the
  // macro's argument at the commas inside the braces.
  EXPECT_DEATH((RangedInt{Rational(20), Rational(0), Rational(15)}.percent()), "assertion failed: result <= 1\\.0");
  EXPECT_DEATH((RangedInt{Rational(-1), Rational(0), Rational(15)}.percent()), "assertion failed: result >= 0\\.0");
}

TEST(DurationTest, TextPicksTheLargestUnitAndDropsTrailingZeros) {
  struct Case {
    Duration d;
    const char* text;
  };
  // A braced pair is seconds and nanoseconds, so {83, 400'000'000} is 83.4 s. The unit is the
  // largest that gives at least 1: 999,999,999 ns is still shown in milliseconds and 120,050 ms as
  // seconds, there being no minutes. In the escaped text the letter s is no hex digit, so it ends
  // the escape before it.
  const Case cases[] = {
      {{83, 400'000'000}, "83.4s"},
      {Duration::from_micros(2'500), "2.5ms"},
      {Duration::from_nanos(900), "900ns"},
      {Duration::from_nanos(1'500), "1.5\xC2\xB5s"},  // µ is U+00B5
      {Duration::from_secs(1), "1s"},
      {{1, 1}, "1.000000001s"},
      {{0, 999'999'999}, "999.999999ms"},
      {Duration::from_millis(1), "1ms"},
      {Duration::from_micros(1), "1\xC2\xB5s"},
      {Duration::from_nanos(999), "999ns"},
      {{}, "0ns"},
      {Duration::from_millis(120'050), "120.05s"},
      {{0, 1'000'010}, "1.00001ms"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fmt::format("{}", c.d), c.text);
    EXPECT_EQ(debug_text(c.d), c.text);
  }
}

TEST(DurationTest, ArithmeticAndWholeMilliseconds) {
  // Milliseconds are cut and not rounded: 1,999.999999 ms counts as 1,999.
  EXPECT_EQ(Duration({1, 999'999'999}).as_millis(), 1999u);
  EXPECT_EQ(Duration::from_millis(2500), Duration({2, 500'000'000}));
  // The nanoseconds carry into the seconds here, 0.6 + 1.6 = 2.2, and the subtraction below
  // borrows from them, 2.1 - 0.2 = 1.9.
  EXPECT_EQ(Duration({0, 600'000'000}) + Duration({1, 600'000'000}), Duration({2, 200'000'000}));
  EXPECT_EQ(Duration({2, 100'000'000}) - Duration({0, 200'000'000}), Duration({1, 900'000'000}));
  EXPECT_LT(Duration({0, 999'999'999}), Duration::from_secs(1));
}

TEST(TimerTest, UpdateCountsDownAndStopsAtZero) {
  Timer t = Timer::make(Duration::from_millis(400));
  EXPECT_FALSE(t.finished());
  t.update(Duration::from_millis(150));
  EXPECT_EQ(t.remaining, Duration::from_millis(250));
  t.update(Duration::from_millis(250));
  EXPECT_TRUE(t.finished());

  // An update longer than what remains stops at zero; the excess is lost and later updates change
  // nothing. The total is left alone.
  Timer over = Timer::make(Duration::from_millis(400));
  over.update(Duration::from_secs(1));
  EXPECT_EQ(over.remaining, Duration{});
  EXPECT_TRUE(over.finished());
  over.update(Duration::from_secs(1));
  EXPECT_EQ(over.remaining, Duration{});
  EXPECT_EQ(over.total, Duration::from_millis(400));
}

TEST(TimerTest, ElapsedFraction) {
  struct Case {
    uint64_t total_ms, remaining_ms;
    float elapsed;
  };
  // The elapsed part is 1 less remaining over total: 100 of 400 ms left gives 0.75. The last row
  // writes the expected value as that same calculation, so that both sides round alike.
  const Case cases[] = {{400, 100, 0.75f}, {400, 400, 0.0f}, {400, 0, 1.0f}, {3, 1, 1.0f - 1.0f / 3.0f}};
  for (const Case& c : cases) {
    const Timer t{Duration::from_millis(c.total_ms), Duration::from_millis(c.remaining_ms)};
    EXPECT_EQ(t.percentage_elapsed(), c.elapsed) << c.total_ms << " " << c.remaining_ms;
  }
  // Whole milliseconds only: sub-millisecond parts do not count.
  const Timer t{Duration::from_millis(400), {0, 100'900'000}};
  // The 100.9 ms left count as 100. With the 0.9 included the result would be about 0.748.
  EXPECT_EQ(t.percentage_elapsed(), 0.75f);
}

TEST(TimerTest, NewElapsedTruncatesToWholeMilliseconds) {
  struct Case {
    Duration total;
    float elapsed;
    uint64_t remaining_ms;
  };
  // Remaining is the total times the part not yet elapsed: 2,500 * 0.45 = 1,125. A third of 1,000
  // ms elapsed leaves 666.67, which is cut to 666.
  const Case cases[] = {
      {Duration::from_millis(2500), 0.55f, 1125},
      {Duration::from_millis(2500), 0.0f, 2500},
      {Duration::from_millis(2500), 1.0f, 0},
      {Duration::from_millis(1000), 1.0f / 3.0f, 666},
      // Single precision rounds 16,777,219 up to 16,777,220; the timer keeps its total.
      {Duration::from_millis(16'777'219), 0.0f, 16'777'219},
  };
  for (const Case& c : cases) {
    const Timer t = Timer::new_elapsed(c.total, c.elapsed);
    EXPECT_EQ(t.total, c.total);
    EXPECT_EQ(t.remaining, Duration::from_millis(c.remaining_ms)) << c.elapsed;
  }
}

// Both bounds are themselves allowed, as the 0.0 and 1.0 rows above show; anything beyond them
// stops the program instead of being clamped.
TEST(TimerDeathTest, ElapsedFractionOutsideZeroToOneStops) {
  EXPECT_DEATH(Timer::new_elapsed(Duration::from_secs(1), -0.1f), "assertion failed: elapsed_percent >= 0\\.0");
  EXPECT_DEATH(Timer::new_elapsed(Duration::from_secs(1), 1.01f), "assertion failed: elapsed_percent <= 1\\.0");
}

}  // namespace
}  // namespace tarnwick
