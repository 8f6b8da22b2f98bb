#include <gtest/gtest.h>

#include <map>

#include "open_set.h"
#include "pathfinding.h"
#include "world_fixture.h"

namespace tarnwick {
namespace {

using testing::open_world;
using testing::plant_trees;

const Point kNoPlayer{1000, 1000};

std::vector<Point> path(const World& world, Point from, Point to, Blocker blocker = Blocker::WALL) {
  return find_path(from, to, world, blocker, kNoPlayer);
}

TEST(FindPathTest, TrivialCases) {
  World world = open_world();
  plant_trees(world, {{3, 0}});
  testing::place_monster(world, MonsterKind::Hunger, {0, 3});

  EXPECT_TRUE(path(world, {0, 0}, {0, 0}).empty());
  EXPECT_TRUE(path(world, {0, 0}, {3, 0}).empty()) << "a goal on a tree";
  EXPECT_TRUE(path(world, {0, 0}, {0, 3}, Blocker::WALL | Blocker::MONSTER).empty()) << "a goal on a monster";
  EXPECT_EQ(path(world, {0, 0}, {0, 3}), (std::vector<Point>{{0, 3}, {0, 2}, {0, 1}})) << "monsters do not block WALL";
  EXPECT_TRUE(find_path({0, 0}, {1, 1}, world, Blocker::PLAYER, {1, 1}).empty()) << "the walker may not enter";
  EXPECT_TRUE(path(world, {0, 0}, {500, 0}).empty()) << "a goal in a chunk never made";
}

TEST(FindPathTest, AdjacentGoalNeedsNoSearch) {
  // Every other cell is a tree: the search could not move, yet the goal is next door.
  World world = testing::fixture_world({-32, -32}, {0, 0}, TileKind::Tree);
  for (Point goal : {Point{1, -1}, Point{-1, -1}, Point{0, -1}, Point{-1, 0}}) {
    testing::set_tile(world, goal, TileKind::Empty);
    EXPECT_EQ(path(world, {0, 0}, goal), std::vector<Point>{goal});
  }
}

TEST(FindPathTest, OpenGroundAndATreeInTheWay) {
  World world = open_world();
  EXPECT_EQ(path(world, {0, 0}, {2, 0}), (std::vector<Point>{{2, 0}, {1, 0}}));
  EXPECT_EQ(path(world, {0, 0}, {2, 1}), (std::vector<Point>{{2, 1}, {1, 1}}));
  plant_trees(world, {{1, 0}});
  // (1, -1) and (1, 1) cost the same; the heap gives (1, -1) first.
  EXPECT_EQ(path(world, {0, 0}, {2, 0}), (std::vector<Point>{{2, 0}, {1, -1}}));
}

// A corridor one cell wide running east from the start: the goal k cells along is
// discovered in the k-th expansion.
World corridor(int32_t length) {
  World world = testing::fixture_world({-32, -32}, {64, 0}, TileKind::Tree);
  for (int32_t x = 0; x <= length; ++x) testing::set_tile(world, {x, 0}, TileKind::Empty);
  return world;
}

TEST(FindPathTest, FiftyExpansionsAtMost) {
  World world = corridor(60);
  std::vector<Point> found = path(world, {0, 0}, {50, 0});
  ASSERT_EQ(found.size(), 50u);
  EXPECT_EQ(found.front(), (Point{50, 0}));
  EXPECT_EQ(found.back(), (Point{1, 0}));
  EXPECT_TRUE(path(world, {0, 0}, {51, 0}).empty());
}

// The same corridor folded back on itself: 31 cells east along row 0, a bend
// through (30, 1), and back west along row 2, so that every cell stays close to
// the start. Each expansion takes the cell that the one before discovered: the
// k-th expands (k - 1, 0) up to k = 30, the 31st the bend, and the (32 + j)-th
// (29 - j, 2), which discovers (28 - j, 2). So the 50th expansion discovers
// (10, 2) and a 51st would discover (9, 2); the budget shows in the result alone,
// with every cell well inside the search's reach.
TEST(FindPathTest, TheBudgetCountsExpansionsNotDistance) {
  World world = testing::fixture_world({-32, -32}, {32, 32}, TileKind::Tree);
  for (int32_t x = 0; x <= 30; ++x) {
    testing::set_tile(world, {x, 0}, TileKind::Empty);
    testing::set_tile(world, {x, 2}, TileKind::Empty);
  }
  testing::set_tile(world, {30, 1}, TileKind::Empty);

  const std::vector<Point> found = path(world, {0, 0}, {10, 2});
  std::vector<Point> expected;
  for (int32_t x = 10; x <= 29; ++x) expected.push_back({x, 2});
  expected.push_back({30, 1});
  for (int32_t x = 29; x >= 1; --x) expected.push_back({x, 0});
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(path(world, {0, 0}, {9, 2}).empty());
}

// From (0, 0) to (4, 1) past a tree at (3, 1): the search reaches the goal from
// (3, 0) or from (3, 2), both with cost 5 (two steps made, three to go). When
// (2, 2) is taken off, the two children of the root hold (1, 0) and (3, 0) at
// that same cost 5; the pop moves the right child, (3, 0), up to the root, so it is
// expanded next and the goal is discovered from it. A pop that preferred the left
// child on equal costs would take the cells of cost 5 in another order and
// expand (3, 2) before (3, 0).
TEST(FindPathTest, EqualCostsGoTheWayThePopBringsFirst) {
  World world = open_world();
  plant_trees(world, {{3, 1}});
  EXPECT_EQ(path(world, {0, 0}, {4, 1}), (std::vector<Point>{{4, 1}, {3, 0}, {2, 1}, {1, 1}}));
}

TEST(FindPathTest, EnclosedGoalIsOutOfReach) {
  World world = open_world();
  plant_trees(world, {{4, -1}, {5, -1}, {6, -1}, {4, 0}, {6, 0}, {4, 1}, {5, 1}, {6, 1}});
  EXPECT_TRUE(path(world, {0, 0}, {5, 0}).empty());
  // And a walled-in start whose open set runs dry.
  EXPECT_TRUE(path(world, {5, 0}, {0, 0}).empty());
}

// The search written plainly with ordered maps, as the rules read. The game's
// search keeps dense maps between calls; both must agree on every map.
std::vector<Point> reference_path(const World& world, Point from, Point to) {
  if (from == to || !world.walkable(to, Blocker::WALL, kNoPlayer)) return {};
  if (std::max(std::abs(from.x - to.x), std::abs(from.y - to.y)) == 1) return {to};
  const auto key = [](Point p) { return std::pair(p.x, p.y); };
  std::map<std::pair<int, int>, std::optional<Point>> came_from{{key(from), std::nullopt}};
  std::map<std::pair<int, int>, float> cost{{key(from), 0.0f}};
  OpenSet open;
  open.push({0.0f, from});
  int counter = 0;
  while (auto top = open.pop()) {
    Point current = top->position;
    if (current == to || counter > 49) break;
    std::vector<Point> kept;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        Point next{current.x + dx, current.y + dy};
        if (world.within_bounds(next) && world.walkable(next, Blocker::WALL, kNoPlayer)) kept.push_back(next);
      }
    ++counter;
    for (Point next : kept) {
      float new_cost = cost[key(current)] + 1.0f;
      auto [it, inserted] = cost.try_emplace(key(next), std::numeric_limits<float>::max());
      if (it->second > new_cost) {
        it->second = new_cost;
        open.push({new_cost + static_cast<float>(std::abs(to.x - next.x) + std::abs(to.y - next.y)), next});
        came_from[key(next)] = current;
      }
    }
  }
  if (!came_from.contains(key(to))) return {};
  std::vector<Point> out{to};
  for (Point p = *came_from[key(to)]; p != from; p = *came_from[key(p)]) out.push_back(p);
  return out;
}

TEST(FindPathTest, AgreesWithThePlainSearchOnRandomMaps) {
  Isaac32 rng(42);
  int found = 0;
  for (int round = 0; round < 200; ++round) {
    World world = open_world();
    for (int i = 0; i < 300; ++i) {
      plant_trees(world, {{rng.range_i32(-20, 20), rng.range_i32(-20, 20)}});
    }
    testing::set_tile(world, {0, 0}, TileKind::Empty);
    const Point to{rng.range_i32(-15, 15), rng.range_i32(-15, 15)};
    const std::vector<Point> expected = reference_path(world, {0, 0}, to);
    EXPECT_EQ(path(world, {0, 0}, to), expected) << "round " << round;
    if (!expected.empty()) ++found;
  }
  EXPECT_GT(found, 50);
}

}  // namespace
}  // namespace tarnwick
