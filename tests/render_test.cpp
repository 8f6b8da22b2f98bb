#include "render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "engine/engine.h"
#include "monster.h"
#include "player.h"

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

// The inspection writes only what can reach the screen and sizes its box without
// writing the rest; both must agree with the whole text laid out: each line it
// keeps begins the text's line and holds every character that can start left of
// the right edge (ceil(columns * 21 / 10) of them), and the box is the longest
// line by the line count, each cut to the screen.
class InspectionMeasureTest : public ::testing::Test {
 protected:
  static constexpr Point kScreens[] = {{47, 30}, {60, 12}, {20, 5}, {1, 1}, {2000, 100'000}};

  template <typename T>
  static void expect_agrees(const T& value, const std::string& name) {
    std::string text;
    write_debug(text, value);
    const std::vector<std::string> whole = inspection_lines(text);
    int64_t longest = 0;
    for (const std::string& line : whole) longest = std::max<int64_t>(longest, std::ssize(line));
    for (const Point screen : kScreens) {
      const Inspection shown = inspection_of(value, screen);
      const Point box{static_cast<int32_t>(std::min<int64_t>(longest, screen.x)),
                      static_cast<int32_t>(std::min<int64_t>(std::ssize(whole), screen.y))};
      EXPECT_EQ(shown.box, box) << name << " on " << screen.x << " x " << screen.y;
      ASSERT_EQ(std::ssize(shown.lines), box.y) << name << " on " << screen.x << " x " << screen.y;
      const auto columns = static_cast<size_t>((screen.x * 21 + 9) / 10);
      for (size_t i = 0; i < shown.lines.size(); ++i) {
        EXPECT_TRUE(whole[i].starts_with(shown.lines[i])) << name << " line " << i;
        EXPECT_GE(shown.lines[i].size(), std::min(whole[i].size(), columns)) << name << " line " << i;
      }
    }
  }

  static Player player() {
    Player p;
    p.mind = Mind::sober(RangedInt::make(10, {0, 20}));
    p.will = RangedInt::make(2, {0, 6});
    p.panic = RangedInt::make(0, {0, 10});
    p.stun = RangedInt::make(0, {0, 10});
    p.anxiety_counter = RangedInt::make(0, {0, 7});
    return p;
  }

  // Every field different from the others, so a field shown for another shows.
  static Monster distinct_monster() {
    return Monster{
        .kind = MonsterKind::Voices,
        .position = {-3, 4},
        .dead = true,
        .die_after_attack = false,
        .invincible = true,
        .behavior = Behavior::PackAttacker,
        .ai_state = {AIState::CheckingOut{{5, -6}}},
        .blockers = Blocker::WALL | Blocker::PLAYER,
        .path = {{7, 8}, {8, 9}},
        .trail = Point{9, 10},
        .color = {11, 12, 13},
        .companion_bonus = CompanionBonus::HalveExhaustion,
        .accompanying_player = false,
        .ap = RangedInt::make(1, {0, 2}),
    };
  }
};

TEST_F(InspectionMeasureTest, PlayersAgreeWithTheirWholeText) {
  const Item kinds_of_item[] = {
      kFoodItem,
      kStartDoseItem,
      {ItemKind::CardinalDose, Modifier::Intoxication{133, 6}, 3},
      {ItemKind::DiagonalDose, Modifier::Panic{3}, 3},
      {ItemKind::StrongDose, Modifier::Stun{12}, 4},
      {ItemKind::Dose, Modifier::Death{}, 2},
  };
  // Its "tolerance_increase: -2147483648" is the longest line a player can hold.
  const Item widest{ItemKind::DiagonalDose, Modifier::Intoxication{-2147483647 - 1, -2147483647 - 1}, -1};
  std::vector<std::pair<std::string, Player>> players;
  players.emplace_back("defaults", Player{});
  players.emplace_back("plain", player());
  {
    Player p = player();
    p.mind = Mind::high(RangedInt::make(33, {0, 80}));
    p.tolerance = 7;
    p.pos = {3, -2};
    p.inventory = {kStartDoseItem};
    p.bonus = Bonus::UncoverMap;
    p.bonuses = {CompanionBonus::Victory};
    p.current_high_streak = 11;
    p.longest_high_streak = 12;
    p.dead = true;
    p.base_max_ap = 13;
    p.ap = 14;
    p.perpetrator = distinct_monster();
    players.emplace_back("every field its own", p);
  }
  for (const size_t at : {0, 1, 2, 3, 5, 7, 8, 9, 35, 39}) {
    Player p = player();
    for (size_t i = 0; i < 40; ++i) p.inventory.push_back(kinds_of_item[i % std::size(kinds_of_item)]);
    p.inventory[at] = widest;
    players.emplace_back("the widest item at " + std::to_string(at), p);
  }
  {
    // Items of the fewest lines: the most of them reach the screen.
    Player p = player();
    p.inventory.assign(40, Item{ItemKind::Dose, Modifier::Death{}, 2});
    players.emplace_back("short items", p);
  }
  for (const size_t at : {72, 73, 150, 199}) {
    // One item breaking a long run of copies.
    Player p = player();
    p.inventory.assign(200, kFoodItem);
    p.inventory[at] = widest;
    players.emplace_back("the widest item at " + std::to_string(at) + " among food", p);
  }
  {
    // More shapes of item than are kept apart, past the first few.
    Player p = player();
    p.inventory.assign(10, kFoodItem);
    for (int32_t kind = 0; kind < 5; ++kind) {
      for (int64_t power = 1; power <= 1'000'000'000; power *= 10) {
        const auto value = static_cast<int32_t>(power);
        p.inventory.push_back({static_cast<ItemKind>(kind), Modifier::Attribute{value, -value}, value});
        p.inventory.push_back({static_cast<ItemKind>(kind), Modifier::Stun{-value}, kind});
      }
    }
    players.emplace_back("a hundred shapes", p);
  }
  for (const size_t count : {1, 2, 10, 11, 12, 13, 100}) {
    Player p = player();
    p.bonuses.assign(count, CompanionBonus::Victory);
    players.emplace_back(std::to_string(count) + " of the shortest bonus", p);
    p.bonuses.assign(count, CompanionBonus::DoubleWillGrowth);
    p.inventory.assign(30, kFoodItem);
    players.emplace_back(std::to_string(count) + " long bonuses below 30 items", p);
  }
  for (const size_t steps : {0, 1, 5, 6, 7, 100}) {
    Player p = player();
    p.perpetrator = distinct_monster();
    p.perpetrator->path.assign(steps, Point{0, 0});
    players.emplace_back("a perpetrator's way of " + std::to_string(steps) + " shortest steps", p);
    for (size_t i = 0; i < steps; ++i) p.perpetrator->path[i] = {-1'073'741'824, static_cast<int32_t>(i)};
    players.emplace_back("a perpetrator's way of " + std::to_string(steps) + " long steps", p);
  }
  for (const auto& [name, p] : players) expect_agrees(p, name);
}

TEST_F(InspectionMeasureTest, MonstersAgreeWithTheirWholeText) {
  std::vector<std::pair<std::string, Monster>> monsters;
  monsters.emplace_back("defaults", Monster{});
  monsters.emplace_back("every field its own", distinct_monster());
  for (const size_t steps : {0, 1, 5, 6, 7, 50, 100}) {
    Monster m = distinct_monster();
    m.path.assign(steps, Point{0, 0});
    monsters.emplace_back("a way of " + std::to_string(steps) + " shortest steps", m);
    for (size_t i = 0; i < steps; ++i) m.path[i] = {-1'073'741'824 + static_cast<int32_t>(i), -1'073'741'824};
    monsters.emplace_back("a way of " + std::to_string(steps) + " long steps", m);
  }
  for (const auto& [name, m] : monsters) expect_agrees(m, name);
}

}  // namespace
}  // namespace tarnwick
