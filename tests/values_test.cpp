#include <gtest/gtest.h>

#include "point.h"
#include "ranged_int.h"
#include "rect.h"
#include "timer.h"

namespace tarnwick {
namespace {

TEST(PointTest, TextForms) {
  EXPECT_EQ(fmt::format("{:?}", Point{3, -4}), "Point{x: 3, y: -4}");
  EXPECT_EQ(fmt::format("{}", Point{3, -4}), "(3, -4)");
}

}  // namespace
}  // namespace tarnwick
