#include "render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "engine/engine.h"

namespace tarnwick {
namespace {

using drawcall::Fill;
using drawcall::Image;

constexpr Point kWorld{1'073'741'824, 1'073'741'824};

TEST(HighCycleTest, ColourFollowsTheCellsOwnPeriod) {
  // P = pos + world size; period = (P.x * P.y mod 100) * 5 + 700 ms.
  // For (0, 0): 1073741824^2 mod 100 = 76, period 1080 ms.
  struct Case {
    Point pos;
    uint64_t ms;
    Color expected;
  };
  const Case cases[] = {
      {{0, 0}, 0, {99, 155, 255}},       // start of an even period
      {{0, 0}, 540, {154, 140, 149}},    // halfway: each channel truncated, 154.5 -> 154
      {{0, 0}, 1080, {210, 125, 44}},    // an odd period starts at the far end
      {{0, 0}, 1620, {154, 140, 149}},   // and runs back
      {{0, 0}, 2160, {99, 155, 255}},
      {{-5, 3}, 0, {99, 155, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(high_cycle_color(c.pos, kWorld, Duration::from_millis(c.ms)), c.expected) << c.ms;
  }
}

TEST(HighCycleTest, PeriodsDifferBetweenCells) {
  // (1, 0): P = (1073741825, 1073741824); product mod 100 = 0 -> period 700 ms.
  // At 700 ms it is one period in, at the far end; (0, 0) with its 1080 ms period is not.
  EXPECT_EQ(high_cycle_color({1, 0}, kWorld, Duration::from_millis(700)), (Color{210, 125, 44}));
  EXPECT_NE(high_cycle_color({0, 0}, kWorld, Duration::from_millis(700)), (Color{210, 125, 44}));
}

TEST(HighCycleTest, NegativeWorldPositionStops) {
  EXPECT_DEATH(high_cycle_color({-20, 0}, {10, 10}, {}), "assertion failed: pos_x >= 0");
  EXPECT_DEATH(high_cycle_color({0, -20}, {10, 10}, {}), "assertion failed: pos_y >= 0");
}

TEST(SightTest, SquaredDistanceAgreesWithTheFloatSquareRoot) {
  // The game view compares squared distances; the sight rule is a single-precision
  // square root against the whole radius. They must agree on every distance the
  // map view can ask about.
  for (int32_t r = 0; r <= 20; ++r) {
    for (int32_t d2 = 0; d2 <= 61 * 61 * 2; ++d2) {
      ASSERT_EQ(std::sqrt(static_cast<float>(d2)) < static_cast<float>(r), d2 < r * r) << r << " " << d2;
    }
  }
}

TEST(MindBarTest, FilledCells) {
  struct Case {
    float percent;
    int32_t filled;
  };
  const Case cases[] = {
      {0.0f, 0},        {0.01f, 1},  // any mind above zero shows a cell
      {1.0f / 15, 1},   {0.5f, 7},  {14.0f / 15, 14},
      {1.0f, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(mind_bar_filled(c.percent, 15), c.filled) << c.percent;
}

TEST(MindBarTest, PercentOutsideTheUnitStops) {
  EXPECT_DEATH(mind_bar_filled(-0.1f, 15), "assertion failed: percentage >= 0.0");
  EXPECT_DEATH(mind_bar_filled(1.1f, 15), "assertion failed: percentage <= 1.0");
}

TEST(HintBoxTest, GreyBoxThenThreeLinesByPixel) {
  Display d({47, 30}, {15, 15});
  d.clear();
  render_hint_box({"Up", "Num 8", "or: K"}, 13, 1, 3, 3, d);
  const auto& calls = d.drawcalls();
  ASSERT_EQ(calls.size(), 1u + 2 + 5 + 5);
  EXPECT_EQ(calls[0], Drawcall(Fill{{{41, 39, 41}, 255}, {{273, 21}, {335, 83}}}));
  // The first glyph of each line starts at the box's left pixel, one row apart.
  const Point starts[] = {{273, 21}, {273, 42}, {273, 63}};
  const size_t firsts[] = {1, 3, 8};
  for (size_t i = 0; i < 3; ++i) {
    const auto& image = std::get<Image>(calls[firsts[i]]);
    EXPECT_EQ(image.dest_rect.top_left, starts[i]);
    EXPECT_EQ(image.color, (Color{255, 255, 255}));
  }
}

TEST(HintBoxTest, NegativeSizeStops) {
  Display d({47, 30}, {15, 15});
  EXPECT_DEATH(render_hint_box({"a", "b", "c"}, 0, 0, -1, 3, d), "assertion failed: size >= \\(0, 0\\)");
}

TEST(InspectionTest, RecordFieldsGoOnLinesOfTheirOwn) {
  const auto lines = inspection_lines(
      "Monster { kind: Hunger, position: Point{x: 3, y: -4}, path: [Point{x: 1, y: 2}], "
      "trail: None, ap: 1 in <0..1>, inner: Some(Item { kind: Dose, irresistible: 2 }) }");
  const std::vector<std::string> expected = {
      "Monster {",
      "  kind: Hunger,",
      "  position: Point{x: 3, y: -4},",
      "  path: [Point{x: 1, y: 2}],",
      "  trail: None,",
      "  ap: 1 in <0..1>,",
      "  inner: Some(Item {",
      "    kind: Dose,",
      "    irresistible: 2",
      "  })",
      "}",
  };
  EXPECT_EQ(lines, expected);
}

TEST(InspectionTest, TextWithoutRecordsIsOneLine) {
  EXPECT_EQ(inspection_lines("Withdrawal(15 in <0..15>)"), std::vector<std::string>{"Withdrawal(15 in <0..15>)"});
}

}  // namespace
}  // namespace tarnwick
