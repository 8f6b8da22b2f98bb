#include <gtest/gtest.h>

#include <vector>

#include "open_set.h"

namespace tarnwick {
namespace {

std::vector<Point> drain(OpenSet& set) {
  std::vector<Point> out;
  while (auto e = set.pop()) out.push_back(e->position);
  return out;
}

TEST(OpenSetTest, CheapestComesOutFirst) {
  OpenSet set;
  for (int i : {5, 3, 8, 1, 9, 2}) set.push({static_cast<float>(i), {i, 0}});
  std::vector<Point> order = drain(set);
  EXPECT_EQ(order, (std::vector<Point>{{1, 0}, {2, 0}, {3, 0}, {5, 0}, {8, 0}, {9, 0}}));
  EXPECT_FALSE(set.pop().has_value());
}

// Equal costs: a push stops at an equal parent, and a pop prefers the right
// child, moves the hole to the bottom and puts the last element there. A plain
// sift-down from the root would give 0, 4, 3, 2, 1 here.
TEST(OpenSetTest, TiesFollowTheBottomUpPop) {
  OpenSet set;
  for (int i = 0; i < 5; ++i) set.push({1.0f, {i, 0}});
  EXPECT_EQ(drain(set), (std::vector<Point>{{0, 0}, {2, 0}, {4, 0}, {1, 0}, {3, 0}}));
}

TEST(OpenSetTest, LastElementRisesFromTheBottomHole) {
  OpenSet set;
  for (float c : {0.0f, 2.0f, 1.0f, 3.0f, 4.0f, 5.0f, 6.0f, 3.5f}) set.push({c, {}});
  set.pop();
  std::vector<float> costs;
  for (const OpenEntry& e : set.entries()) costs.push_back(e.cost);
  EXPECT_EQ(costs, (std::vector<float>{1.0f, 2.0f, 3.5f, 3.0f, 4.0f, 5.0f, 6.0f}));
}

TEST(OpenSetDeathTest, NonFiniteCostStops) {
  OpenSet set;
  set.push({1.0f, {0, 0}});
  EXPECT_DEATH(set.push({std::numeric_limits<float>::infinity(), {1, 0}}), "assertion failed: self.cost.is_finite\\(\\)");
  EXPECT_DEATH(
      {
        OpenSet s;
        s.push({std::numeric_limits<float>::quiet_NaN(), {0, 0}});
        s.push({1.0f, {1, 0}});
      },
      "assertion failed: other.cost.is_finite\\(\\)");
}

}  // namespace
}  // namespace tarnwick
