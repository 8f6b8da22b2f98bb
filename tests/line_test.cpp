/*
 * Compares line_cells with full cell lists, both ends included, for steep, flat, diagonal and
 * single-cell lines.
 */
#include <gtest/gtest.h>

#include "line.h"

namespace tarnwick {
namespace {

struct LineCase {
  Point from;
  Point to;
  std::vector<Point> cells;
};

TEST(LineTest, VisitsCellsFromStartToEnd) {
  // The longer axis moves one cell per step and the other offset is cut towards zero: for (5, 2),
  // step 3 gives 3 * 2 / 5 = 1.
  const LineCase cases[] = {
      {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}}},
      {{0, 0}, {-2, -5}, {{0, 0}, {0, -1}, {0, -2}, {-1, -3}, {-1, -4}, {-2, -5}}},
      {{3, 3}, {3, 3}, {{3, 3}}},
      {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {{0, 0}, {-3, 0}, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
      {{0, 0}, {3, -3}, {{0, 0}, {1, -1}, {2, -2}, {3, -3}}},
      {{10, 10}, {8, 15}, {{10, 10}, {10, 11}, {10, 12}, {9, 13}, {9, 14}, {8, 15}}},
      {{0, 0}, {-5, 2}, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 1}, {-4, 1}, {-5, 2}}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(line_cells(c.from, c.to), c.cells) << fmt::format("{} -> {}", c.from, c.to);
  }
}

}  // namespace
}  // namespace tarnwick
